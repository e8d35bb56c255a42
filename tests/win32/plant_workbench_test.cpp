// The plant example in the real workbench: opened through Open VORN with the
// tool settings read at start-up, compiled by the real vornbcc with the
// bcc32 and brc32 stand-ins, then executed; the program's window shows what
// the example's main reports.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "build/toolfile.h"
#include "plant_project.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/process.h"
#include "shell/win32/resource.h"
#include "workbench.h"

namespace {

namespace fs = std::filesystem;

// A Unix path of the build as Wine's Z: drive names it.
std::string ZPath(std::string p) {
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The top-level window of that class belonging to a process, or null.
HWND WindowOf(DWORD pid, const char* cls) {
    struct Search {
        DWORD pid;
        const char* cls;
        HWND found;
    } s{pid, cls, nullptr};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD p = 0;
            GetWindowThreadProcessId(w, &p);
            char c[32] = "";
            GetClassNameA(w, c, sizeof c);
            if (p != s->pid || std::string(c) != s->cls) return TRUE;
            s->found = w;
            return FALSE;
        },
        LPARAM(&s));
    return s.found;
}

class PlantWorkbench : public Workbench {
  protected:
    void SetUp() override {
        Workbench::SetUp();
        // The compiler utility takes its arguments separated by blanks.
        ASSERT_EQ(dir.find(' '), std::string::npos) << dir;
        proj = Path("plant");
        vorn = Path("vorn");
        // A copy of the runtime: the build writes VornApi.h into the VORN Path.
        fs::create_directories(vorn);
        for (const auto& e : fs::directory_iterator(ZPath(VORN_RUNTIME_DIR)))
            fs::copy_file(e.path(), fs::path(vorn) / e.path().filename(),
                          fs::copy_options::overwrite_existing);
        std::string error;
        ASSERT_EQ(vs_example::WritePlant(ZPath(EXAMPLES_DIR) + "\\plant", proj, proj + "\\", error),
                  0)
            << error;
        // The settings the user would give in Compile Tools, read at start-up.
        vs::ToolSettings t;
        t.Path = vorn;
        t.Com = ZPath(VORNBCC_EXE);
        t.P_Com = vorn;
        t.Tool_P = ZPath(VS_STANDIN_DIR);
        t.Utilities = {t.Com};
        vs::Bytes b = vs::EncodeToolFile(t);
        WriteFile("toolfile.tol", std::string(b.begin(), b.end()));
        Start();
        echo = Path("window.txt");
        SetEnvironmentVariableA("VORN_QUIT", "1");
        SetEnvironmentVariableA("VORN_ECHO", echo.c_str());
    }
    void TearDown() override {
        for (PROCESS_INFORMATION& pi : processes) {
            if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(pi.hProcess, 9);
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        SetEnvironmentVariableA("VORN_QUIT", nullptr);
        SetEnvironmentVariableA("VORN_ECHO", nullptr);
        Workbench::TearDown();
    }

    // Every start goes through the seam; those that `really` lets through are
    // started for real, their processes kept.
    void AnswerStarts(std::function<bool(const ProcessRequest&)> really) {
        SetProcessHook([this, really](const ProcessRequest& rq) {
            started.push_back(rq);
            if (!really(rq)) return ProcessAnswer{true, 0, 0};
            STARTUPINFOA si{};
            si.cb = sizeof si;
            std::string cmd = rq.commandLine;
            PROCESS_INFORMATION pi{};
            if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                rq.directory.empty() ? nullptr : rq.directory.c_str(), &si, &pi))
                return ProcessAnswer{false, 0, GetLastError()};
            processes.push_back(pi);
            return ProcessAnswer{true, 0, 0};
        });
    }

    std::string proj, vorn, echo;
    std::vector<ProcessRequest> started;
    std::vector<PROCESS_INFORMATION> processes;
};

const char* const kOutputFile = "c:\\cres.txt";

TEST_F(PlantWorkbench, OpensCompilesWithTheDriverAndExecutes) {
    dialogAnswers.push_back({true, proj + "\\plant.vrn", 0});
    Command(IDM_OPENVORN);
    ASSERT_EQ(Project().VORNState, 1);
    ASSERT_EQ(Project().EngNum, 2);

    // Compile: the driver starts for real and builds with the stand-ins.
    DeleteFileA(kOutputFile);
    DeleteFileA((proj + "\\apiplant.exe").c_str());
    const std::string utility = ZPath(VORNBCC_EXE);
    AnswerStarts([](const ProcessRequest&) { return true; });
    Command(IDM_COMPILE);
    EXPECT_TRUE(shown.empty()) << shown[0].text;
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, utility + " apivorn apivorn.rc plantR.cpp ddecom.cpp " +
                                          vorn + " " + proj + " " + vorn + " " +
                                          ZPath(VS_STANDIN_DIR) + " " + dir);
    ASSERT_EQ(processes.size(), 1u);

    HWND driver = nullptr;
    for (int i = 0; i < 600 && !driver; ++i, Sleep(100))
        driver = WindowOf(processes[0].dwProcessId, "CM");
    ASSERT_NE(driver, nullptr) << "the driver showed no window";
    // Its window answers only once both tools have run and its message loop
    // turns; compiling the runtime under Wine takes a while.
    HWND edit = FindWindowExA(driver, nullptr, "EDIT", nullptr);
    std::string text(1 << 20, '\0');
    DWORD_PTR n = 0;
    ASSERT_TRUE(SendMessageTimeoutA(edit, WM_GETTEXT, text.size(), LPARAM(text.data()), SMTO_NORMAL,
                                    600000, &n))
        << "the driver did not finish";
    text.resize(n);
    std::ifstream f(kOutputFile, std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("apiplant.exe linked"), std::string::npos) << out;
    EXPECT_NE(out.find("brc32: resources bound into apiplant.exe"), std::string::npos) << out;
    EXPECT_NE(text.find("brc32: resources bound into apiplant.exe"), std::string::npos) << text;
    ASSERT_NE(GetFileAttributesA((proj + "\\apiplant.exe").c_str()), INVALID_FILE_ATTRIBUTES)
        << out;
    PostMessageA(driver, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(processes[0].hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(processes[0].hProcess, &code);
    EXPECT_EQ(code, 0u);

    // Execute: the check (its dialog pressed as the user would), the build
    // (the utility's start answered: the sources have not changed since) and
    // the program, started for real; VORN_QUIT closes it after its first run.
    started.clear();
    AnswerStarts([&](const ProcessRequest& rq) { return rq.commandLine.rfind(utility, 0) != 0; });
    auto okThenClose = [](HWND dlg) {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_DB_OK, BN_CLICKED),
                     LPARAM(GetDlgItem(dlg, IDC_DB_OK)));
        if (IsWindow(dlg)) PostMessageA(dlg, WM_CLOSE, 0, 0);
    };
    EXPECT_TRUE(InDialog("Debug", okThenClose, [&] { Command(IDM_EXECUTE); }))
        << "no Debug dialog showed";
    // The check found nothing but its end.
    ASSERT_EQ(shown.size(), 1u) << shown[0].text;
    EXPECT_EQ(shown[0].text, "Debug Finalitzat");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].commandLine.rfind(utility + " apivorn ", 0), 0u);
    EXPECT_EQ(started[1].commandLine, "\"" + proj + "\\Apiplant\"");
    ASSERT_EQ(processes.size(), 2u);
    ASSERT_EQ(WaitForSingleObject(processes[1].hProcess, 120000), WAIT_OBJECT_0)
        << "the program did not end after its run";

    // Started without items, the DDE values are all 0.
    std::ifstream w(echo, std::ios::binary);
    std::string window((std::istreambuf_iterator<char>(w)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LinesOf(window), (std::vector<std::string>{
                                   "plant: water 0.0 C, pressure 0.0 bar, outside 0.0 C",
                                   "boiler: checking",
                                   "boiler: burner off: 1.000",
                                   "circuit: burner off, the pump keeps the water moving",
                                   "burner on: 0.000",
                                   "burner off: 1.000",
                                   "pump on: 1.000",
                                   "heat demand: 1.000",
                               }))
        << window;
}

}  // namespace
