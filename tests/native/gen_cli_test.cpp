// `vorn generate` run as a separate program in the plant project's directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "codegen/toolfile.h"
#include "gen_project.h"

namespace {

// Runs the built vorn program through the shell and checks what a user would see: the exit code,
// both output streams and the files left on disk. The fixture fills a scratch directory with the
// plant project and SetUp adds plant.vrn, so a test only has to alter those files before it calls
// RunIn. RunIn returns an Outcome, which the tests compare with exact texts and, for written
// sources, with the golden fixtures.
struct Outcome {
    int code;
    std::string out, err;
};

// Runs vorn with its current directory in d.
Outcome RunIn(const ScratchDir& d, const std::string& args) {
    std::string out = d.Path("stdout.txt"), err = d.Path("stderr.txt");
    // The paths here are single-quoted, but args goes in bare so that the shell splits it into
    // words; a path inside args has to bring its own quotes.
    std::string cmd =
        "cd '" + d.str() + "' && '" + VORN_EXE + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int st = std::system(cmd.c_str());
    // std::system gives a wait status, not an exit code. The -1 for an abnormal end matches no
    // expected code, as the tests use 0, 1 and 2.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, GenRead(out), GenRead(err)};
}

class GenCli : public ::testing::Test {
  protected:
    void SetUp() override { WritePlantVrn(p); }
    void ExpectPlant(const Outcome& r) {
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, d.Path("plantR.h") + "\n" + d.Path("plantR.cpp") + "\n" +
                             d.Path("ddecom.h") + "\n" + d.Path("ddecom.cpp") + "\n" +
                             d.Path("consts.h") + "\n" + d.Path("vorn") + "/VornApi.h\n");
        for (const char* f : {"plantR.h", "plantR.cpp", "ddecom.h", "ddecom.cpp", "consts.h"})
            EXPECT_EQ(GenRead(d.Path(f)), GenFixture(f)) << f;
        EXPECT_EQ(GenRead(d.Path("vorn/VornApi.h")), GenFixture("VornApi.h"));
        // Boiler's types come first, then pump's, and the second "Steam" is kept: the list is
        // joined, not merged.
        EXPECT_EQ(ReadBytes(d.Path("Ktype.tmp")), NameFile({"Steam", "Water", "Flow", "Steam"}));
    }
    // Must stay above p, whose initializer writes into this directory.
    ScratchDir d;
    vs::ProjectFiles p = WritePlant(d);
};

TEST_F(GenCli, VornPathGiven) {
    ExpectPlant(RunIn(d, "generate plant.vrn --vorn-path '" + d.Path("vorn") + "'"));
}

TEST_F(GenCli, VornPathFromTheToolSettings) {
    vs::ToolSettings t;
    t.Path = d.Path("vorn");
    t.Com = "/bin/false";  // never started
    // Without --vorn-path the settings are looked for in the current directory, which RunIn sets
    // to d.
    WriteBytes(d.Path("toolfile.tol"), vs::EncodeToolFile(t));
    ExpectPlant(RunIn(d, "generate '" + p.VORNName + "'"));
}

TEST_F(GenCli, Failures) {
    struct Case {
        const char* args;
        // 2 stands for a wrong command line, 1 for a run that failed.
        int code;
        std::string err;
    } cases[] = {
        {"generate", 2, "vorn: usage: vorn generate FILE.vrn [--vorn-path DIR]\n"},
        {"generate plant.vrn --vorn-path", 2,
         "vorn: usage: vorn generate FILE.vrn [--vorn-path DIR]\n"},
        {"generate plant.vrn other.vrn --vorn-path vorn", 2,
         "vorn: usage: vorn generate FILE.vrn [--vorn-path DIR]\n"},
        {"generate plant.vrn", 1,
         "vorn: toolfile.tol: cannot read the tool settings here (or give --vorn-path DIR)\n"},
        {"generate none.vrn --vorn-path vorn", 1, "vorn: none.vrn: Open Error\n"},
        {"generate plant.vrn --vorn-path elsewhere", 1,
         "vorn: Compile VORN: Ddecom1.dat not found check VORN Path\n"
         "vorn: elsewhere/ddecom1.dat: No such file or directory\n"},
    };
    // The runs share one directory, so the plain "generate plant.vrn" case counts on no
    // toolfile.tol being there.
    for (const auto& c : cases) {
        Outcome r = RunIn(d, c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST_F(GenCli, ReportsTheGeneratorsMessages) {
    // The header text is needed only for plantR.cpp, so plantR.h is already complete when the run
    // fails.
    std::filesystem::remove(d.Path("boiler.hdr"));
    Outcome r = RunIn(d, "generate plant.vrn --vorn-path vorn");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "vorn: Rule.Cpp: Header file Error\n"
              "vorn: " +
                  d.Path("boiler.hdr") +
                  ": No such file or directory\n"
                  "vorn: Compile VORN: Rules.cpp creation error\n");
    EXPECT_EQ(GenRead(d.Path("plantR.h")), GenFixture("plantR.h"));
    EXPECT_FALSE(std::filesystem::exists(d.Path("plantR.cpp")));
}

// No knowledge types anywhere: "Zero" is told, and the build goes on.
TEST_F(GenCli, ZeroIsNoFailure) {
    std::filesystem::remove(d.Path("boiler.typ"));
    std::filesystem::remove(d.Path("pump.typ"));
    Outcome r = RunIn(d, "generate plant.vrn --vorn-path vorn");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "vorn: Compile VORN: Zero\n");
    // With both type files gone, the enum keeps just its four built-in entries.
    EXPECT_NE(GenRead(d.Path("consts.h"))
                  .find("enum DATAFACTTYPE {NOTYPE=0, DETECTION, DIAGNOSTIC, ACTION };\r\n"),
              std::string::npos);
    EXPECT_EQ(GenRead(d.Path("vorn/VornApi.h")), GenFixture("VornApi.h"));
}

}  // namespace

// A result name that would be code is refused before anything is written,
// naming its file, record and field.
TEST_F(GenCli, RefusesANameThatIsNoIdentifier) {
    WriteBytes(p.ResAux, NameFile({"Alarm", "pumpon;int v=system(\"id>pr\");DATAFACTRESULT q"}));
    Outcome r = RunIn(d, "generate plant.vrn --vorn-path vorn");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("vorn: Compile VORN: These names become C++ names"), std::string::npos)
        << r.err;
    // The leading line feed checks that the finding starts its own line under the heading. Records
    // count from one, so the second name is result 2.
    EXPECT_NE(r.err.find("\n" + p.ResAux +
                         ", result 2: Name \"pumpon;int v=system(\"id>pr\");DATAFACTRESULT q\""),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(d.Path("plantR.h")));
}
