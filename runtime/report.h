// VORN runtime: the report for a tester. With VORN_REPORT=FILE in the
// environment, the program rewrites FILE as JSON after each run of VORNmain:
// the lines that run wrote, the certainty of every result concluded so far,
// every fact of every system, and each rule part that ran in any run so far.
// The program's own output is untouched. See docs/rule-language.md.
#ifndef VORN_REPORT_H
#define VORN_REPORT_H

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "inf_eng.h"

namespace vorn {
namespace report {

struct State {
    int checked = 0;
    std::string path;  // empty: no report
    int runs = 0;
    std::vector<std::string> lines;                   // of the run of VORNmain in progress
    std::set<std::tuple<int, int, std::string>> ran;  // system, rule, part
    std::set<const DATAFACTRESULT*> results;          // touched in any run
    std::set<const DATAFACTRESULT*> concluded;        // concluded by a rule in any run
};

inline State& Get() {
    static State s;
    if (!s.checked) {
        s.checked = 1;
        const char* p = getenv("VORN_REPORT");
        if (p) s.path = p;
    }
    return s;
}

// The system's number from its description "INF_n"; 0 when it has none.
inline int SystemOf(const INFERENCE_ENGINE* e) {
    int n = 0;
    return sscanf(e->description, "INF_%d", &n) == 1 ? n : 0;
}

inline std::string Quote(const char* text) {
    std::string q = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        char esc[8];
        if (*p == '"' || *p == '\\') {
            q += '\\';
            q += char(*p);
        } else if (*p < 0x20 || *p >= 0x7f) {
            snprintf(esc, sizeof esc, "\\u%04x", *p);  // 8-bit texts: U+0080..U+00FF
            q += esc;
        } else {
            q += char(*p);
        }
    }
    return q + "\"";
}

inline std::string Number(double v) {
    if (!std::isfinite(v)) return "null";
    char text[40];
    snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace report

// A line of put_box.
inline void ReportLine(const char* text) {
    report::State& s = report::Get();
    if (!s.path.empty()) s.lines.push_back(text ? text : "");
}

// A rule part that ran; the engine keeps no events while the trace is off.
inline void ReportFired(const Run& run, const char* part) {
    report::State& s = report::Get();
    if (!s.path.empty()) s.ran.insert({report::SystemOf(run.engine), run.rule_no, part});
}

// The end of one engine run: which results it touched.
inline void ReportEngineRun(const Run& run) {
    report::State& s = report::Get();
    if (s.path.empty()) return;
    for (const Event& e : run.events)
        if (e.kind == Event::kResult && e.item)
            s.results.insert(static_cast<const DATAFACTRESULT*>(e.item));
    for (const DATAFACTRESULT* r : run.engine->concluded) {
        s.results.insert(r);
        s.concluded.insert(r);
    }
}

// The end of a run of VORNmain: the report rewritten whole.
inline void ReportWrite() {
    report::State& s = report::Get();
    if (s.path.empty()) return;
    s.runs++;
    using report::Number;
    using report::Quote;
    std::string j = "{\"runs\": " + std::to_string(s.runs) + ",\n\"lines\": [";
    for (size_t i = 0; i < s.lines.size(); ++i)
        j += (i ? ",\n  " : "\n  ") + Quote(s.lines[i].c_str());
    j += "],\n\"results\": [";
    const char* sep = "\n  ";
    for (const DATAFACTRESULT* r : s.results) {
        j += sep + std::string("{\"index\": ") + std::to_string(r->index) +
             ", \"name\": " + Quote(r->Label()) + ", \"certainty\": " + Number(r->cert) +
             ", \"concluded\": " + (s.concluded.count(r) ? "true" : "false") + "}";
        sep = ",\n  ";
    }
    j += "],\n\"facts\": [";
    sep = "\n  ";
    for (INFERENCE_ENGINE* e : Engines())
        for (size_t i = 0; i < e->facts.size(); ++i) {
            const DATAFACT* f = e->facts[i];
            j += sep + std::string("{\"system\": ") + std::to_string(report::SystemOf(e)) +
                 ", \"position\": " + std::to_string(i + 1) + ", \"name\": " + Quote(f->Label()) +
                 ", \"value\": " + Number(f->value()) +
                 ", \"certainty\": " + Number(f->certainty()) +
                 ", \"level\": " + std::to_string(f->level) + "}";
            sep = ",\n  ";
        }
    j += "],\n\"ran\": [";
    sep = "\n  ";
    for (const auto& [sys, rule, part] : s.ran) {
        j += sep + std::string("{\"system\": ") + std::to_string(sys) +
             ", \"rule\": " + std::to_string(rule) + ", \"part\": " + Quote(part.c_str()) + "}";
        sep = ",\n  ";
    }
    j += "]}\n";
    s.lines.clear();
    // Written beside and renamed over, so a reader never sees half a report.
    std::string tmp = s.path + ".new";
    FILE* f = fopen(tmp.c_str(), "wb");
    if (!f) return;
    bool ok = fwrite(j.data(), 1, j.size(), f) == j.size();
    ok = fclose(f) == 0 && ok;
    if (ok) {
        remove(s.path.c_str());
        ok = rename(tmp.c_str(), s.path.c_str()) == 0;
    }
    if (!ok) remove(tmp.c_str());
}

}  // namespace vorn

#endif
