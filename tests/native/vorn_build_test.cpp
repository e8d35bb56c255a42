// `vorn build` and `vorn run`: projects generated, compiled with the runtime
// by g++ and run, as a separate program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../runtime/sample_project.h"
#include "build/toolfile.h"
#include "model/vsproject.h"
#include "plant_project.h"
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

void CopyRuntime(const std::string& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(VORN_RUNTIME_DIR))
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
        std::string error;
        ASSERT_EQ(vs_example::WritePlant(EXAMPLES_DIR "/plant", proj,
                                         vs_example::PrefixFor(proj, false), error),
                  0)
            << error;
        CopyRuntime(d.Path("vorn"));
        vs::ToolSettings t;
        t.Path = d.Path("vorn");
        vs::Bytes b = vs::EncodeToolFile(t);
        std::ofstream(d.Path("toolfile.tol"), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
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

    // Items as arguments after "--"; the program is current: no build.
    r = Vorn(d.str(), "run " + Q(proj + "/plant.vrn") + " -- T=45 P=1.4 Outside=-8");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("plant: water 45.0 C, pressure 1.4 bar, outside -8.0 C\n", 0), 0u)
        << r.out;
    EXPECT_EQ(r.err.find("built "), std::string::npos) << r.err;

    // A rule changed after the build: built again, and the change is seen.
    std::string rules = Slurp(proj + "/circuit.rul");
    size_t at = rules.find("circuit: heating");
    ASSERT_NE(at, std::string::npos);
    rules.replace(at, 16, "circuit: HEATING");
    fs::file_time_type later = fs::last_write_time(proj + "/apiplant") + std::chrono::seconds(2);
    std::ofstream(proj + "/circuit.rul", std::ios::binary) << rules;
    fs::last_write_time(proj + "/circuit.rul", later);
    r = Vorn(d.str(), "run " + Q(proj + "/plant.vrn"), "T=70\nP=1.6\nOutside=2\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("built "), std::string::npos) << r.err;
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
        {"usage", "build", "", 2, "usage: vorn build FILE.vrn [--vorn-path DIR]"},
        {"usage of run", "run a.vrn b.vrn", "", 2, "usage: vorn run"},
    };
    for (const Case& c : cases) {
        Outcome r = Vorn(d.str(), c.args, "", c.env);
        EXPECT_EQ(r.code, c.code) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_FALSE(fs::exists(proj + "/apiplant")) << c.name;
    }
}

}  // namespace
