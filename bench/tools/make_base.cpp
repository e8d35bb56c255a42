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
// times 20 runs of the engine and prints the CPU ms per run and the certainty
// of the last result (FULL once the whole chain concluded); engine.clp holds
// the same rules for CLIPS, engine.bat loads them and runs them 100 times
// ((reset) then (run)), load.bat only loads them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/dat.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "make_base.h"

namespace {

using vs_bench::Out;
using vs_bench::Put;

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
    // The last result closes the chain: FULL only when every rule concluded.
    const std::string last = "x" + std::to_string(rules);
    main.Put(
        "\tdouble t0 = CpuMs();\r\n\tint settled = 1;\r\n"
        "\tfor (int i = 0; i < 20; i++) settled = engine.engine() && settled;\r\n"
        "\tchar t[160];\r\n\tsprintf(t, \"engine %.3f ms per run, settled %d, %d parts "
        "run, " +
        last + " %.3f\", (CpuMs() - t0) / 20, settled, engine.fired, " + last +
        ".certainty());\r\n\tput_box(t);\r\n");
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
    if (argc == 4) {
        std::filesystem::create_directories(dir);
        return EngineBase(dir, rules, std::string(argv[3]) == "chain");
    }
    return vs_bench::WriteBase(dir, rules);
}
