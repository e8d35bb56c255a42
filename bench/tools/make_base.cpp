// Writes a rule base for bench/compare.sh: a project with one system whose
// rules file holds RULES rules of about 250 bytes each, the rule index, and
// the same number of CLIPS defrules of similar size with a batch file that
// loads them and exits.
//
//   vs_make_base DIR RULES      DIR/bench.vrn .aux .lse .rul .siz, rules.clp, load.bat
//
// The paths inside the project and system files are relative: run `vorn
// check bench.vrn` in DIR.
//
//   vs_make_base DIR RULES independent|chain
//
// writes instead a project for the inference engine, DIR/engine.vrn with the
// system "engine": RULES rules that each conclude their own result from one
// fact (independent), or a chain in which each rule concludes from the
// result of the one before, written last rule first (chain). Its main file
// times 20 runs of the engine and prints the CPU ms per run; engine.clp holds
// the same rules for CLIPS, engine.bat loads them and runs them 100 times
// ((reset) then (run)), load.bat only loads them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dat.h"
#include "core/fileio.h"
#include "core/fixed.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"

namespace {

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

bool Put(const std::string& path, const vs::Bytes& b) {
    if (vs::WriteWhole(path, b) == 0) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

int EngineBase(const std::string& dir, long rules, bool chain) {
    const std::string at = dir + "/engine.";
    std::vector<std::string> vorn(static_cast<size_t>(rules)), results;
    std::string clips = "(deffacts start (temp 20))\n";
    for (long n = 1; n <= rules; ++n) {
        const std::string k = std::to_string(n), before = std::to_string(n - 1);
        const bool first = !chain || n == 1;
        results.push_back("x" + k);
        vorn[static_cast<size_t>(n - 1)] = "Rule " + k + "\r\nIf " +
                                           (first ? std::string("temp > 10") : "x" + before) +
                                           " Then Conclude(x" + k + ", FULL); EndIf\r\nEndRule\r\n";
        clips += "(defrule r" + k + " " +
                 (first ? std::string("(temp ?t&:(> ?t 10))") : "(x " + before + ")") +
                 " => (assert (x " + k + ")))\n";
    }
    Out rul(at + "rul"), clp(at + "clp"), bat(at + "bat"), load(dir + "/load.bat"),
        timer(dir + "/timer.cpp"), main(dir + "/main.cpp");
    if (!rul.f || !clp.f || !bat.f || !load.f || !timer.f || !main.f) return 2;
    // A chain is written against the order of its conclusions.
    for (long n = 0; n < rules; ++n) rul.Put(vorn[static_cast<size_t>(chain ? rules - 1 - n : n)]);
    clp.Put(clips);
    load.Put("(load* \"engine.clp\")\n(exit)\n");
    bat.Put(
        "(load* \"engine.clp\")\n(set-reset-globals FALSE)\n(defglobal ?*t0* = "
        "(time))\n(loop-for-count 100 (reset) (run))\n"
        "(printout t \"clips \" (* 10 (- (time) ?*t0*)) \" ms per run (wall)\" crlf)\n(exit)\n");
    timer.Put(
        "#include <time.h>\r\n\r\ndouble CpuMs()\r\n{\r\n\treturn clock() * 1000.0 / "
        "CLOCKS_PER_SEC;\r\n}\r\n");
    main.Put(
        "\tdouble t0 = CpuMs();\r\n\tint settled = 1;\r\n"
        "\tfor (int i = 0; i < 20; i++) settled = engine.engine() && settled;\r\n"
        "\tchar t[160];\r\n\tsprintf(t, \"engine %.3f ms per run, settled %d, %d parts "
        "run\", (CpuMs() - t0) / 20, settled, engine.fired);\r\n\tput_box(t);\r\n");
    vs::LseFile lse;
    lse.RuleName = "engine.rul";
    lse.KTypeName = "engine.typ";
    lse.InitName = "engine.ikw";
    lse.TypNum = 1;
    lse.Facts = {
        vs::MakeDat("temp", 1, "Temp", "Temperature", "C", {0, 100, 1, 0, 10, 20, 30, 40})};
    vs::VrnFile vrn;
    vrn.MainName = "main.cpp";
    vrn.EngNum = 1;
    vrn.EngineNames[1] = "engine.lse";
    vrn.ExtNum = 1;
    vrn.ExternFiles[1] = "timer.cpp";
    vrn.ResAux = "engine.aux";
    vrn.DDEName = "engine.dde";
    vs::DdeFile dde;
    dde.Name = "EngineDDE";
    dde.Items.push_back({"T", "double"});
    std::vector<vs::I_K> inits(1);
    inits[0] = {"temp", "20", "FULL"};
    if (!Put(at + "lse", vs::EncodeLse(lse)) || !Put(at + "vrn", vs::EncodeVrn(vrn)) ||
        !Put(at + "aux", vs::WriteNameRecords(results)) ||
        !Put(at + "typ", vs::WriteNameRecords({"Temp"})) ||
        !Put(at + "ikw", vs::EncodeInits(inits)) || !Put(at + "dde", vs::EncodeDde(dde)))
        return 2;
    std::printf("%ld rules (%s) for the engine and for CLIPS\n", rules,
                chain ? "a chain, last rule first" : "independent");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: vs_make_base DIR RULES [independent|chain]\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    const long rules = std::atol(argv[2]);
    std::filesystem::create_directories(dir);
    if (argc == 4) return EngineBase(dir, rules, std::string(argv[3]) == "chain");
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
    std::printf("%ld rules, %lld bytes of rules, %lld bytes of CLIPS rules\n", rules, bytes,
                clipsBytes);
    return 0;
}
