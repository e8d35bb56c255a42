// `vorn build` and `vorn run`: projects generated, compiled with the runtime
// by g++ and run, as a separate program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "../runtime/sample_project.h"
#include "codegen/toolfile.h"
#include "model/vsproject.h"
#include "plant_dir.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out, err;
};

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Q(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// vorn in directory `cwd` with `env` before it and `input` on its standard input.
Outcome Vorn(const std::string& cwd, const std::string& args, const std::string& input = "",
             const std::string& env = "") {
    std::string in = cwd + "/vorn_in.txt", out = cwd + "/vorn_out.txt", err = cwd + "/vorn_err.txt";
    std::ofstream(in, std::ios::binary) << input;
    std::string cmd = "cd " + Q(cwd) + " && " + env + " " + Q(VORN_EXE) + " " + args + " <" +
                      Q(in) + " >" + Q(out) + " 2>" + Q(err);
    int st = std::system(cmd.c_str());
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, Slurp(out), Slurp(err)};
}

// A stand-in compiler in dir: a shell script that finds its output ($out)
// among its arguments, then runs body.
std::string Script(const ScratchDir& dir, const std::string& name, const std::string& body) {
    std::string path = dir.Path(name);
    std::ofstream(path) << "#!/bin/sh\nwhile [ $# -gt 1 ]; do [ \"$1\" = -o ] && out=$2; shift; "
                           "done\n"
                        << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

void CopyRuntime(const std::string& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(VORN_RUNTIME_DIR))
        if (e.is_regular_file())
            fs::copy_file(e.path(), fs::path(to) / e.path().filename(),
                          fs::copy_options::overwrite_existing);
}

// The runtime's own sample, built by vorn build and run with two groups of
// items: the program shows what the runtime's tests expect of it.
TEST(VornBuild, BuildsTheRuntimeSampleAndTheProgramInfers) {
    ScratchDir d;
    std::string errors;
    ASSERT_EQ(vorn_sample::WriteSample(d.str(), VORN_RUNTIME_DIR, errors), 0) << errors;
    vs::VrnFile pro;
    pro.MainName = d.Path("main.cpp");
    pro.EngineNames[1] = d.Path("boiler.lse");
    pro.EngineNames[2] = d.Path("control.lse");
    pro.EngNum = 2;
    pro.ExternFiles[1] = d.Path("report.cpp");
    pro.ExtNum = 1;
    pro.DDEName = d.Path("plant.dde");
    pro.ResAux = d.Path("plant.aux");
    pro.DatHisLen = 6;
    vorn_sample::PutBytes(d.Path("plant.vrn"), vs::EncodeVrn(pro));

    Outcome b = Vorn(d.str(), "build plant.vrn --vorn-path vorn");
    ASSERT_EQ(b.code, 0) << b.out << b.err;
    EXPECT_NE(b.out.find("VORN Path: vorn (from --vorn-path)\n"), std::string::npos) << b.out;
    EXPECT_NE(b.out.find(d.Path("plantR.cpp") + "\n"), std::string::npos) << b.out;
    EXPECT_NE(b.out.find("built " + d.Path("apiplant") + "\n"), std::string::npos) << b.out;
    ASSERT_TRUE(fs::exists(d.Path("apiplant")));

    std::string cmd = "cd " + Q(d.str()) +
                      " && printf 'T=85\\nP=9\\nMode=auto\\n\\nT=40\\nP=3\\n'" +
                      " | ./apiplant > run.txt 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(Slurp(d.Path("run.txt")),
              std::string(vorn_sample::kHotOutput) + vorn_sample::kCoolOutput);
}

class PlantExample : public ::testing::Test {
  protected:
    // The example in a directory whose path holds a blank: nothing goes
    // through a shell, so the build takes it whole. The runtime copy is the
    // VORN Path of the tool settings in the current directory.
    void SetUp() override {
        proj = d.Path("my plant");
        ASSERT_TRUE(PlantWritten(proj));
        CopyRuntime(d.Path("vorn"));
        vs::ToolSettings t;
        t.Path = d.Path("vorn");
        vs::Bytes b = vs::EncodeToolFile(t);
        std::ofstream(d.Path("toolfile.tol"), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    // Replaces a text of the circuit's rules, dated after the program.
    void ChangeCircuitRules(const std::string& from, const std::string& to) {
        std::string rules = Slurp(proj + "/circuit.rul");
        size_t at = rules.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        rules.replace(at, from.size(), to);
        fs::file_time_type later =
            fs::last_write_time(proj + "/apiplant") + std::chrono::seconds(2);
        std::ofstream(proj + "/circuit.rul", std::ios::binary) << rules;
        fs::last_write_time(proj + "/circuit.rul", later);
    }
    ScratchDir d;
    std::string proj;
};

const char* const kItems = "T=70\nP=1.6\nOutside=2\n\nT=91\nP=2.5\nOutside=12\n";
const char* const kShown =
    "plant: water 70.0 C, pressure 1.6 bar, outside 2.0 C\n"
    "boiler: checking\n"
    "circuit: heating: 0.750\n"
    "burner on: 1.000\n"
    "burner off: 0.000\n"
    "pump on: 0.750\n"
    "heat demand: 0.750\n"
    "plant: water 91.0 C, pressure 2.5 bar, outside 12.0 C\n"
    "boiler: checking\n"
    "boiler: burner off: 1.000\n"
    "boiler: water temperature alarm\n"
    "circuit: burner off, the pump keeps the water moving\n"
    "burner on: 0.000\n"
    "burner off: 1.000\n"
    "pump on: 1.000\n"
    "heat demand: 0.000\n";

// The example's rules are clean, and vorn run builds it once, runs it on the
// items of its standard input, and builds again only after an input changed.
TEST_F(PlantExample, RunBuildsOnceRunsAndRebuildsAfterAChange) {
    Outcome c = Vorn(d.str(), "check " + Q(proj + "/plant.vrn"));
    EXPECT_EQ(c.code, 0) << c.out;

    Outcome r = Vorn(d.str(), "run " + Q(proj + "/plant.vrn"), kItems);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, kShown) << r.err;
    EXPECT_NE(r.err.find("VORN Path: " + d.Path("vorn") + " (from toolfile.tol)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("built "), std::string::npos) << r.err;
    const std::string kept = d.Path("vorn/vornobj/");
    EXPECT_NE(r.err.find("compiling " + kept + "inf_eng.o"), std::string::npos) << r.err;

    // Items as arguments after "--"; the program is current: no build.
    r = Vorn(d.str(), "run " + Q(proj + "/plant.vrn") + " -- T=45 P=1.4 Outside=-8");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("plant: water 45.0 C, pressure 1.4 bar, outside -8.0 C\n", 0), 0u)
        << r.out;
    EXPECT_EQ(r.err.find("built "), std::string::npos) << r.err;

    // A rule changed after the build: built again, and the change is seen.
    ChangeCircuitRules("circuit: heating", "circuit: HEATING");
    r = Vorn(d.str(), "run " + Q(proj + "/plant.vrn"), "T=70\nP=1.6\nOutside=2\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("built "), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("circuit: HEATING: 0.750\n"), std::string::npos) << r.out;
    // Only the project's sources were compiled: the runtime's objects are kept.
    EXPECT_EQ(r.err.find("compiling " + kept), std::string::npos) << r.err;

    // A file of the runtime changed: a new runtime, compiled again.
    std::ofstream(d.Path("vorn/utils.cpp"), std::ios::app) << "// changed\n";
    r = Vorn(d.str(), "run " + Q(proj + "/plant.vrn"), "T=70\nP=1.6\nOutside=2\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("compiling " + kept + "utils.o"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("compiling " + kept + "inf_eng.o"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("circuit: HEATING: 0.750\n"), std::string::npos) << r.out;
}

// The exit status tells a failed compiler (1) from one that cannot be run or
// a runtime that is not there (2); a bad command line is 2 as well.
TEST_F(PlantExample, FailuresAreToldApartByTheirStatus) {
    struct Case {
        const char* name;
        std::string args, env;
        int code;
        std::string said;
    } cases[] = {
        {"compiler fails", "build " + Q(proj + "/plant.vrn"), "VORN_CXX=false", 1,
         "vorn: false failed (exit status 1); " + proj + "/apiplant was not built"},
        {"no compiler", "build " + Q(proj + "/plant.vrn"), "VORN_CXX=/nonexistent/g++", 2,
         "vorn: /nonexistent/g++: cannot run: "},
        {"no runtime", "build " + Q(proj + "/plant.vrn") + " --vorn-path " + Q(d.Path("none")), "",
         2, "is not a directory here"},
        {"no project", "build " + Q(d.Path("none.vrn")), "", 1, "none.vrn: Open Error"},
        {"run, compiler fails", "run " + Q(proj + "/plant.vrn"), "VORN_CXX=false", 1,
         "was not built"},
        {"compiler killed while writing the program", "build " + Q(proj + "/plant.vrn"),
         "VORN_CXX=" + Q(Script(d, "killed.sh", "printf cut >\"$out\"; kill -9 $$")), 1,
         "failed (exit status 137)"},
        {"usage", "build", "", 2, "usage: vorn build FILE.vrn [--vorn-path DIR]"},
        {"usage of run", "run a.vrn b.vrn", "", 2, "usage: vorn run"},
    };
    for (const Case& c : cases) {
        Outcome r = Vorn(d.str(), c.args, "", c.env);
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_FALSE(fs::exists(proj + "/apiplant")) << c.name;
        for (const auto& e : fs::directory_iterator(proj))
            EXPECT_EQ(e.path().string().find(".vs~"), std::string::npos) << e.path();
    }
}

// vorn test on the example: its own cases pass and reach every rule part;
// a failing case, a rule no case reaches, --case, --junit and -j.
TEST_F(PlantExample, TestRunsTheCasesAndNamesWhatNeverRan) {
    fs::copy_file(EXAMPLES_DIR "/plant/plant_cases.json", proj + "/plant_cases.json");
    Outcome t = Vorn(d.str(), "test " + Q(proj + "/plant.vrn") + " -j 2 --junit junit.xml");
    ASSERT_EQ(t.code, 0) << t.out << t.err;
    EXPECT_NE(t.out.find(proj + "/plant_cases.json:4: case cold morning: passed\n"),
              std::string::npos)
        << t.out;
    EXPECT_NE(t.out.find("5 cases: 5 passed, 0 failed; coverage: 12 of 12 rule parts ran, 10 of "
                         "10 results concluded\n"),
              std::string::npos)
        << t.out;
    EXPECT_NE(
        Slurp(d.Path("junit.xml")).find("<testsuite name=\"plant\" tests=\"5\" failures=\"0\""),
        std::string::npos);

    // One case that fails on its second run's conclusion, one that passes:
    // the warm water never makes Rule 2 of the boiler conclude coldwater.
    std::ofstream(d.Path("mine.json")) << R"({"cases": [
  {"name": "warm",
   "runs": [["T=91", "P=2.5", "Outside=12"], ["T=70", "P=1.6", "Outside=2"]],
   "expect": {"results": {"burneron": "FULL", "pumpon": [0.7, 0.8]},
              "lines": ["pump on: 0.750"]}},
  {"name": "wrong",
   "runs": [["T=70", "P=1.6", "Outside=2"]],
   "expect": {"results": {"heatdemand": "FULL"}}}]}
)";
    t = Vorn(d.str(), "test " + Q(proj + "/plant.vrn") + " mine.json --junit junit.xml");
    EXPECT_EQ(t.code, 1) << t.out << t.err;
    EXPECT_NE(t.out.find("mine.json:2: case warm: passed\n"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("mine.json:6: case wrong: failed: result heatdemand: expected FULL, got "
                         "HIGH (0.750)\n"),
              std::string::npos)
        << t.out;
    EXPECT_NE(t.out.find(proj + "/boiler.rul:10: rule 2: never ran in the cases\n"),
              std::string::npos)
        << t.out;
    EXPECT_NE(t.out.find("result coldwater: never concluded in the cases\n"), std::string::npos)
        << t.out;
    std::string xml = Slurp(d.Path("junit.xml"));
    EXPECT_NE(xml.find("tests=\"2\" failures=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<failure message=\"result heatdemand: expected FULL, got HIGH (0.750)\""),
              std::string::npos)
        << xml;

    t = Vorn(d.str(), "test " + Q(proj + "/plant.vrn") + " mine.json --case warm");
    EXPECT_EQ(t.code, 0) << t.out << t.err;
    EXPECT_EQ(t.out.find("wrong"), std::string::npos) << t.out;
    t = Vorn(d.str(), "test " + Q(proj + "/plant.vrn") + " mine.json --case none");
    EXPECT_EQ(t.code, 2);
    EXPECT_NE(t.err.find("mine.json: no case named \"none\""), std::string::npos) << t.err;

    // A result the project does not have is refused before anything runs.
    std::ofstream(d.Path("bad.json"))
        << "{\"cases\": [{\"name\": \"x\", \"runs\": [[]],\n \"expect\": {\"results\": "
           "{\"overhaet\": \"FULL\"}}}]}";
    t = Vorn(d.str(), "test " + Q(proj + "/plant.vrn") + " bad.json");
    EXPECT_EQ(t.code, 2);
    EXPECT_NE(t.err.find("bad.json:2: \"overhaet\": not a result of the project"),
              std::string::npos)
        << t.err;
}

// --record stores what the program concluded for stdin's groups; vorn test
// then passes on it, and fails once a rule concludes otherwise.
TEST_F(PlantExample, RecordedCasePassesUntilARuleChanges) {
    Outcome r = Vorn(d.str(), "test --record 'two runs' " + Q(proj + "/plant.vrn"), kItems);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, proj + "/plant_cases.json: case two runs recorded (2 runs)\n");
    r = Vorn(d.str(), "test --record 'two runs' " + Q(proj + "/plant.vrn"), kItems);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("a case named \"two runs\" is there already"), std::string::npos) << r.err;

    Outcome t = Vorn(d.str(), "test " + Q(proj + "/plant.vrn"));
    EXPECT_EQ(t.code, 0) << t.out << t.err;
    EXPECT_NE(t.out.find("case two runs: passed"), std::string::npos) << t.out;

    // Rule 1 of the circuit now says something else: the recorded case catches it.
    ChangeCircuitRules("the pump keeps the water moving", "the pump runs");
    t = Vorn(d.str(), "test " + Q(proj + "/plant.vrn"));
    EXPECT_EQ(t.code, 1) << t.out << t.err;
    EXPECT_NE(t.out.find("case two runs: failed: line \"circuit: burner off, the pump keeps the "
                         "water moving\": expected, not written"),
              std::string::npos)
        << t.out;

    // A rule that never ends fails its case once the time is up.
    ChangeCircuitRules("put_box(\"circuit: burner off",
                       "for (;;) {} put_box(\"circuit: burner off");
    t = Vorn(d.str(), "test " + Q(proj + "/plant.vrn") + " --timeout 1");
    EXPECT_EQ(t.code, 1) << t.out << t.err;
    EXPECT_NE(t.out.find("case two runs: failed: the program did not end within 1 s\n"),
              std::string::npos)
        << t.out;
}

// vorn run builds again whenever what the program was built from differs:
// an input, whatever the times say, or the runtime. A stand-in compiler
// makes a program that tells the runtime it was built with.
TEST_F(PlantExample, RunRebuildsWhenTheInputsOrTheRuntimeDiffer) {
    const std::string cxx =
        "VORN_CXX=" + Q(Script(d, "cxx.sh", "echo '#!/bin/sh' >\"$out\"; chmod +x \"$out\""));
    CopyRuntime(d.Path("vorn2"));
    std::string vrn = Q(proj + "/plant.vrn");
    struct Step {
        const char* name;
        std::string args;
        std::function<void()> before;
        bool builds;
    } steps[] = {
        {"first run", "run " + vrn, [] {}, true},
        {"nothing changed", "run " + vrn, [] {}, false},
        {"a rule changed, the program dated in the future", "run " + vrn,
         [&] {
             auto now = fs::file_time_type::clock::now();
             std::ofstream(proj + "/circuit.rul", std::ios::app) << " ";
             fs::last_write_time(proj + "/circuit.rul", now);
             fs::last_write_time(proj + "/apiplant", now + std::chrono::hours(1));
         },
         true},
        {"another runtime", "run " + vrn + " --vorn-path " + Q(d.Path("vorn2")), [] {}, true},
        {"that runtime again", "run " + vrn + " --vorn-path " + Q(d.Path("vorn2")), [] {}, false},
        {"the first runtime, built by vorn build", "build " + vrn, [] {}, true},
        {"then run", "run " + vrn, [] {}, false},
    };
    for (const Step& s : steps) {
        s.before();
        Outcome r = Vorn(d.str(), s.args, "", cxx);
        ASSERT_EQ(r.code, 0) << s.name << "\n" << r.err;
        std::string said = r.err + r.out;
        EXPECT_EQ(said.find("built ") != std::string::npos, s.builds) << s.name << "\n" << said;
    }
    // The scratch file of the build is the project's, not the current directory's.
    EXPECT_TRUE(fs::exists(proj + "/Ktype.tmp"));
    EXPECT_FALSE(fs::exists(d.Path("Ktype.tmp")));
}

// Two projects built at once against one runtime: each program is built with
// its own project's VornApi.h. The stand-in compiler of the first build
// starts the second and goes on once that one waits for it or has ended; the
// program it makes is the VornApi.h it was compiled with.
TEST_F(PlantExample, TwoBuildsAtOnceKeepTheirOwnProject) {
    fs::copy_file(proj + "/plant.vrn", proj + "/other.vrn");
    const std::string copy = "cp " + Q(d.Path("vorn") + "/VornApi.h") + " \"$out\"\n";
    const std::string second = Script(d, "second.sh", copy);
    const std::string errB = d.Path("b_err.txt"), doneB = d.Path("b_done.txt");
    // The first compile of the first build (it compiles the runtime's
    // objects, then links) starts the second build.
    const std::string first = Script(
        d, "first.sh",
        "if mkdir " + Q(d.Path("started")) + " 2>/dev/null; then\n(VORN_CXX=" + Q(second) + " " +
            Q(VORN_EXE) + " build " + Q(proj + "/other.vrn") + " >/dev/null 2>" + Q(errB) +
            "; echo $? >" + Q(doneB) + ") &\n" + "until grep -q 'waiting for another build' " +
            Q(errB) + " 2>/dev/null || [ -s " + Q(doneB) + " ]; do sleep 0.05; done\nfi\n" + copy);
    Outcome a = Vorn(d.str(), "build " + Q(proj + "/plant.vrn"), "", "VORN_CXX=" + Q(first));
    ASSERT_EQ(a.code, 0) << a.err;
    while (Slurp(doneB).empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Slurp(doneB), "0\n") << Slurp(errB);
    EXPECT_NE(Slurp(proj + "/apiplant").find("\"apiplant\""), std::string::npos);
    EXPECT_NE(Slurp(proj + "/apiother").find("\"apiother\""), std::string::npos);
}

// The runtime's sources but the program around VORNmain are compiled once
// for every project: a project of another name and history length compiles
// apivorn.cpp again, and nothing else of the runtime.
TEST_F(PlantExample, ProjectsShareTheRuntimesObjects) {
    Outcome a = Vorn(d.str(), "build " + Q(proj + "/plant.vrn"));
    ASSERT_EQ(a.code, 0) << a.err;
    const std::string kept = d.Path("vorn/vornobj/");
    EXPECT_NE(a.out.find("compiling " + kept + "datafact.o"), std::string::npos) << a.out;
    vs::Bytes b;
    ASSERT_EQ(vs::ReadVrnFile(proj + "/plant.vrn", b), 0);
    vs::VrnFile f = vs::DecodeVrn(b);
    f.DatHisLen = 9;
    b = vs::EncodeVrn(f);
    std::ofstream(proj + "/other.vrn", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    Outcome o = Vorn(d.str(), "run " + Q(proj + "/other.vrn"), kItems);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, kShown) << o.err;
    EXPECT_NE(Slurp(proj + "/consts.h").find("#define MAXNUMTICKS\t9\t"), std::string::npos);
    EXPECT_NE(o.err.find("compiling " + kept + "apivorn.o"), std::string::npos) << o.err;
    for (const char* n : {"vars", "dfactres", "inf_eng", "system", "datafact", "numeric", "utils"})
        EXPECT_EQ(o.err.find("compiling " + kept + n + ".o"), std::string::npos) << n << o.err;
}

}  // namespace
