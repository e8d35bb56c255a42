// The compiler driver: its two tool runs answered in-process, and the real
// vornbcc.exe building a tiny program with the bcc32 and brc32 stand-ins.
#include <windows.h>
#include <tlhelp32.h>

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

// Binary mode keeps "\r\n" and "\n" apart, which the tests on the output file depend on. A file
// that does not exist reads as "".
std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The stream is a temporary and closes at the end of the statement, so the bytes are on disk
// before the next line runs. An existing file is replaced.
void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One character more than the length, because GetWindowTextA also writes a closing zero. The
// string is then cut to the number of characters copied.
std::string WindowText(HWND w) {
    std::string s(GetWindowTextLengthA(w) + 1, '\0');
    s.resize(GetWindowTextA(w, s.data(), int(s.size())));
    return s;
}

// An empty variable and an unset one both give length 0; the last error tells them apart. It is
// cleared first so that an older error cannot be taken for this call's.
std::optional<std::string> Include() {
    char buf[1024];
    SetLastError(0);
    DWORD n = GetEnvironmentVariableA("INCLUDE", buf, sizeof buf);
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string(buf, n);
}

// A null value removes the variable, while "" sets it to empty. What Include() returned can
// therefore be put back exactly.
void SetInclude(const std::optional<std::string>& v) {
    SetEnvironmentVariableA("INCLUDE", v ? v->c_str() : nullptr);
}

// A Unix path of the build as Wine's Z: drive names it.
std::string ZPath(std::string p) {
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

void Write(HANDLE out, const std::string& text) {
    DWORD n;
    WriteFile(out, text.data(), DWORD(text.size()), &n, nullptr);
}

// What one tool run met at the moment it was started: its command line and directory, the text
// then in the driver's window, and INCLUDE.
struct Seen {
    std::string commandLine, directory, text;
    std::optional<std::string> include;
};

class Driver : public ::testing::Test {
  protected:
    // Gives each test a directory of its own name and removes what an interrupted run may have
    // left there. The output file goes too, so that finding none later means the driver made none.
    void SetUp() override {
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(tmp) + "vs_driver_" + info->name();
        std::filesystem::remove_all(dir);
        for (const char* sub : {"vorn", "proj", "work", "inc"})
            std::filesystem::create_directories(dir + "\\" + sub);
        DeleteFileA(kOutputFile);
        savedInclude = Include();
    }
    void TearDown() override {
        // The hook holds references into the test that is ending, so it must go before the next
        // test starts.
        SetToolHook(nullptr);
        SetInclude(savedInclude);
        if (main && IsWindow(main)) DestroyWindow(main);
        // Left in the queue, it would end the message loop of a later test.
        MSG msg;  // the quit message the window's end posts
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        // With an error code the removal does not throw when a file is still held open.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string Sub(const char* name) const { return dir + "\\" + name; }
    // The line the Compile command gives the driver, with tools from toolDir.
    std::string Line(const std::string& rules, const std::string& include,
                     const std::string& toolDir) const {
        // Gives nine arguments after the program's name, separated by spaces, so a path with a
        // space counts as two. An empty include leaves two spaces in a row, which the driver reads
        // as an empty argument.
        return "vornbcc apivorn apivorn.rc " + rules + " ddecom.cpp " + Sub("vorn") + " " +
               Sub("proj") + " " + include + " " + toolDir + " " + Sub("work");
    }
    // Runs the driver in this process, every tool answered by answer().
    void Compile(const std::string& line,
                 std::function<std::string(const ToolRequest&)> answer = nullptr) {
        // The answer is captured by value, because the hook stays set after Compile has returned.
        // The state is recorded before the answer is written, so the text seen is the one on show
        // when the tool starts.
        SetToolHook([this, answer](const ToolRequest& rq) {
            seen.push_back({rq.commandLine, rq.directory, WindowText(DriverText()), Include()});
            if (answer) Write(rq.output, answer(rq));
            return ToolAnswer{true, 0};
        });
        main = CompileWithDriver(GetModuleHandleA(nullptr), line);
        // The tools have run by now, so a test can look at seen and at the window straight after
        // Compile.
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
    // One tool ends its line with "\n" and the other with "\r\n". The window must show both as
    // "\r\n", while the output file keeps the bytes as they came.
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
    // The first tool starts under the announcement. The second already finds the first one's
    // output in its place.
    EXPECT_EQ(seen[0].text, "Compiling VornStudio Project...");
    EXPECT_EQ(seen[1].text, "bcc32 says\r\n");
    // The program's name comes from the rules file: plantR.cpp gives apiplant.exe.
    const std::string last = "Build finished: " + Sub("proj") + "\\apiplant.exe.\r\n";
    EXPECT_EQ(WindowText(DriverText()), "bcc32 says\r\nbrc32 says\r\n" + last);
    EXPECT_EQ(Slurp(kOutputFile), "bcc32 says\nbrc32 says\r\n" + last);
    // The old value is back once the tools are done, so the change does not outlast the build.
    EXPECT_EQ(Include(), "C:\\old");
    EXPECT_FALSE(DriverFailed());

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
    // INCLUDE before the run, the include argument of the command line, and the INCLUDE the tools
    // should find. Unset stays unset even with an argument; set to "" counts as set and is
    // replaced.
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
        // Compile adds to the list, so the runs of the case before have to go first.
        seen.clear();
        SetInclude(c.before);
        Compile(Line("plantR.cpp", c.includeArg, "C:\\bc45\\bin"));
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].include, c.during);
        EXPECT_EQ(seen[1].include, c.during);
        EXPECT_EQ(seen[1].text, "");
        EXPECT_EQ(Include(), c.before);
        // Each case makes a new window and overwrites main, so TearDown would destroy just the
        // last one.
        DestroyWindow(main);
    }
}

// A failed step stops the build: the next tool does not run, the program is
// left as it was (bytes and time; none when there was none), and the last
// line says so. The driver then ends with a failure.
TEST_F(Driver, AFailedStepStopsTheBuildAndLeavesTheProgramAsItWas) {
    const std::string exe = Sub("proj") + "\\apiplant.exe";
    const std::string stopped = "brc32 was not run. " + exe + " was not changed.\r\n";
    struct Case {
        const char* name;
        bool before;                    // a program from an earlier build
        // The members are whether the tool started, the system error if it did not, and its exit
        // status. {true, 0, 1} is a tool that ran and ended with 1.
        ToolAnswer compiler, resource;  // each tool writes "new" into the program
        size_t runs;
        std::string last;
    } cases[] = {
        {"compiler fails",
         true,
         {true, 0, 1},
         {true, 0, 0},
         1,
         "Build failed: bcc32 ended with status 1, " + stopped},
        {"compiler does not start",
         true,
         {false, ERROR_FILE_NOT_FOUND},
         {true, 0, 0},
         1,
         "Build failed: C:\\bin\\bcc32 could not be started, " + stopped},
        {"resource compiler fails",
         true,
         {true, 0, 0},
         {true, 0, 2},
         2,
         "Build failed: brc32 ended with status 2. " + exe + " was not changed.\r\n"},
        {"first build, resource compiler fails",
         false,
         {true, 0, 0},
         {true, 0, 2},
         2,
         "Build failed: brc32 ended with status 2. " + exe + " was not changed.\r\n"},
    };
    // A fixed time, far from that of the test run, so that a program written anew with the same
    // bytes would still be noticed.
    const FILETIME old{0x12345678, 0x01D00000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(exe.c_str());
        if (c.before) {
            Spill(exe, "old program");
            HANDLE h = CreateFileA(exe.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &old));
            // The handle shares the file with nobody, so it must be closed before the driver gets
            // to work on the program.
            CloseHandle(h);
        }
        size_t runs = 0;
        // Every tool spoils the program, even one that then reports a failure. An unchanged
        // program at the end therefore means the driver put the old one back.
        SetToolHook([&](const ToolRequest& rq) {
            Spill(exe, "new");
            return ++runs == 1 ? c.compiler : c.resource;
        });
        main = CompileWithDriver(GetModuleHandleA(nullptr), Line("plantR.cpp", "C:\\i", "C:\\bin"));
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(runs, c.runs);
        EXPECT_TRUE(DriverFailed());
        std::string text = WindowText(DriverText());
        EXPECT_TRUE(text.ends_with(c.last)) << text;
        // Messages are put together from sentences; a doubled full stop would show a bad join.
        EXPECT_EQ(text.find(".."), std::string::npos) << text;
        if (c.before) {
            EXPECT_EQ(Slurp(exe), "old program");
            WIN32_FILE_ATTRIBUTE_DATA d{};
            ASSERT_TRUE(GetFileAttributesExA(exe.c_str(), GetFileExInfoStandard, &d));
            EXPECT_EQ(CompareFileTime(&d.ftLastWriteTime, &old), 0);
        } else {
            // With no earlier program there is nothing to put back, so what the failed build wrote
            // has to be removed.
            EXPECT_EQ(GetFileAttributesA(exe.c_str()), INVALID_FILE_ATTRIBUTES);
        }
        // The copy kept during the build must not stay behind beside the program.
        EXPECT_EQ(GetFileAttributesA((exe + ".vs~kept").c_str()), INVALID_FILE_ATTRIBUTES);
        DestroyWindow(main);
    }
}

// The compiler's first error is selected and in view, whatever follows it;
// without an error the end is in view. g++'s UTF-8 quotes are shown in the
// window's code page, not as three bytes each.
TEST_F(Driver, TheFirstErrorIsSelectedAndUtf8QuotesAreShownAsQuotes) {
    // 200 harmless lines stand before the error and again after it, so it is in view neither at
    // the top nor at the end.
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "Z:/p/plantR.cpp: In function \xE2\x80\x98int f" + std::to_string(i) +
                 "()\xE2\x80\x99:\n";
    const std::string error =
        "Z:/p/plantR.cpp:210:5: error: \xE2\x80\x98x\xE2\x80\x99 was not declared";
    Compile(Line("plantR.cpp", "C:\\i", "C:\\bin"), [&](const ToolRequest& rq) {
        return rq.commandLine.find("bcc32") != std::string::npos ? lines + error + "\n" + lines
                                                                 : std::string();
    });
    std::string text = WindowText(DriverText());
    EXPECT_EQ(text.find("\xE2\x80"), std::string::npos);
    // The bytes 0x91 and 0x92 are the curly quotes in code page 1252; in another code page they
    // may be something else.
    if (GetACP() == 1252) {
        EXPECT_NE(text.find("\x91x\x92 was not declared"), std::string::npos);
    }
    // The positions are fetched through pointers, because the return value of EM_GETSEL has just
    // 16 bits for each.
    DWORD first = 0, last = 0;
    SendMessageA(DriverText(), EM_GETSEL, WPARAM(&first), LPARAM(&last));
    ASSERT_LT(first, last);
    std::string selected = text.substr(first, last - first);
    EXPECT_TRUE(selected.starts_with("Z:/p/plantR.cpp:210:5: error: ")) << selected;
    EXPECT_TRUE(selected.ends_with(" was not declared")) << selected;
    EXPECT_GT(SendMessageA(DriverText(), EM_GETFIRSTVISIBLELINE, 0, 0), 150);
    DestroyWindow(main);

    Compile(Line("plantR.cpp", "C:\\i", "C:\\bin"), [&](const ToolRequest&) { return lines; });
    text = WindowText(DriverText());
    SendMessageA(DriverText(), EM_GETSEL, WPARAM(&first), LPARAM(&last));
    // Without an error the selection starts behind the last character, so the end of the text is
    // in view.
    EXPECT_EQ(first, text.size());
    EXPECT_GT(SendMessageA(DriverText(), EM_GETFIRSTVISIBLELINE, 0, 0), 100);
}

TEST_F(Driver, NothingRunsWithoutNineArgumentsOrWhenTheOutputFileCannotBeCreated) {
    std::string eight = Line("plantR.cpp", "C:\\i", "C:\\bin");
    // Cuts the last argument off and leaves eight. The other line has ten, because the space in
    // "C:\my inc" splits the include directory.
    eight.resize(eight.rfind(' '));
    for (const std::string& line : {eight, Line("plantR.cpp", "C:\\my inc", "C:\\bin")}) {
        SCOPED_TRACE(line);
        Compile(line);
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(WindowText(DriverText()), vs::PlanDriver(line).refusal);
        EXPECT_TRUE(DriverFailed());
        // A refused command line must not even create the output file. SetUp deleted it, so it can
        // only come from this run.
        EXPECT_EQ(GetFileAttributesA(kOutputFile), INVALID_FILE_ATTRIBUTES);
        DestroyWindow(main);
    }

    SetInclude("C:\\old");
    // Opened without sharing, so the driver cannot create the file while this handle lives.
    HANDLE held = CreateFileA(kOutputFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Compile(Line("plantR.cpp", "C:\\i", "C:\\bin"));
    // Released before the first check, so that the file is free again however the checks turn out.
    CloseHandle(held);
    EXPECT_TRUE(seen.empty());
    std::string text = WindowText(DriverText());
    // The system's own words stand between this beginning and the ending checked next. They vary,
    // so they are left out of the comparison.
    EXPECT_EQ(text.find("c:\\cres.txt cannot be created: "), 0u) << text;
    EXPECT_TRUE(text.ends_with(". Nothing was compiled.")) << text;
    EXPECT_EQ(text.find(".."), std::string::npos) << text;
    EXPECT_TRUE(DriverFailed());
    EXPECT_EQ(Include(), "C:\\old");
}

// The driver's process and its window, until the test closes it.
class DriverProcess {
  public:
    explicit DriverProcess(const std::string& commandLine) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        // CreateProcessA wants a buffer it may write to, hence the copy.
        std::string cmd = commandLine;
        started_ = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &si, &pi_);
    }
    // A process that still runs is ended here, so a test that fails early leaves no driver behind.
    // Without a start there are no handles to close.
    ~DriverProcess() {
        if (!started_) return;
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 9);
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    bool Started() const { return started_; }
    // Looks up to 600 times with 100 ms between, about a minute, because the window comes some
    // time after the process starts. The handle is kept, so later calls return at once.
    HWND Window() {
        for (int i = 0; i < 600 && !window_; ++i) {
            EnumWindows(
                [](HWND w, LPARAM lp) -> BOOL {
                    // The callback can capture nothing, so the object comes in through LPARAM.
                    // FALSE ends the search at the first window that fits.
                    auto* self = reinterpret_cast<DriverProcess*>(lp);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(w, &pid);
                    char cls[8] = "";
                    GetClassNameA(w, cls, sizeof cls);
                    if (pid != self->pi_.dwProcessId || std::string(cls) != "CM") return TRUE;
                    self->window_ = w;
                    return FALSE;
                },
                LPARAM(this));
            if (!window_) Sleep(100);
        }
        return window_;
    }
    // The text once its last line says how the build ended. The window
    // answers all the while the tools run: each question within 20 s (Wine
    // on a loaded machine), where a blocked window would not answer for
    // minutes.
    std::string FinalText() {
        HWND edit = FindWindowExA(Window(), nullptr, "EDIT", nullptr);
        // Asks again until the text holds its last line or the process has ended. "\r\nBuild f"
        // fits both "Build finished" and "Build failed", but needs a line before it: a tool must
        // have printed something.
        for (;;) {
            std::string buf(1 << 20, '\0');
            DWORD_PTR n = 0;
            if (!SendMessageTimeoutA(edit, WM_GETTEXT, buf.size(), LPARAM(buf.data()), SMTO_NORMAL,
                                     20000, &n))
                return "(no answer)";
            buf.resize(n);
            if (buf.find("\r\nBuild f") != std::string::npos || !Running()) return buf;
            Sleep(200);
        }
    }
    // A wait of zero milliseconds just asks whether the process has ended.
    bool Running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD Pid() const { return pi_.dwProcessId; }
    // Asks the window to close and gives the exit code of the process: 0 after a build, 1 after a
    // failure. DWORD(-1) means it did not end within a minute.
    DWORD Close() {
        PostMessageA(Window(), WM_CLOSE, 0, 0);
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

// The first process that `parent` started, or 0.
DWORD ChildOf(DWORD parent) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 e{};
    // Process32First fails unless the size is filled in.
    e.dwSize = sizeof e;
    DWORD child = 0;
    for (BOOL more = Process32First(snap, &e); more && !child; more = Process32Next(snap, &e))
        if (e.th32ParentProcessID == parent && e.th32ProcessID != parent) child = e.th32ProcessID;
    CloseHandle(snap);
    return child;
}

// The driver's window of that process, hidden or not, or null.
HWND DriverWindowOf(DWORD pid) {
    struct Search {
        DWORD pid;
        HWND found;
    } s{pid, nullptr};
    // Looks once and does not wait; the caller repeats the call until the window is there.
    // EnumWindows also lists hidden top-level windows.
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD p = 0;
            GetWindowThreadProcessId(w, &p);
            char cls[8] = "";
            GetClassNameA(w, cls, sizeof cls);
            if (p != s->pid || std::string(cls) != "CM") return TRUE;
            s->found = w;
            return FALSE;
        },
        LPARAM(&s));
    return s.found;
}

// Gives the program's exit code, or DWORD(-1) when it could not be started or did not end within a
// minute.
DWORD RunAndWait(const std::string& program) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = program;
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return DWORD(-1);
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
    // The sources need all three directories: consts.h is in proj, menuids.h in inc, the rest in
    // vorn. The program returns 7 if the menu loads and Vars() equals VS_TINY, both 42 here, so a
    // missed resource step or a wrong header gives 8 or no program.
    Spill(vorn + "\\apivorn.cpp",
          "#include <windows.h>\n#include \"shell.h\"\n#include \"VornApi.h\"\n#include "
          "\"consts.h\"\nint Vars();\nint WINAPI WinMain(HINSTANCE i, HINSTANCE, LPSTR, int) {\n"
          "    HMENU m = LoadMenuA(i, \"VORNMENU\");\n    return m && Vars() == VS_TINY ? 7 : "
          "8;\n}\n");
    Spill(vorn + "\\vars.cpp", "int Vars() { return 42; }\n");
    // Each unit defines a function named after itself, so that no two clash when they are linked.
    for (const char* name : {"dfactres", "inf_eng", "system", "datafact", "numeric", "utils"})
        Spill(vorn + "\\" + name + ".cpp", std::string("int ") + name + "_unit() { return 0; }\n");
    Spill(vorn + "\\shell.h", "#pragma once\n");
    Spill(vorn + "\\VornApi.h", "#pragma once\n");
    Spill(vorn + "\\apivorn.rc",
          "#include \"menuids.h\"\nVORNMENU MENU\nBEGIN\n"
          "  MENUITEM \"&Run\", ID_RUN\nEND\n");
    Spill(inc + "\\menuids.h", "#define ID_RUN 101\n");
    Spill(proj + "\\consts.h", "#pragma once\n#define VS_TINY 42\n");
    Spill(proj + "\\tinyR.cpp", "int tinyR_unit() { return 0; }\n");
    Spill(proj + "\\ddecom.cpp", "int ddecom_unit() { return 0; }\n");
}

TEST_F(Driver, VornbccBuildsATinyProgramWithTheStandIns) {
    WriteTinyProject(Sub("vorn"), Sub("proj"), Sub("inc"));
    // Line() begins with "vornbcc ", 8 characters, which are cut off and replaced by the full path
    // of the real program.
    DriverProcess driver(ZPath(VORNBCC_EXE) + " " +
                         Line("tinyR.cpp", Sub("inc"), ZPath(VS_STANDIN_DIR)).substr(8));
    ASSERT_TRUE(driver.Started());
    ASSERT_NE(driver.Window(), nullptr);
    std::string text = driver.FinalText();
    EXPECT_EQ(driver.Close(), 0u);

    std::string out = Slurp(kOutputFile);
    EXPECT_TRUE(text.ends_with("Build finished: " + Sub("proj") + "\\apitiny.exe.\r\n")) << text;
    // The window must show just what the output file holds, after the conversion of line ends and
    // quotes that EditText makes.
    EXPECT_EQ(text, vs::EditText(out));
    EXPECT_NE(out.find("bcc32: "), std::string::npos) << out;
    EXPECT_NE(out.find("apitiny.exe linked"), std::string::npos) << out;
    EXPECT_NE(out.find("brc32: resources bound into apitiny.exe"), std::string::npos) << out;
    EXPECT_LT(out.find("linked"), out.find("brc32"));
    // Running the result proves more than the messages do: 7 means it was linked and its menu was
    // bound in.
    EXPECT_EQ(RunAndWait(Sub("proj") + "\\apitiny.exe"), 7u) << out;
}

// The compiler's errors reach the window; the resource compiler does not
// run, and the driver ends with a failure.
TEST_F(Driver, VornbccShowsTheCompilersErrorsAndStopsThere) {
    WriteTinyProject(Sub("vorn"), Sub("proj"), Sub("inc"));
    // Replaces the good rules file with one that uses an undeclared name, so the compile step
    // fails.
    Spill(Sub("proj") + "\\tinyR.cpp", "int tinyR_unit() { return missing_name; }\n");
    DriverProcess driver(ZPath(VORNBCC_EXE) + " " +
                         Line("tinyR.cpp", Sub("inc"), ZPath(VS_STANDIN_DIR)).substr(8));
    ASSERT_TRUE(driver.Started());
    std::string text = driver.FinalText();
    EXPECT_EQ(driver.Close(), 1u);
    EXPECT_NE(text.find("missing_name"), std::string::npos) << text;
    EXPECT_NE(text.find("bcc32: compilation failed"), std::string::npos) << text;
    EXPECT_EQ(text.find("brc32 stand-in"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("Build failed: bcc32 ended with status 1, brc32 was not run. " +
                               Sub("proj") + "\\apitiny.exe was not changed.\r\n"))
        << text;
    // There was no program before, so none may be left after the failure.
    EXPECT_EQ(GetFileAttributesA((Sub("proj") + "\\apitiny.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The window answers while a tool runs, however long: here the "bcc32" is
// a copy of the driver, which, given the compiler's arguments, refuses them
// and runs until the test closes its window. Its end with a failure then
// stops the build.
TEST_F(Driver, TheWindowAnswersWhileAToolRuns) {
    WriteTinyProject(Sub("vorn"), Sub("proj"), Sub("inc"));
    const std::string tools = Sub("slow");
    std::filesystem::create_directories(tools);
    // Just bcc32 is provided in this directory, as the build is to stop before brc32 is needed.
    ASSERT_TRUE(CopyFileA(ZPath(VORNBCC_EXE).c_str(), (tools + "\\bcc32.exe").c_str(), FALSE));
    DriverProcess driver(ZPath(VORNBCC_EXE) + " " + Line("tinyR.cpp", Sub("inc"), tools).substr(8));
    ASSERT_TRUE(driver.Started());
    HWND tool = nullptr;
    // Waits up to about a minute for the tool's process and then for its window, but gives up once
    // the driver has ended.
    for (int i = 0; i < 600 && !tool && driver.Running(); ++i, Sleep(100))
        if (DWORD child = ChildOf(driver.Pid())) tool = DriverWindowOf(child);
    ASSERT_NE(tool, nullptr) << "the slow bcc32 did not start";

    HWND edit = FindWindowExA(driver.Window(), nullptr, "EDIT", nullptr);
    char text[256] = "";
    DWORD_PTR n = 0;
    // The result is kept and checked further down, after the tool has been told to close. A failed
    // ASSERT here would leave the tool running.
    const bool answered =
        SendMessageTimeoutA(edit, WM_GETTEXT, sizeof text, LPARAM(text), SMTO_NORMAL, 20000, &n);
    EXPECT_TRUE(IsWindow(tool));  // still running
    // The tool wrote nothing: the last line will be the only one.
    PostMessageA(tool, WM_CLOSE, 0, 0);
    ASSERT_TRUE(answered) << "the driver's window does not answer while bcc32 runs";
    EXPECT_STREQ(text, "Compiling VornStudio Project...");

    const std::string failed = "Build failed: bcc32 ended with status 1, brc32 was not run. " +
                               Sub("proj") + "\\apitiny.exe was not changed.\r\n";
    // FinalText() waits for a line break before the last line, which does not come here because
    // the tool prints nothing. This loop compares the whole text instead.
    std::string end;
    for (int i = 0; i < 600 && end != failed && driver.Running(); ++i, Sleep(100)) {
        end.assign(1024, '\0');
        // A question without an answer counts as empty text, so the loop asks again.
        if (!SendMessageTimeoutA(edit, WM_GETTEXT, end.size(), LPARAM(end.data()), SMTO_NORMAL,
                                 20000, &n))
            n = 0;
        end.resize(n);
    }
    EXPECT_EQ(end, failed);
    EXPECT_EQ(driver.Close(), 1u);
}

}  // namespace
