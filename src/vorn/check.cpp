#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "model/vsproject.h"
#include "rules/checker.h"
#include "vorn/commands.h"

namespace vs {

namespace {

void Print(std::string_view s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
}

// Prints the lines of the "Debug Errors" list, or the findings alone in the
// FILE:LINE: form that editors and CI jump from. Remembers whether there
// was a finding beyond the rules-file and "Secon Debug:" lines.
class PrintSink : public vs::CheckSink {
  public:
    explicit PrintSink(bool gnu) : gnu_(gnu) {}
    void Add(const vs::Finding& f) override {
        bool marker = f.kind == vs::Finding::RulesFile ||
                      (f.kind == vs::Finding::Rule && f.msg == vs::kMsgSeconDebug);
        if (!marker) found = true;
        if (!gnu_) return Print(f.text);
        if (marker) return;
        std::string s(f.file);
        if (f.kind == vs::Finding::Rule) {
            s += ":" + std::to_string(f.line + 1) + ": ";
            s += f.rule;
            s += ": ";
            s += vs::kDebugMessage[f.msg];
        } else {
            s += ": ";
            s += f.text;
        }
        Print(s);
    }
    bool found = false;

  private:
    bool gnu_;
};

int Check(const std::string& file, bool gnu) {
    // The workbench holds the path in a 255-byte field: a longer one, cut,
    // would name another file.
    if (PathTooLong(file)) return 2;
    vs::VectorHost host;
    vs::ScriptedReporter rep;
    vs::VSPROJECT pro(rep, host);
    pro.OpenPro(vs::FitField(file));
    if (pro.VORNState != 1) {
        Fail(file + ": Open Error");
        return 2;
    }
    PrintSink sink(gnu);
    vs::CheckProgress progress;
    std::string failed;
    int rc = vs::CheckProject(pro, sink, progress, &failed);
    std::fflush(stdout);
    if (rc != 0) {
        Fail(failed + ": Open System Error");
        return 2;
    }
    return sink.found ? 1 : 0;
}

}  // namespace

Run SetupCheck(CLI::App& cmd) {
    struct Opts {
        std::string file;
        bool gnu = false;
    };
    auto o = std::make_shared<Opts>();
    cmd.add_flag("--gnu", o->gnu, "only the findings, as FILE:LINE: RULE: MESSAGE");
    cmd.add_option("FILE", o->file, "the project file (.vrn)")->required();
    cmd.footer("Exit codes: 0 clean, 1 findings, 2 cannot run.");
    return [o] { return Check(o->file, o->gnu); };
}

}  // namespace vs
