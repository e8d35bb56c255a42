// The compiler driver: its two tool runs answered in-process, and the real
// vornbcc.exe building a tiny program with the bcc32 and brc32 stand-ins.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/commandlines.h"
#include "driver/win32/toolrun.h"
#include "driver/win32/vornbcc.h"

namespace {

// Exercises the compiler driver in two ways. The in-process tests install a tool hook that answers
// each tool request, records what the driver had set up at that moment and leaves the result in
// the driver's window. The process tests write a tiny project, start the real program through
// DriverProcess, read its window by message and close it. Both kinds share kOutputFile, a fixed
// path, and the first also changes INCLUDE, so SetUp deletes the one and saves the other, and
// TearDown puts INCLUDE back.
std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void Spill(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // program started next can read the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string WindowText(HWND w) {
    // One extra place for the terminating null; the returned length leaves it out, so the resize
    // trims it again. For "CM" that is 3 places, then 2.
    std::string s(GetWindowTextLengthA(w) + 1, '\0');
    s.resize(GetWindowTextA(w, s.data(), int(s.size())));
    return s;
}

std::optional<std::string> Include() {
    char buf[1024];
    // A variable that is set but empty also returns 0. Only the error code tells it from an unset
    // one, and it must be cleared first because success need not reset it.
    SetLastError(0);
    DWORD n = GetEnvironmentVariableA("INCLUDE", buf, sizeof buf);
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string(buf, n);
}

void SetInclude(const std::optional<std::string>& v) {
    // A null value removes the variable, so an unset INCLUDE is restored as unset and not as
    // empty.
    SetEnvironmentVariableA("INCLUDE", v ? v->c_str() : nullptr);
}

// A Unix path of the build as Wine's Z: drive names it.
std::string ZPath(std::string p) {
    for (char& c : p)
        if (c == '/') c = '\\';
    // For example /build/bin becomes Z:\build\bin.
    return "Z:" + p;
}

void Write(HANDLE out, const std::string& text) {
    DWORD n;
    WriteFile(out, text.data(), DWORD(text.size()), &n, nullptr);
}

// What one tool request found when it arrived: the text then in the driver's window and the
// INCLUDE then in force, both of which change later.
struct Seen {
    std::string commandLine, directory, text;
    std::optional<std::string> include;
};

class Driver : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(tmp) + "vs_driver_" + info->name();
        // Clears what an interrupted earlier run may have left; the directory's name holds only
        // the test's name, so it is the same each time.
        std::filesystem::remove_all(dir);
        for (const char* sub : {"vorn", "proj", "work", "inc"})
            std::filesystem::create_directories(dir + "\\" + sub);
        // Some tests conclude from the file's absence that nothing ran, so an old one must not
        // remain.
        DeleteFileA(kOutputFile);
        savedInclude = Include();
    }
    void TearDown() override {
        // The hook refers to this fixture or to locals of a test, so it must go before they do.
        SetToolHook(nullptr);
        SetInclude(savedInclude);
        // Some tests destroy the window themselves and leave the handle in main, hence the
        // IsWindow check.
        if (main && IsWindow(main)) DestroyWindow(main);
        MSG msg;  // the quit message the window's end posts
        // A quit message left in the queue would end the message loop of whatever runs next on
        // this thread.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string Sub(const char* name) const { return dir + "\\" + name; }
    // The line the Compile command gives the driver, with tools from toolDir.
    std::string Line(const std::string& rules, const std::string& include,
                     const std::string& toolDir) const {
        // Nine arguments follow the program name. An empty include leaves two spaces side by side,
        // which the driver has to read as an empty argument and not skip.
        return "vornbcc apivorn apivorn.rc " + rules + " ddecom.cpp " + Sub("vorn") + " " +
               Sub("proj") + " " + include + " " + toolDir + " " + Sub("work");
    }
    // Runs the driver in this process, every tool answered by answer().
    void Compile(const std::string& line,
                 std::function<std::string(const ToolRequest&)> answer = nullptr) {
        // Takes answer by value, because the hook stays installed after this function has
        // returned.
        SetToolHook([this, answer](const ToolRequest& rq) {
            // Window text and INCLUDE are read inside the hook, while the driver waits for the
            // tool; afterwards the text has moved on and INCLUDE is back.
            seen.push_back({rq.commandLine, rq.directory, WindowText(DriverText()), Include()});
            if (answer) Write(rq.output, answer(rq));
            // Reports a tool that started, with no error code. Without an answer function nothing
            // is written, which stands for a tool that prints nothing.
            return ToolAnswer{true, 0};
        });
        main = CompileWithDriver(GetModuleHandleA(nullptr), line);
        ASSERT_NE(main, nullptr);
    }

    std::string dir;
    std::optional<std::string> savedInclude;
    HWND main = nullptr;
    std::vector<Seen> seen;
};

TEST_F(Driver, RunsTheCompilerThenTheResourceCompilerAndShowsTheOutputAfterEach) {
    SetInclude("C:\\old");
    std::string line = Line("plantR.cpp", "C:\\bc45\\include", "C:\\bc45\\bin");
    // One tool ends its line with \n and the other with \r\n, so the test can tell the window's
    // text, where both become \r\n, from the file, which keeps the bytes as written.
    Compile(line, [](const ToolRequest& rq) {
        return rq.commandLine.find("bcc32") != std::string::npos ? "bcc32 says\n"
                                                                 : "brc32 says\r\n";
    });
    vs::DriverPlan plan = vs::PlanDriver(line);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].commandLine, plan.compilerLine);
    EXPECT_EQ(seen[1].commandLine, plan.resourceLine);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.directory, Sub("proj"));
        EXPECT_EQ(s.include, "C:\\bc45\\include");
    }
    EXPECT_EQ(seen[0].text, "Compiling VornStudio Project...");
    // The second request already sees the first tool's output, so the window is refreshed between
    // the runs and not just at the end.
    EXPECT_EQ(seen[1].text, "bcc32 says\r\n");
    EXPECT_EQ(WindowText(DriverText()), "bcc32 says\r\nbrc32 says\r\n");
    EXPECT_EQ(Slurp(kOutputFile), "bcc32 says\nbrc32 says\r\n");
    EXPECT_EQ(Include(), "C:\\old");

    char cls[16];
    GetClassNameA(main, cls, sizeof cls);
    EXPECT_STREQ(cls, "CM");
    EXPECT_EQ(WindowText(main), "VornStudio compiler for Borland 4.5");
    EXPECT_EQ(GetParent(DriverText()), main);
}

// INCLUDE is only replaced when it was set; an empty compiler include
// directory empties it for the tools. A run that prints nothing empties the
// text window.
TEST_F(Driver, IncludeIsReplacedOnlyWhileTheToolsRunAndOnlyWhenItWasSet) {
    // Row by row: unset stays unset even though a directory is given; "C:\\old" gives way to an
    // empty argument; set but empty counts as set and is replaced.
    struct Case {
        std::optional<std::string> before;
        std::string includeArg;
        std::optional<std::string> during;
    } cases[] = {
        {std::nullopt, "C:\\inc", std::nullopt},
        {"C:\\old", "", ""},
        {"", "C:\\inc", "C:\\inc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.includeArg + " over " + c.before.value_or("(unset)"));
        seen.clear();
        SetInclude(c.before);
        Compile(Line("plantR.cpp", c.includeArg, "C:\\bc45\\bin"));
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].include, c.during);
        EXPECT_EQ(seen[1].include, c.during);
        // The first tool wrote nothing, so the "Compiling" text is already gone when the second
        // one starts.
        EXPECT_EQ(seen[1].text, "");
        EXPECT_EQ(Include(), c.before);
        // The next round overwrites main, so this window would otherwise be left behind; TearDown
        // sees only the last one.
        DestroyWindow(main);
    }
}

TEST_F(Driver, AToolThatDoesNotStartIsNamedInTheOutputAndTheNextOneStillRuns) {
    std::vector<std::string> asked;
    // Sets its own hook, as the one in Compile says that each tool started.
    SetToolHook([&](const ToolRequest& rq) {
        asked.push_back(rq.commandLine);
        return ToolAnswer{false, ERROR_FILE_NOT_FOUND};
    });
    main = CompileWithDriver(GetModuleHandleA(nullptr), Line("plantR.cpp", "C:\\i", "C:\\bin"));
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(asked.size(), 2u);
    std::string text = WindowText(DriverText());
    // Position 0 means the text begins with this message. The name is the tool's path without its
    // arguments, and the system's reason follows the colon.
    EXPECT_EQ(text.find("C:\\bin\\bcc32 could not be started: "), 0u) << text;
    EXPECT_NE(text.find("\r\nC:\\bin\\brc32 could not be started: "), std::string::npos) << text;
}

TEST_F(Driver, NothingRunsWithoutNineArgumentsOrWhenTheOutputFileCannotBeCreated) {
    std::string eight = Line("plantR.cpp", "C:\\i", "C:\\bin");
    // Cuts at the last space, which drops the work directory and leaves eight arguments.
    eight.resize(eight.rfind(' '));
    Compile(eight);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(WindowText(DriverText()), vs::PlanDriver(eight).refusal);
    // With too few arguments the driver refuses before it creates its output file.
    EXPECT_EQ(GetFileAttributesA(kOutputFile), INVALID_FILE_ATTRIBUTES);
    DestroyWindow(main);

    SetInclude("C:\\old");
    // A share mode of 0 keeps the file locked while the handle is open, so the driver's own
    // attempt to create it fails.
    HANDLE held = CreateFileA(kOutputFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Compile(Line("plantR.cpp", "C:\\i", "C:\\bin"));
    CloseHandle(held);
    EXPECT_TRUE(seen.empty());
    std::string text = WindowText(DriverText());
    EXPECT_EQ(text.find("c:\\cres.txt cannot be created: "), 0u) << text;
    EXPECT_TRUE(text.ends_with(". Nothing was compiled.")) << text;
    // Giving up early must not leave the compiler's include directory in the environment.
    EXPECT_EQ(Include(), "C:\\old");
}

// The driver's process and its window, until the test closes it.
class DriverProcess {
  public:
    explicit DriverProcess(const std::string& commandLine) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        // CreateProcessA takes a writable buffer for the command line, so it gets a copy. With no
        // program name given, the first word of that line is the program.
        std::string cmd = commandLine;
        started_ = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &si, &pi_);
    }
    ~DriverProcess() {
        if (!started_) return;
        // Ends a driver that is still up because a test stopped early, so that it does not outlive
        // the test and keep the output file.
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 9);
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    bool Started() const { return started_; }
    HWND Window() {
        // Looks up to 600 times with 100 ms between, about a minute, since the window appears some
        // time after the process starts. A window once found is kept and returned at once.
        for (int i = 0; i < 600 && !window_; ++i) {
            EnumWindows(
                [](HWND w, LPARAM lp) -> BOOL {
                    auto* self = reinterpret_cast<DriverProcess*>(lp);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(w, &pid);
                    char cls[8] = "";
                    GetClassNameA(w, cls, sizeof cls);
                    // Both must match: the class alone could belong to another running driver, and
                    // the process may own other top-level windows.
                    if (pid != self->pi_.dwProcessId || std::string(cls) != "CM") return TRUE;
                    self->window_ = w;
                    return FALSE;
                },
                LPARAM(this));
            if (!window_) Sleep(100);
        }
        return window_;
    }
    // Answered only once both tools have run and the message loop turns.
    std::string FinalText() {
        HWND edit = FindWindowExA(Window(), nullptr, "EDIT", nullptr);
        std::string buf(1 << 20, '\0');
        DWORD_PTR n = 0;
        // The wait is up to 240 seconds because the driver does not turn to messages while its
        // tools run. That delay is what makes the answer the final text.
        if (!SendMessageTimeoutA(edit, WM_GETTEXT, buf.size(), LPARAM(buf.data()), SMTO_NORMAL,
                                 240000, &n))
            return "(no answer)";
        buf.resize(n);
        return buf;
    }
    DWORD Close() {
        PostMessageA(Window(), WM_CLOSE, 0, 0);
        // Waits for the process to end, not just for the window to go, so the output file is
        // complete when the test reads it. A driver that does not end within 60 seconds gives
        // DWORD(-1).
        if (WaitForSingleObject(pi_.hProcess, 60000) != WAIT_OBJECT_0) return DWORD(-1);
        DWORD rc = DWORD(-1);
        GetExitCodeProcess(pi_.hProcess, &rc);
        return rc;
    }

  private:
    bool started_ = false;
    PROCESS_INFORMATION pi_{};
    HWND window_ = nullptr;
};

DWORD RunAndWait(const std::string& program) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = program;
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return DWORD(-1);
    // This value stands for a failed start, a timeout or a missing exit code, so it cannot be
    // mistaken for the 7 or 8 of the tiny program.
    DWORD rc = DWORD(-1);
    if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &rc);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return rc;
}

// A runtime of the smallest kind: the program ends with 7 when the menu
// of its resource script was bound into it.
void WriteTinyProject(const std::string& vorn, const std::string& proj, const std::string& inc) {
    // Returns 7 only if the menu loads and Vars() equals VS_TINY, 42 on both sides, otherwise 8.
    // One exit code thus covers the resource step, the linking of vars.cpp and the finding of
    // consts.h in the project directory.
    Spill(vorn + "\\apivorn.cpp",
          "#include <windows.h>\n#include \"shell.h\"\n#include \"VornApi.h\"\n#include "
          "\"consts.h\"\nint Vars();\nint WINAPI WinMain(HINSTANCE i, HINSTANCE, LPSTR, int) {\n"
          "    HMENU m = LoadMenuA(i, \"VORNMENU\");\n    return m && Vars() == VS_TINY ? 7 : "
          "8;\n}\n");
    Spill(vorn + "\\vars.cpp", "int Vars() { return 42; }\n");
    // Each stub defines a function named after its file, so the units link together without
    // clashing.
    for (const char* name : {"dfactres", "inf_eng", "system", "datafact", "numeric", "utils"})
        Spill(vorn + "\\" + name + ".cpp", std::string("int ") + name + "_unit() { return 0; }\n");
    Spill(vorn + "\\shell.h", "#pragma once\n");
    Spill(vorn + "\\VornApi.h", "#pragma once\n");
    Spill(vorn + "\\apivorn.rc",
          "#include \"menuids.h\"\nVORNMENU MENU\nBEGIN\n"
          "  MENUITEM \"&Run\", ID_RUN\nEND\n");
    // Kept apart from the script that includes it, in the compiler's include directory, so the
    // resource step succeeds only if that directory reaches the tool.
    Spill(inc + "\\menuids.h", "#define ID_RUN 101\n");
    Spill(proj + "\\consts.h", "#pragma once\n#define VS_TINY 42\n");
    Spill(proj + "\\tinyR.cpp", "int tinyR_unit() { return 0; }\n");
    Spill(proj + "\\ddecom.cpp", "int ddecom_unit() { return 0; }\n");
}

TEST_F(Driver, VornbccBuildsATinyProgramWithTheStandIns) {
    WriteTinyProject(Sub("vorn"), Sub("proj"), Sub("inc"));
    // substr(8) drops "vornbcc ", seven letters and a space, so that the real program's path takes
    // the place of the name.
    DriverProcess driver(ZPath(VORNBCC_EXE) + " " +
                         Line("tinyR.cpp", Sub("inc"), ZPath(VS_STANDIN_DIR)).substr(8));
    ASSERT_TRUE(driver.Started());
    ASSERT_NE(driver.Window(), nullptr);
    std::string text = driver.FinalText();
    EXPECT_EQ(driver.Close(), 0u);

    std::string out = Slurp(kOutputFile);
    // Window and file must tell the same story; EditText turns the file's line ends into those the
    // edit control shows.
    EXPECT_EQ(text, vs::EditText(out));
    EXPECT_NE(out.find("bcc32: "), std::string::npos) << out;
    EXPECT_NE(out.find("apitiny.exe linked"), std::string::npos) << out;
    EXPECT_NE(out.find("brc32: resources bound into apitiny.exe"), std::string::npos) << out;
    // Binding changes the finished program, so it has to come after the link. Both texts were
    // found above, which makes the positions comparable.
    EXPECT_LT(out.find("linked"), out.find("brc32"));
    EXPECT_EQ(RunAndWait(Sub("proj") + "\\apitiny.exe"), 7u) << out;
}

// The compiler's errors reach the window, and the resource compiler still
// runs and says why it has nothing to bind into.
TEST_F(Driver, VornbccShowsTheCompilersErrorsAndStillRunsTheResourceCompiler) {
    WriteTinyProject(Sub("vorn"), Sub("proj"), Sub("inc"));
    // Replaces the working rules unit with one that uses an undeclared name, so the failure comes
    // from compiling and not from a file that cannot be found.
    Spill(Sub("proj") + "\\tinyR.cpp", "int tinyR_unit() { return missing_name; }\n");
    DriverProcess driver(ZPath(VORNBCC_EXE) + " " +
                         Line("tinyR.cpp", Sub("inc"), ZPath(VS_STANDIN_DIR)).substr(8));
    ASSERT_TRUE(driver.Started());
    std::string text = driver.FinalText();
    // The driver's own exit code is 0 even when the build failed, so the outcome has to be read
    // from the text or from the program's presence.
    EXPECT_EQ(driver.Close(), 0u);
    EXPECT_NE(text.find("missing_name"), std::string::npos) << text;
    EXPECT_NE(text.find("bcc32: compilation failed"), std::string::npos) << text;
    EXPECT_NE(text.find("resources not bound"), std::string::npos) << text;
    EXPECT_EQ(GetFileAttributesA((Sub("proj") + "\\apitiny.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
