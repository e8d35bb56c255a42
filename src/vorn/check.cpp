#include <cstdio>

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

}  // namespace

int CmdCheck(const Args& a) {
    std::string file;
    bool gnu = false;
    bool bad = false;
    for (const auto& s : a) {
        if (s == "--gnu" && !gnu)
            gnu = true;
        else if (file.empty() && s != "--gnu")
            file = s;
        else
            bad = true;
    }
    if (bad || file.empty()) {
        Fail("usage: vorn check [--gnu] FILE.vrn");
        return 2;
    }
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

}  // namespace vs
