/*
 * Checks a project and reports what it finds as plain lines, as FILE:LINE: lines or as one JSON
 * object. SetupCheck binds the options to shared storage and returns a closure that runs Check
 * once parsing has filled them. Check opens the project and lets the checker push findings into a
 * PrintSink, then runs the deep checks if they were asked for and the first pass succeeded. The
 * sink's found flag and the list of deep findings together decide between exit codes 0 and 1.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "codegen/deepproject.h"
#include "model/projectdoc.h"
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
    // With lines, the lines are kept there instead of printed.
    PrintSink(bool gnu, std::vector<std::string>* lines) : gnu_(gnu), lines_(lines) {}
    void Add(const vs::Finding& f) override {
        // Marker lines appear in the plain list but leave found unset, so a project that yields
        // nothing else still exits with 0. The FILE:LINE: form drops them.
        bool marker = f.kind == vs::Finding::RulesFile ||
                      (f.kind == vs::Finding::Rule && f.msg == vs::kMsgSeconDebug);
        if (!marker) found = true;
        if (!gnu_) return Out(f.text);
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
        Out(s);
    }
    bool found = false;

  private:
    void Out(std::string_view s) {
        if (lines_)
            lines_->emplace_back(s);
        else
            Print(s);
    }
    bool gnu_;
    std::vector<std::string>* lines_;
};

nlohmann::ordered_json ToJson(const vs::DeepFinding& f) {
    // Indexed by f.scope, so the order here must match the values of that enum.
    static const char* const kScope[] = {"project", "system", "rule"};
    nlohmann::ordered_json j;
    j["code"] = f.code;
    j["scope"] = kScope[f.scope];
    j["file"] = f.file;
    if (f.scope == vs::DeepFinding::Rule) {
        j["rule"] = f.rule;
        j["line"] = f.line + 1;
    }
    j["message"] = f.message;
    return j;
}

int Check(const std::string& file, bool gnu, bool deep, bool json) {
    // The workbench holds the path in a 255-byte field: a longer one, cut,
    // would name another file.
    if (PathTooLong(file)) return 2;
    vs::ProjectDoc doc;
    if (vs::OpenProjectDoc(vs::FitField(file), doc) != 0) {
        Fail(file + ": Open Error");
        return 2;
    }
    const vs::ProjectFiles pro = vs::FilesOf(doc);
    std::vector<std::string> lines;
    // With --json the lines are collected, so that standard output holds nothing but the one
    // object; --gnu still decides their form.
    PrintSink sink(gnu, json ? &lines : nullptr);
    vs::CheckProgress progress;
    std::string failed;
    int rc = vs::CheckProject(pro, sink, progress, &failed);
    std::vector<vs::DeepFinding> findings;
    if (rc == 0 && deep) {
        vs::DeepProject dp;
        // A failed read joins the error path of CheckProject below, with failed holding the text
        // to report.
        if (!vs::ReadDeepProject(pro, dp, &failed))
            rc = -1;
        else
            findings = vs::DeepCheck(dp);
    }
    if (json) {
        nlohmann::ordered_json j;
        j["lines"] = lines;
        // Set explicitly so that no findings gives [] and not null.
        j["findings"] = nlohmann::ordered_json::array();
        for (const vs::DeepFinding& f : findings) j["findings"].push_back(ToJson(f));
        Print(j.dump(2));
    } else {
        for (const vs::DeepFinding& f : findings) Print(vs::GnuLine(f));
    }
    // Results gathered before a failure are still printed; flushing here puts them ahead of the
    // message on standard error.
    std::fflush(stdout);
    if (rc != 0) {
        Fail(failed + ": Open System Error");
        return 2;
    }
    return sink.found || !findings.empty() ? 1 : 0;
}

}  // namespace

Run SetupCheck(CLI::App& cmd) {
    struct Opts {
        std::string file;
        bool gnu = false, deep = false, json = false;
    };
    // Parsing writes to these fields after this function has returned, so the closure shares their
    // ownership.
    auto o = std::make_shared<Opts>();
    cmd.add_flag("--gnu", o->gnu, "only the findings, as FILE:LINE: RULE: MESSAGE");
    cmd.add_flag("--deep", o->deep,
                 "after those lines, the deep checks' findings as FILE:LINE: RULE: CODE MESSAGE");
    cmd.add_flag("--json", o->json, "the lines and the deep checks' findings as one JSON object");
    cmd.add_option("FILE", o->file, "the project file (.vrn)")->required();
    cmd.footer("Exit codes: 0 clean, 1 findings, 2 cannot run.");
    return [o] { return Check(o->file, o->gnu, o->deep, o->json); };
}

}  // namespace vs
