#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "core/reporter.h"
#include "rules/renumber.h"
#include "vorn/commands.h"

namespace vs {

namespace {

// The rules list printed as the numbering fills it, instead of kept: the
// file is read and written a piece at a time, so a large renumbering holds
// little memory.
class PrintedLines : public vs::Lines {
  public:
    int Insert(int index, std::string_view text) override {
        if (index != -1 && index != n_) return -1;
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        return n_++;
    }
    int Delete(int index) override { return index >= 0 && index < n_ ? --n_ : -1; }
    std::string Text(int) const override { return {}; }
    int Count() const override { return n_; }
    int Selection() const override { return -1; }
    bool Select(int index) override { return index == -1; }

  private:
    int n_ = 0;
};

int Renumber(const std::string& file) {
    PrintedLines rules;
    vs::RulesState st;
    st.RuleFile = file;
    st.RuleSize = vs::RuleIndexName(file);
    vs::ScriptedReporter rep;
    vs::SaveErrors errs;
    if (vs::SaveRulesFile(rules, st, rep, &errs) == 0) return 0;
    if (errs.index) Fail(st.RuleSize + ": " + vs::SystemErrText(errs.index));
    if (errs.rules) Fail(st.RuleFile + ": " + vs::SystemErrText(errs.rules));
    return 1;
}

}  // namespace

Run SetupRenumber(CLI::App& cmd) {
    auto file = std::make_shared<std::string>();
    cmd.add_option("FILE", *file, "the rules file (.rul); its index is the .siz beside it")
        ->required();
    return [file] { return Renumber(*file); };
}

}  // namespace vs
