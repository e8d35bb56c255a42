// Generating every source of a large project: 8 systems of 2,000 facts each,
// 10 MB of rules in all, local variables, initial facts, opposites, a DDE
// file of 100 items and the runtime's templates.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "codegen/compile.h"
#include "core/dat.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "model/vssystems.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSystems = 8;
constexpr int kFacts = 2000;
// Shared out over the systems: 10,485,760 / 8 gives each rules file a target of 1,310,720 bytes.
constexpr size_t kRulesBytes = 10u << 20;

// Binary mode keeps the "\r\n" ends and the closing 0x1A byte as given. The stream is a temporary,
// so the file is closed before the call returns and the build can read it.
void Write(const std::string& path, const std::string& s) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(s.data(), std::streamsize(s.size()));
}
void Write(const std::string& path, const vs::Bytes& b) {
    Write(path, std::string(b.begin(), b.end()));
}

// Writes the project into dir; returns what the build reads of it.
vs::ProjectFiles MakeProject(const std::string& dir) {
    // Makes dir and its template folder in one call. It has to come first, since an ofstream
    // creates no directories.
    fs::create_directories(dir + "/vorn");
    auto at = [&](const std::string& name) { return dir + "/" + name; };
    std::string rules;
    const std::string rule = "If (Temp > High) Then\r\n  Alarm = 1\r\nEndIf\r\n";
    // The size is tested before each rule is added, so the text ends on a whole rule and passes
    // the target by less than one rule. Each system gets this same text.
    for (int i = 1; rules.size() < kRulesBytes / kSystems; ++i)
        rules +=
            "Rule " + std::to_string(i) + "\r\n" + rule + "EndRule " + std::to_string(i) + "\r\n";

    vs::ProjectFiles p;
    for (int s = 0; s < kSystems; ++s) {
        std::string name = "sys" + std::to_string(s);
        vs::LseFile f;
        f.KTypeName = at(name + ".typ");
        f.RuleName = at(name + ".rul");
        f.HeaderName = at(name + ".hdr");
        f.VarName = at(name + ".var");
        f.InitName = at(name + ".ikw");
        std::vector<vs::V_V> vars;
        std::vector<vs::I_K> inits;
        for (int i = 0; i < kFacts; ++i) {
            vs::Dat d;
            // The system number keeps names apart between systems: fact 4 of system 2 is
            // "Fact_2_4".
            d.Name = "Fact_" + std::to_string(s) + "_" + std::to_string(i);
            d.Description = "Description of " + d.Name;
            d.KnowType = "DETECTION";
            d.Units = "bar";
            d.Ident = i;
            // The limits widen with i: fact 4 runs from -1 to 4938.2712, fact 0 from 0 to 0.
            d.inf_limit = -i * 0.25;
            d.sup_limit = i * 1234.5678;
            d.Step = 0.001;
            d.normal = i / 7.0;
            f.Facts.push_back(d);
            // Odd facts start with HIGH, even ones with a field of two blanks, so both forms occur
            // equally often.
            inits.push_back({d.Name, std::to_string(i), i % 2 ? "HIGH" : "  "});
            // Of 2,000 facts every tenth adds a variable (200 per system) and every twentieth a
            // tab-separated pair such as "R20\tS20" (100 per system).
            if (i % 10 == 0) vars.push_back({"v" + std::to_string(i), "double", "0"});
            if (i % 20 == 0)
                f.Opposites.push_back("R" + std::to_string(i) + "\tS" + std::to_string(i));
        }
        // Encoded only after the loop, once the facts and opposites are complete.
        Write(at(name + ".lse"), vs::EncodeLse(f));
        Write(f.RuleName, rules);
        Write(f.HeaderName, "int before;\r\nVsRules\r\nint after;\r\n");
        Write(f.VarName, vs::EncodeVars(vars));
        Write(f.InitName, vs::EncodeInits(inits));
        Write(f.KTypeName, vs::WriteNameRecords({"Steam", "Water", "T" + std::to_string(s)}));
        p.Engines.push_back(at(name + ".lse"));
    }
    std::vector<std::string> results;
    for (int i = 0; i < 200; ++i) results.push_back("Result" + std::to_string(i));
    Write(at("plant.aux"), vs::WriteNameRecords(results));
    vs::DdeFile dde{"Link", {}};
    for (int i = 0; i < 100; ++i) dde.Items.push_back({"I" + std::to_string(i), "double"});
    Write(at("plant.dde"), vs::EncodeDde(dde));
    Write(at("ext.cpp"), "#include <math.h>\r\ndouble Gain(double x) { return 2 * x; }\r\n");
    // The call names the first system, so it relies on the "sys0" built above.
    Write(at("main.cpp"), "\tsys0.engine();\r\n");
    for (const char* t :
         {"ddecom1", "ddecom2", "ddecom3", "ddecom4", "consts1", "consts2", "consts3"})
        Write(dir + "/vorn/" + t + ".dat", std::string("// ") + t + "\r\n\x1a");
    p.VORNName = at("plant.vrn");
    p.MainName = at("main.cpp");
    p.ResAux = at("plant.aux");
    p.DDEName = at("plant.dde");
    p.Externs = {at("ext.cpp")};
    p.DatHisLen = 25;
    return p;
}

void GenerateAll(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "vs_bench_generate").string();
    // Clears what an interrupted run left behind, so that the size read at the end belongs to this
    // run's output.
    fs::remove_all(dir);
    vs::ProjectFiles p = MakeProject(dir);
    for (auto _ : state) {
        // A fresh reporter for each pass: a build counts as good only if it returns 0 and showed
        // no message.
        vs::ScriptedReporter rep;
        if (vs::GenerateSources(p, dir + "/vorn", dir, rep) != 0 || !rep.shown.empty())
            state.SkipWithError("the build failed");
    }
    // The size of this one source, in units of 1,048,576 bytes.
    state.counters["source_MB"] = double(fs::file_size(dir + "/plantR.cpp")) / (1 << 20);
    fs::remove_all(dir);
}
BENCHMARK(GenerateAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
