// The rule bases of the benchmarks: a project with one system whose rules
// file holds RULES rules of about 250 bytes each, the rule index, and the
// same number of CLIPS defrules of similar size with a batch file that loads
// them and exits (see make_base.cpp).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/fileio.h"
#include "core/fixed.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"

namespace vs_bench {

// Rule bodies of the usual shapes: nested blocks, comments, strings, Else and
// Otherwise parts, identifiers that hold keyword letters. Two make a rule.
const char* const kBodies[] = {
    "// Temperature alarm, checked Every cycle\r\n"
    "If (Temp > High) Then\r\n  Alarm = 1\r\nElse\r\n  Alarm = 0\r\nEndIf\r\n",
    "ForAll Tank In Tanks\r\n  IfOr (Tank.Level < Low) (Tank.Flow < Min) Then\r\n"
    "    Refill(Tank) /* Open the Input valve */\r\n  EndIfOr\r\nEndForAll\r\n",
    "IfAny (Pump.Fault) (Valve.Fault) Then\r\n  Report(\"Fault In the Feed Line\")\r\n"
    "Otherwise\r\n  Report(\"Feed OK\")\r\nEndIfAny\r\n",
    "IfXor (Mode.Auto) (Mode.Manual) Then\r\n  Ready = True\r\nEndIfXor\r\n"
    "Interlock = Ready && Enabled\r\n",
};

// CLIPS rules of about the same size: patterns with tests, and actions.
const char* const kClipsBodies[] = {
    "  (temperature ?unit ?t&:(> ?t 100))\n  (alarm-limit ?unit ?l&:(< ?l ?t))\n",
    "  (tank ?tank ?level&:(< ?level 5) ?flow&:(< ?flow 2))\n  (valve ?tank open)\n",
    "  (or (pump-fault ?line) (valve-fault ?line))\n  (feed-line ?line ?state)\n",
    "  (mode ?m&auto|manual)\n  (interlock ?i&:(eq ?i ready))\n",
};

struct Out {
    std::FILE* f = nullptr;
    explicit Out(const std::string& path) : f(std::fopen(path.c_str(), "wb")) {
        if (!f) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
    ~Out() {
        if (f) std::fclose(f);
    }
    void Put(const std::string& s) { std::fwrite(s.data(), 1, s.size(), f); }
};

inline bool Put(const std::string& path, const vs::Bytes& b) {
    if (vs::WriteWhole(path, b) == 0) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

// Writes DIR/bench.vrn .aux .lse .rul .siz, rules.clp and load.bat; 0, or 2
// when a file cannot be written.
inline int WriteBase(const std::string& dir, long rules, bool quiet = false) {
    std::filesystem::create_directories(dir);
    const std::string at = dir + "/bench.";
    Out rul(at + "rul"), siz(at + "siz"), clp(dir + "/rules.clp");
    if (!rul.f || !siz.f || !clp.f) return 2;
    long long bytes = 0, clipsBytes = 0;
    for (long n = 1; n <= rules; ++n) {
        const std::string name = "Rule " + std::to_string(n);
        std::string rule = name + "\r\n" + kBodies[n % 4] + kBodies[(n / 4) % 4] + "EndRule\r\n";
        rul.Put(rule);
        // The index as a save writes it: the last chunk ends after its "EndRule".
        const size_t chunk = n < rules ? rule.size() : rule.size() - 2;
        vs::ByteWriter w;
        vs::PutRuleType(w, vs::rule_type{int32_t(chunk), int32_t(n), name, 0});
        std::fwrite(w.bytes().data(), 1, w.bytes().size(), siz.f);
        bytes += static_cast<long long>(rule.size());

        std::string c = "(defrule rule-" + std::to_string(n) + " \"Plant unit check\"\n" +
                        kClipsBodies[n % 4] + kClipsBodies[(n / 4) % 4] +
                        "  =>\n  (assert (checked " + std::to_string(n) +
                        "))\n  (printout t \"Rule fired\" crlf))\n";
        clp.Put(c);
        clipsBytes += static_cast<long long>(c.size());
    }
    vs::LseFile lse;
    lse.RuleName = "bench.rul";
    lse.RuleSizeName = "bench.siz";
    lse.Opposites = {"hot\tcold", "open\tshut"};
    vs::VrnFile vrn;
    vrn.EngNum = 1;
    vrn.EngineNames[1] = "bench.lse";
    vrn.ResAux = "bench.aux";
    if (!Put(at + "lse", vs::EncodeLse(lse)) || !Put(at + "vrn", vs::EncodeVrn(vrn)) ||
        !Put(at + "aux", vs::WriteNameRecords({"hot", "cold", "open", "shut"})))
        return 2;
    Out bat(dir + "/load.bat");
    if (!bat.f) return 2;
    bat.Put("(load* \"rules.clp\")\n(exit)\n");
    if (!quiet)
        std::printf("%ld rules, %lld bytes of rules, %lld bytes of CLIPS rules\n", rules, bytes,
                    clipsBytes);
    return 0;
}

}  // namespace vs_bench
