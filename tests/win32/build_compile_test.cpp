// Compile and Execute on a saved project: the sources on disk, the messages
// and the programs started, answered through the process seam.
#include <windows.h>

#include "build/win32/build_commands.h"
#include "knowledge/ddefile.h"
#include "knowledge_fixture.h"
#include "shell/win32/process.h"
#include "shell/win32/resource.h"
#include "shell/workspace.h"

namespace {

std::vector<std::string> g_calls;  // the order of Execute's steps

class Compile : public KnowledgeBench {
  protected:
    void SetUp() override {
        KnowledgeBench::SetUp();
        g_calls.clear();
        SetProcessHook([this](const ProcessRequest& rq) {
            started.push_back(rq);
            g_calls.push_back("start " + rq.commandLine);
            return ProcessAnswer{true, 0, 0};
        });
    }
    // A saved project with a main file, a DDE file and no results, no systems; the
    // runtime's templates in "vorn".
    vs::VSPROJECT& SavedProject() {
        CreateDirectoryA(Path("vorn").c_str(), nullptr);
        const char* names[] = {"ddecom1.dat", "ddecom2.dat", "ddecom3.dat", "ddecom4.dat",
                               "consts1.dat", "consts2.dat", "consts3.dat"};
        for (const char* n : names)
            WriteFile(std::string("vorn\\") + n, "// " + std::string(n) + "\r\n~");
        WriteFile("main.cpp", "put_box(\"hello\");\r\n");
        WriteFile("io.dde", AsText(vs::EncodeDde({"Plant", {{"T", "double"}}})));
        vs::VSPROJECT& pro = OpenProject();
        pro.MainName = Path("main.cpp");
        pro.DDEName = Path("io.dde");
        WriteFile("plant.aux", "");
        pro.ResAux = Path("plant.aux");
        vs::Ws().Tools = {Path("vorn"), "", "C:\\bc45\\include", "C:\\bc45\\bin", {}};
        return pro;
    }
    std::vector<ProcessRequest> started;
};

const char* const kSources[] = {"plantR.h",   "plantR.cpp", "ddecom.h",
                                "ddecom.cpp", "consts.h",   "vorn\\VornApi.h"};

// An empty utility: every source written, nothing started, no failure; the
// project without knowledge types says "Zero" and goes on.
TEST_F(Compile, EmptyUtilityWritesEverySourceAndStartsNothing) {
    SavedProject();
    Command(IDM_COMPILE);
    for (const char* f : kSources) EXPECT_TRUE(Exists(f)) << f;
    EXPECT_EQ(Texts(), std::vector<std::string>{"Zero"});
    EXPECT_EQ(shown[0].caption, "Compile VORN");
    EXPECT_EQ(started.size(), 0u);
}

TEST_F(Compile, StartsTheUtilityWithItsNineArguments) {
    SavedProject();
    vs::Ws().Tools.Com = "C:\\vs\\vornbcc.exe";
    ASSERT_EQ(CompileVORN(frame), 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine,
              "C:\\vs\\vornbcc.exe apivorn apivorn.rc plantR.cpp ddecom.cpp " + Path("vorn") + " " +
                  dir + " C:\\bc45\\include C:\\bc45\\bin " + vs::Ws().WorkPath);
    EXPECT_FALSE(started[0].wait);
}

// The menu command follows a failure with its own box; nothing is started.
TEST_F(Compile, FailuresAreSaidAndTheMenuCommandAddsItsBox) {
    struct Case {
        const char* name;
        std::function<void(vs::VSPROJECT&)> spoil;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"no project",
         [](vs::VSPROJECT& p) { p.VORNState = 0; },
         {"There is no VORN Project Open", "Error de Compilacio"}},
        {"never saved",
         [](vs::VSPROJECT& p) { p.VORNName = "untitled.vrn"; },
         {"Save Project before compile", "Error de Compilacio"}},
        {"blank in a path",
         [](vs::VSPROJECT&) { vs::Ws().Tools.Com = "C:\\my tools\\cc.exe"; },
         {"The compiler utility takes its arguments separated by blanks, so no path may hold "
          "one.\nVS Compiler Utility: C:\\my tools\\cc.exe",
          "Error de Compilacio"}},
    };
    for (const Case& c : cases) {
        shown.clear();
        started.clear();
        c.spoil(SavedProject());
        Command(IDM_COMPILE);
        std::vector<std::string> said = Texts();
        said.erase(std::remove(said.begin(), said.end(), "Zero"), said.end());
        EXPECT_EQ(said, c.said) << c.name;
        EXPECT_EQ(shown.back().caption, "VornStudio 2.0a") << c.name;
        EXPECT_EQ(started.size(), 0u) << c.name;
    }
}

void RecordCheck(HWND) {
    g_calls.push_back("check");
}

// The check, then the build, then the program of the project directory.
TEST_F(Compile, ExecuteChecksBuildsAndStartsTheProgram) {
    SavedProject();
    vs::Ws().Tools.Com = "C:\\vs\\vornbcc.exe";
    ExecVORN(frame, RecordCheck);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0], "check");
    EXPECT_EQ(g_calls[1].rfind("start C:\\vs\\vornbcc.exe apivorn ", 0), 0u);
    EXPECT_EQ(g_calls[2], "start \"" + Path("Apiplant") + "\"");
    EXPECT_EQ(started[1].directory, dir);
    EXPECT_FALSE(started[1].wait);

    g_calls.clear();
    Project().VORNName = "untitled.vrn";  // a failed build starts nothing
    ExecVORN(frame, RecordCheck);
    EXPECT_EQ(g_calls, std::vector<std::string>{"check"});
}

}  // namespace
