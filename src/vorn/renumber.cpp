#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <cstring>

#include "core/fileio.h"
#include "core/reporter.h"
#include "rules/renumber.h"
#include "vorn/commands.h"

namespace vs {

namespace {

int Renumber(const std::string& file) {
    vs::Bytes b;
    if (int err = vs::ReadWhole(file, b)) {
        Fail(file + ": " + vs::SystemErrText(err));
        return 1;
    }
    vs::MemoryRulesText text(std::string(b.begin(), b.end()));
    b = vs::Bytes();
    vs::VectorLines rules;
    vs::RulesState st;
    st.RuleFile = file;
    st.RuleSize = vs::RuleIndexName(file);
    vs::ScriptedReporter rep;
    vs::SaveErrors errs;
    int rc = vs::SaveRules(text, rules, st, rep, &errs);
    for (const auto& l : rules.All()) {
        std::fwrite(l.data(), 1, l.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (rc == 0) return 0;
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
