// Compile, Execute and Test Cases on a saved project: the sources on disk,
// the messages and the programs started, answered through the process seam.
#include <windows.h>

#include <fstream>

#include "codegen/win32/build_commands.h"
#include "shell/win32/app.h"
#include "knowledge/ddefile.h"
#include "knowledge_fixture.h"
#include "shell/win32/process.h"
#include "shell/win32/resource.h"
#include "shell/workspace.h"

namespace {

// A plain global rather than a fixture member because RecordCheck is a free function with no
// access to the fixture. It and the process hook both append here, so their relative order can be
// compared. SetUp clears it because it outlives each test.
std::vector<std::string> g_calls;  // the order of Execute's steps

// Each test runs the real commands, while the hook installed in SetUp stands in for starting
// processes. A test sets up a project with SavedProject, may set a utility and an answer, runs a
// command, and then looks at the boxes shown, the requests in started and the files on disk.
class Compile : public KnowledgeBench {
  protected:
    void SetUp() override {
        KnowledgeBench::SetUp();
        g_calls.clear();
        // The request is recorded before it is answered, so a start that the answer makes fail
        // still counts in started and g_calls.
        SetProcessHook([this](const ProcessRequest& rq) {
            started.push_back(rq);
            g_calls.push_back("start " + rq.commandLine);
            // Without an answer every start succeeds at once with exit status 0. The values are:
            // whether it started, its exit status, and the system error if it did not start.
            return answer ? answer(rq) : ProcessAnswer{true, 0, 0};
        });
    }
    // A compiler utility that exists.
    std::string Utility() {
        // The content only has to make the file exist, since the hook answers in place of a real
        // start. Every call rewrites the file and returns the same path, so tests can also call
        // this inside an expectation.
        WriteFile("vornbcc.exe", "MZ");
        return Path("vornbcc.exe");
    }
    // What a test wants the started processes to do, including writing files as a build would. It
    // may capture the test's locals by reference, as the fixture object is made anew for each
    // test.
    std::function<ProcessAnswer(const ProcessRequest&)> answer;
    // A saved project with a main file, a DDE file and no results, no systems; the
    // runtime's templates in "vorn".
    vs::VSPROJECT& SavedProject() {
        // The result is ignored on purpose of reuse: tests that loop over cases call this again in
        // the same directory, where the folder already exists.
        CreateDirectoryA(Path("vorn").c_str(), nullptr);
        const char* names[] = {"ddecom1.dat", "ddecom2.dat", "ddecom3.dat", "ddecom4.dat",
                               "consts1.dat", "consts2.dat", "consts3.dat"};
        for (const char* n : names)
            WriteFile(std::string("vorn\\") + n, "// " + std::string(n) + "\r\n~");
        WriteFile("main.cpp", "put_box(\"hello\");\r\n");
        // Encoded by the program's own encoder, so the test does not depend on a hand-written copy
        // of the file format.
        WriteFile("io.dde", AsText(vs::EncodeDde({"Plant", {{"T", "double"}}})));
        vs::VSPROJECT& pro = OpenProject();
        pro.MainName = Path("main.cpp");
        pro.DDEName = Path("io.dde");
        WriteFile("plant.aux", "");
        pro.ResAux = Path("plant.aux");
        // This replaces all tool settings and leaves the utility empty, so a test must set
        // Tools.Com after calling SavedProject, not before.
        vs::Ws().Tools = {Path("vorn"), "", "C:\\bc45\\include", "C:\\bc45\\bin", {}};
        return pro;
    }
    std::vector<ProcessRequest> started;
};

// Paths relative to the project directory; the last one lands in the runtime's folder, not beside
// the project.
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
    vs::Ws().Tools.Com = Utility();
    // Called directly rather than through the menu, so the return value can be checked: 0 is
    // success, while a refused build gives -1.
    ASSERT_EQ(CompileVORN(frame), 0);
    ASSERT_EQ(started.size(), 1u);
    // The nine arguments are the four names, the runtime folder, the project directory, the
    // include and bin folders, and the work path. Their order matters, as the command line carries
    // them by position only.
    EXPECT_EQ(started[0].commandLine, Utility() + " apivorn apivorn.rc plantR.cpp ddecom.cpp " +
                                          Path("vorn") + " " + dir +
                                          " C:\\bc45\\include C:\\bc45\\bin " + vs::Ws().WorkPath);
    EXPECT_FALSE(started[0].wait);
    // Its window goes over the lower part of the frame, clear of the menu bar.
    RECT f, client;
    GetWindowRect(frame, &f);
    GetClientRect(frame, &client);
    // The client area begins below the menu bar, so its origin in screen coordinates is the line
    // that the utility's window must stay under.
    POINT top{0, 0};
    ClientToScreen(frame, &top);
    const RECT& r = started[0].place;
    EXPECT_GT(r.top, top.y);
    EXPECT_GT(r.right, r.left);
    EXPECT_LE(r.bottom, f.bottom);
}

// The menu command follows a failure with its own box; nothing is started.
TEST_F(Compile, FailuresAreSaidAndTheMenuCommandAddsItsBox) {
    struct Case {
        const char* name;
        // Breaks one thing in a project that would otherwise compile.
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
        {"utility that does not exist",
         [this](vs::VSPROJECT&) { vs::Ws().Tools.Com = Path("nowhere.exe"); },
         {"The compiler utility " + Path("nowhere.exe") +
              " does not exist: nothing was compiled. Choose the utility in Compile > Tools.",
          "Error de Compilacio"}},
    };
    // SavedProject runs before each spoil and resets the tools, so the utility path set by one
    // case does not leak into the next.
    for (const Case& c : cases) {
        shown.clear();
        started.clear();
        c.spoil(SavedProject());
        Command(IDM_COMPILE);
        std::vector<std::string> said = Texts();
        // Only the failure texts are compared; whether a case gets far enough to say "Zero" first
        // is left open.
        said.erase(std::remove(said.begin(), said.end(), "Zero"), said.end());
        EXPECT_EQ(said, c.said) << c.name;
        EXPECT_EQ(shown.back().caption, "VornStudio 2.0a") << c.name;
        EXPECT_EQ(started.size(), 0u) << c.name;
    }

    // A utility that exists but does not start: named, with the reason.
    shown.clear();
    SavedProject();
    vs::Ws().Tools.Com = Utility();
    answer = [](const ProcessRequest&) { return ProcessAnswer{false, 0, ERROR_BAD_EXE_FORMAT}; };
    Command(IDM_COMPILE);
    // In order: "Zero", the reason the utility did not start, and the menu command's own box.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(
        shown[1].text.rfind("The compiler utility " + Utility() + " could not be started: ", 0), 0u)
        << shown[1].text;
    // System error texts usually end with a period, so a sentence that adds its own would show
    // two.
    EXPECT_EQ(shown[1].text.find(".."), std::string::npos) << shown[1].text;
    EXPECT_EQ(shown[2].text, "Error de Compilacio");
}

// Handed to ExecVORN as the check to run, so that its place before the build shows up in g_calls.
void RecordCheck(HWND) {
    g_calls.push_back("check");
}

// The check, then the build, waited for (the frame's caption says so, and
// another build is refused meanwhile), then the program the build made.
TEST_F(Compile, ExecuteChecksWaitsForTheBuildAndStartsTheProgramItMade) {
    SavedProject();
    vs::Ws().Tools.Com = Utility();
    char before[256] = "";
    GetWindowTextA(frame, before, sizeof before);
    std::string during;
    // Serves both starts of Execute. A command line beginning with the utility's path is the
    // build; anything else is the program, which simply succeeds.
    answer = [&](const ProcessRequest& rq) {
        if (rq.commandLine.rfind(Utility(), 0) != 0) return ProcessAnswer{true, 0, 0};
        char buf[256] = "";
        GetWindowTextA(frame, buf, sizeof buf);
        during = buf;
        // This runs inside the build's start, so the build still counts as running. The nested
        // call must return -1 and say so, without reaching the hook again.
        EXPECT_EQ(CompileVORN(frame), -1);
        WriteFile("Apiplant.exe", "MZ new");
        return ProcessAnswer{true, 0, 0};
    };
    ExecVORN(frame, RecordCheck);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0], "check");
    EXPECT_EQ(g_calls[1].rfind("start " + Utility() + " apivorn ", 0), 0u);
    EXPECT_TRUE(started[0].wait);
    EXPECT_EQ(during, std::string(before) + " - Building Apiplant...");
    // "Zero" comes from the outer build before it starts the utility; the second text comes from
    // the nested call made while it runs.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Zero", "A build is running: wait for its end."}));
    EXPECT_EQ(g_calls[2], "start \"" + Path("Apiplant") + "\"");
    EXPECT_EQ(started[1].directory, dir);
    EXPECT_FALSE(started[1].wait);
    char after[256] = "";
    GetWindowTextA(frame, after, sizeof after);
    EXPECT_STREQ(after, before);

    g_calls.clear();
    // The check still runs, because it comes before the build that then refuses the unsaved
    // project.
    Project().VORNName = "untitled.vrn";  // a failed build starts nothing
    ExecVORN(frame, RecordCheck);
    EXPECT_EQ(g_calls, std::vector<std::string>{"check"});
}

// Execute runs no program but the one its build made, and says why.
TEST_F(Compile, ExecuteSaysWhyItRunsNoProgram) {
    const std::string program = "Apiplant";
    // One way for Execute to end. The flags build and makes are independent: in "build failed" the
    // utility writes a new program yet ends with status 1, and the program must still not run.
    struct Case {
        const char* name;
        bool utility;
        ProcessAnswer build;  // the utility's end
        bool makes;           // it writes the program
        ProcessAnswer run;    // the program's start
        std::string said;     // prefix; empty: the program starts
    } cases[] = {
        {"no utility set",
         false,
         {},
         false,
         {},
         "No compiler utility is set in Compile > Tools, "
         "so nothing was built: "},
        {"build failed",
         true,
         {true, 1, 0},
         true,
         {},
         "The build failed (the compiler utility ended with status 1; its window shows why). "},
        {"utility does not start",
         true,
         {false, 0, ERROR_BAD_EXE_FORMAT},
         false,
         {},
         "The compiler utility "},
        {"program not made", true, {true, 0, 0}, false, {}, "The build did not make "},
        {"program does not start", true, {true, 0, 0}, true, {false, 0, ERROR_BAD_EXE_FORMAT}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        started.clear();
        SavedProject();
        // A program from an earlier build, older than this one.
        WriteFile("Apiplant.exe", "MZ old");
        HANDLE h = CreateFileA(Path("Apiplant.exe").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // The low part comes first, so the second value sets the time, years in the past. Without
        // it the old program could look as fresh as one just built, and "program not made" would
        // not tell the two apart.
        const FILETIME old{0, 0x01D00000};
        SetFileTime(h, nullptr, nullptr, &old);
        CloseHandle(h);
        vs::Ws().Tools.Com = c.utility ? Utility() : "";
        answer = [&](const ProcessRequest& rq) {
            // Execute waits for the build but not for the program, so wait is enough to tell the
            // two requests apart here.
            if (!rq.wait) return c.run;
            if (c.makes) WriteFile("Apiplant.exe", "MZ new");
            return c.build;
        };
        ExecVORN(frame, RecordCheck);
        std::vector<std::string> said = Texts();
        said.erase(std::remove(said.begin(), said.end(), "Zero"), said.end());
        // Besides "Zero", Execute gives exactly one message, with no second box like the one the
        // Compile menu command adds.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(shown.back().caption, "Execute VORN");
        const std::string& text = said[0];
        EXPECT_EQ(text.find(".."), std::string::npos) << text;
        if (c.said.empty()) {  // started, and its failure said
            ASSERT_EQ(started.size(), 2u);
            EXPECT_EQ(text.rfind(Path(program) + " could not be started: ", 0), 0u) << text;
            continue;
        }
        EXPECT_EQ(text.rfind(c.said, 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(" " + Path(program) + " was not run.")) << text;
        // A utility that fails to start still counts as one, since the hook records the request
        // first. A count of 2 would mean the program was run after all.
        EXPECT_EQ(started.size(), c.utility ? 1u : 0u);
    }
}

// The API returns 0 for a variable that is not set, and the needed size when the buffer is too
// small. Both give "(none)", as does a variable set to an empty value.
std::string Variable(const char* name) {
    char buf[1024];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return n && n < sizeof buf ? std::string(buf, n) : "(none)";
}

// Test Cases reads the cases before it builds; each case's program gets
// its groups and its number of runs in the environment, runs behind the
// workbench and within its time, and what it reported (or why nothing) is
// listed, the failures first. The environment is as it was afterwards.
TEST_F(Compile, TestCasesRunsEachCaseByTheProgramAndListsTheOutcome) {
    SavedProject();
    vs::Ws().Tools.Com = Utility();
    Command(IDM_TESTCASES);
    // A single box, without "Zero", shows that the command stopped before it got to the build.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, Path("plant_cases.json") +
                                 ": no cases file here (write one, or record a case with vorn "
                                 "test --record NAME)");
    EXPECT_EQ(shown[0].caption, "Test Cases");
    // The line break puts the faulty run on the second line of the file, which is where the ":2:"
    // in the message comes from.
    WriteFile("plant_cases.json", "{\"cases\": [\n {\"name\": \"a\", \"runs\": [[\"T\"]]}]}");
    shown.clear();
    Command(IDM_TESTCASES);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, Path("plant_cases.json") + ":2: \"runs\": \"T\" is not NAME=VALUE");
    EXPECT_TRUE(started.empty());

    WriteFile("plant_cases.json", R"({"cases": [
  {"name": "says hello", "runs": [["T=1"]], "expect": {"lines": ["hello"]}},
  {"name": "two runs", "runs": [["T=1"], ["T=2"]], "expect": {"lines": ["bye"]}},
  {"name": "loops", "runs": [["T=3"]]},
  {"name": "silent", "runs": [["T=4"]]}
]})");
    char before[256] = "";
    GetWindowTextA(frame, before, sizeof before);
    struct Seen {
        std::string input, quit, report, caption;
    };
    std::vector<Seen> seen;
    answer = [&](const ProcessRequest& rq) {
        // The requests for the cases are waited for as well, so the build is recognized by its
        // path and not by wait.
        if (rq.commandLine.rfind(Utility(), 0) == 0) {
            WriteFile("Apiplant.exe", "MZ new");
            return ProcessAnswer{true, 0, 0};
        }
        EXPECT_TRUE(rq.wait);
        EXPECT_EQ(rq.show, SW_SHOWMINNOACTIVE);
        EXPECT_EQ(rq.timeoutMs, 60000u);
        EXPECT_EQ(rq.directory, dir);
        char caption[256] = "";
        GetWindowTextA(frame, caption, sizeof caption);
        // Taken while the program is supposedly running, because the variables and the input file
        // are gone once the command returns.
        seen.push_back({ReadFile(Variable("VORN_INPUT")), Variable("VORN_QUIT"),
                        Variable("VORN_REPORT"), caption});
        const int n = int(seen.size());
        // The third start is the case "loops". The last value marks it as out of time, which the
        // listing reports as not ending within 60 s.
        if (n == 3) return ProcessAnswer{true, 1, 0, false, true};
        // Only the first two cases write a report, and n happens to equal their number of runs.
        // Both report the line "hello": the first expects it and passes, the second expects "bye"
        // and fails. The fourth ends normally but leaves no report.
        if (n <= 2)
            std::ofstream(Variable("VORN_REPORT"))
                << "{\"runs\": " << n << ", \"lines\": [\"hello\"], \"results\": [], "
                << "\"facts\": [], \"ran\": []}";
        return ProcessAnswer{true, 0, 0};
    };
    shown.clear();
    Command(IDM_TESTCASES);
    // One "Zero" for four cases: the project is built once, and then the same program is started
    // for each case.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Zero"});
    ASSERT_EQ(seen.size(), 4u);
    // Each run is its NAME=VALUE lines followed by a blank line, so two runs of one line each give
    // "T=1\n\nT=2\n\n".
    EXPECT_EQ(seen[0].input, "T=1\n\n");
    EXPECT_EQ(seen[0].quit, "1");
    EXPECT_EQ(seen[1].input, "T=1\n\nT=2\n\n");
    EXPECT_EQ(seen[1].quit, "2");
    EXPECT_EQ(seen[0].caption, std::string(before) + " - Running the cases of plant...");
    // started[0] is the build, so the first case is at index 1.
    EXPECT_EQ(started[1].commandLine, "\"" + Path("Apiplant") + "\"");
    for (const char* v : {"VORN_INPUT", "VORN_QUIT", "VORN_REPORT"})
        EXPECT_EQ(Variable(v), "(none)");
    // The files of the runs went with their directory.
    const std::string scratch = seen[0].report.substr(0, seen[0].report.rfind('\\'));
    EXPECT_EQ(GetFileAttributesA(scratch.c_str()), INVALID_FILE_ATTRIBUTES) << scratch;
    char after[256] = "";
    GetWindowTextA(frame, after, sizeof after);
    EXPECT_STREQ(after, before);
    const std::string cases = Path("plant_cases.json");
    ASSERT_NE(hTests, nullptr);
    EXPECT_EQ(ListWindowLines(hTests),
              (std::vector<std::string>{
                  cases + ":3: case two runs: failed: line \"bye\": expected, not written",
                  cases + ":4: case loops: failed: the program did not end within 60 s",
                  cases + ":5: case silent: failed: the program wrote no report (is its runtime "
                          "older than this workbench?)",
                  cases + ":2: case says hello: passed",
                  "4 cases: 1 passed, 3 failed; coverage: 0 of 0 rule parts ran, 0 of 0 results "
                  "concluded",
              }));
    // Another run makes the window anew.
    HWND first = hTests;
    // The answer picks its behavior from the size of seen, so it must count from one again for the
    // second round.
    seen.clear();
    Command(IDM_TESTCASES);
    EXPECT_NE(hTests, first);
    EXPECT_FALSE(IsWindow(first));
    // Four cases and the summary again, so the results replace the earlier ones and are not added
    // to them.
    EXPECT_EQ(ListWindowLines(hTests).size(), 5u);
}

}  // namespace
