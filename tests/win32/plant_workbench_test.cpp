// The plant example in the real workbench, as its README walks it: opened
// through Open VORN with the tool settings read at start-up, a rule added in
// the rule editor, compiled by the real vornbcc with the bcc32 and brc32
// stand-ins, then executed; the program's window shows what the example's
// main reports. And its test cases run by the program the build made.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "codegen/toolfile.h"
#include "plant_project.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/app.h"
#include "shell/win32/mdi.h"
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

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The text of a window of another process; "(no answer)" when it does not
// answer within 20 s.
std::string TextOf(HWND w) {
    std::string text(1 << 20, '\0');
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutA(w, WM_GETTEXT, text.size(), LPARAM(text.data()), SMTO_NORMAL, 20000,
                             &n))
        return "(no answer)";
    text.resize(n);
    return text;
}

struct Stamp {
    std::string bytes;
    FILETIME written{};
};
Stamp StampOf(const std::string& path) {
    Stamp s{Slurp(path), {}};
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d))
        s.written = d.ftLastWriteTime;
    return s;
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
            if (e.is_regular_file())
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
            if (!rq.wait) return ProcessAnswer{true, 0, 0};
            // Waited for as the seam does; the test closes a failed build's
            // window, as the user would once the errors are read.
            DWORD code = DWORD(-1);
            while (WaitForSingleObject(pi.hProcess, 200) == WAIT_TIMEOUT) {
                HWND driver = WindowOf(pi.dwProcessId, "CM");
                HWND edit = driver ? FindWindowExA(driver, nullptr, "EDIT", nullptr) : nullptr;
                if (edit && TextOf(edit).find("\r\nBuild failed: ") != std::string::npos)
                    PostMessageA(driver, WM_CLOSE, 0, 0);
            }
            GetExitCodeProcess(pi.hProcess, &code);
            return ProcessAnswer{true, code, 0};
        });
    }

    // The driver's window text once its last line says how the build ended
    // (it answers all the while); then the window is closed and the driver
    // must end with `status`.
    std::string DriverEnd(const PROCESS_INFORMATION& pi, DWORD status) {
        HWND driver = nullptr;
        for (int i = 0; i < 600 && !driver; ++i, Sleep(100))
            driver = WindowOf(pi.dwProcessId, "CM");
        EXPECT_NE(driver, nullptr) << "the driver showed no window";
        if (!driver) return "";
        HWND edit = FindWindowExA(driver, nullptr, "EDIT", nullptr);
        std::string text;
        for (;;) {
            text = TextOf(edit);
            if (text == "(no answer)" || text.find("\r\nBuild f") != std::string::npos) break;
            if (WaitForSingleObject(pi.hProcess, 200) != WAIT_TIMEOUT) break;
        }
        PostMessageA(driver, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
        DWORD code = DWORD(-1);
        GetExitCodeProcess(pi.hProcess, &code);
        EXPECT_EQ(code, status) << text;
        return text;
    }

    std::string proj, vorn, echo;
    std::vector<ProcessRequest> started;
    std::vector<PROCESS_INFORMATION> processes;
};

const char* const kOutputFile = "c:\\cres.txt";

// The README's path in the real workbench: open the project, Debug, open the
// rules through the rule editor, add a rule with its Rule and EndRule
// buttons, save, Compile with the real driver and the stand-ins, Execute:
// the program's window shows the new rule's output. Then a rule that does
// not compile: Compile shows the failure and leaves the program as it was,
// Execute runs nothing and says why.
TEST_F(PlantWorkbench, TheReadmePathFromAnEditedRuleToItsOutput) {
    dialogAnswers.push_back({true, proj + "\\plant.vrn", 0});
    Command(IDM_OPENVORN);
    ASSERT_EQ(Project().VORNState, 1);
    ASSERT_EQ(Project().EngNum, 2);

    auto okThenClose = [](HWND dlg) {
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_DB_OK, BN_CLICKED),
                     LPARAM(GetDlgItem(dlg, IDC_DB_OK)));
        if (IsWindow(dlg)) PostMessageA(dlg, WM_CLOSE, 0, 0);
    };
    EXPECT_TRUE(InDialog("Debug", okThenClose, [&] { Command(IDM_DEBUG); }));
    ASSERT_EQ(shown.size(), 1u) << shown[0].text;
    EXPECT_EQ(shown[0].text, "Debug Finalitzat");

    // The boiler's rules, a rule added at their end, saved (numbered and
    // indexed) from the rule editor.
    dialogAnswers.push_back({true, proj + "\\boiler.lse", 0});
    Command(IDM_OPENENGINE);
    const std::string rules = proj + "\\boiler.rul";
    auto addRule = [&](const std::string& body) {
        dialogAnswers.push_back({true, rules, 0});
        EXPECT_TRUE(InDialog(
            "Rules",
            [&](HWND dlg) {
                SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDM_RB_OPEN, 0), 0);
                HWND edit = GetWindow(GetMdi(), GW_CHILD);
                std::string text(size_t(GetWindowTextLengthA(edit)) + 1, '\0');
                text.resize(size_t(GetWindowTextA(edit, text.data(), int(text.size()))));
                ASSERT_NE(text.find("Rule 5"), std::string::npos) << text;
                // The caret after the last line, where a click puts it; the
                // header and the end from the buttons, the body typed between.
                auto click = [dlg](int id) {
                    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                 LPARAM(GetDlgItem(dlg, id)));
                };
                SendMessageA(edit, EM_SETSEL, text.size(), text.size());
                click(IDC_RB_RULE);
                const std::string typed = "If 1 Then\r\n\t" + body + "\r\nEndIf";
                SendMessageA(edit, EM_REPLACESEL, TRUE, LPARAM(typed.c_str()));
                click(IDC_RB_ENDRULE);
                std::string added(size_t(GetWindowTextLengthA(edit)) + 1, '\0');
                added.resize(size_t(GetWindowTextA(edit, added.data(), int(added.size()))));
                EXPECT_TRUE(added.ends_with("\r\n" + typed + "\r\nEndRule\r\n")) << added;
                SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDM_RB_SAVE, 0), 0);
                SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDM_RB_CLOSE, 0), 0);
            },
            [&] { Command(IDM_RULES); }));
    };
    addRule("Report(\"boiler: the new rule\", FULL);");
    shown.clear();

    // Compile: the driver starts for real, not waited for.
    DeleteFileA(kOutputFile);
    const std::string exe = proj + "\\apiplant.exe";
    DeleteFileA(exe.c_str());
    const std::string utility = ZPath(VORNBCC_EXE);
    AnswerStarts([](const ProcessRequest&) { return true; });
    Command(IDM_COMPILE);
    EXPECT_TRUE(shown.empty()) << shown[0].text;
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(started[0].wait);
    EXPECT_EQ(started[0].commandLine, utility + " apivorn apivorn.rc plantR.cpp ddecom.cpp " +
                                          vorn + " " + proj + " " + vorn + " " +
                                          ZPath(VS_STANDIN_DIR) + " " + dir);
    ASSERT_EQ(processes.size(), 1u);
    std::string text = DriverEnd(processes[0], 0);
    std::string out = Slurp(kOutputFile);
    EXPECT_NE(out.find("apiplant.exe linked"), std::string::npos) << out;
    EXPECT_NE(out.find("brc32: resources bound into apiplant.exe"), std::string::npos) << out;
    EXPECT_NE(text.find("\r\nBuild finished: " + exe + ".\r\n"), std::string::npos) << text;
    ASSERT_NE(GetFileAttributesA(exe.c_str()), INVALID_FILE_ATTRIBUTES) << out;

    // Execute: the check (its dialog pressed as the user would), the build,
    // waited for (the driver closes itself when it succeeds), then the
    // program; VORN_QUIT closes it after its first run.
    started.clear();
    processes.clear();
    EXPECT_TRUE(InDialog("Debug", okThenClose, [&] { Command(IDM_EXECUTE); }));
    ASSERT_EQ(shown.size(), 1u) << shown.back().text;
    EXPECT_EQ(shown[0].text, "Debug Finalitzat");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_TRUE(started[0].wait);
    EXPECT_EQ(started[0].commandLine.rfind(utility + " apivorn ", 0), 0u);
    EXPECT_EQ(started[1].commandLine, "\"" + proj + "\\Apiplant\"");
    ASSERT_EQ(processes.size(), 2u);
    ASSERT_EQ(WaitForSingleObject(processes[1].hProcess, 120000), WAIT_OBJECT_0)
        << "the program did not end after its run";
    // This build compiled the project's sources alone: the runtime's objects
    // from Compile's build were kept.
    out = Slurp(kOutputFile);
    for (const char* obj : {"/vornobj/apivorn-", "/vornobj/inf_eng-", "/vornobj/utils-"}) {
        size_t at = out.find(obj), line = out.rfind('\n', at);
        ASSERT_NE(at, std::string::npos) << obj << out;
        EXPECT_EQ(out.compare(line == std::string::npos ? 0 : line + 1, 5, "kept "), 0)
            << obj << out;
    }
    // Started without items, the DDE values are all 0.
    std::string window = Slurp(echo);
    EXPECT_EQ(LinesOf(window), (std::vector<std::string>{
                                   "plant: water 0.0 C, pressure 0.0 bar, outside 0.0 C",
                                   "boiler: checking",
                                   "boiler: burner off: 1.000",
                                   "boiler: the new rule: 1.000",
                                   "circuit: burner off, the pump keeps the water moving",
                                   "burner on: 0.000",
                                   "burner off: 1.000",
                                   "pump on: 1.000",
                                   "heat demand: 1.000",
                               }))
        << window;

    // A rule that does not compile: the program stays as it was.
    addRule("Report(no_such_name, FULL);");
    shown.clear();
    started.clear();
    processes.clear();
    const Stamp before = StampOf(exe);
    Command(IDM_COMPILE);
    EXPECT_TRUE(shown.empty()) << shown[0].text;
    ASSERT_EQ(processes.size(), 1u);
    text = DriverEnd(processes[0], 1);
    EXPECT_NE(text.find("no_such_name"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nBuild failed: bcc32 ended with status 1, brc32 was not run. " + exe +
                        " was not changed.\r\n"),
              std::string::npos)
        << text;
    Stamp after = StampOf(exe);
    EXPECT_TRUE(after.bytes == before.bytes) << "the program changed";
    EXPECT_EQ(CompareFileTime(&after.written, &before.written), 0);

    // Execute: the failed build's window stays until the user closes it;
    // then the workbench says why it ran nothing.
    started.clear();
    processes.clear();
    EXPECT_TRUE(InDialog("Debug", okThenClose, [&] { Command(IDM_EXECUTE); }));
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(shown.size(), 2u) << shown[0].text;
    EXPECT_EQ(shown[1].text,
              "The build failed (the compiler utility ended with status 1; its "
              "window shows why). " +
                  proj + "\\Apiplant was not run.");
    EXPECT_EQ(shown[1].caption, "Execute VORN");
    after = StampOf(exe);
    EXPECT_TRUE(after.bytes == before.bytes) << "the program changed";
    EXPECT_EQ(CompareFileTime(&after.written, &before.written), 0);
}

// Built apart from the README's path (each takes minutes under Wine), in a
// process of its own.
class PlantCases : public PlantWorkbench {};

// Three cases, one of them two runs and one that fails, leave parts of the
// rules unrun.
const char kCases[] = R"({
  "cases": [
    {
      "name": "cold morning",
      "runs": [["T=70", "P=1.6", "Outside=2"]],
      "expect": {"results": {"burneron": "FULL", "pumpon": ">= HIGH"}}
    },
    {
      "name": "overheated",
      "runs": [["T=91", "P=2.5", "Outside=12"]],
      "expect": {"results": {"overheat": "FULL", "burneron": "FULL"}}
    },
    {
      "name": "cooled down again",
      "runs": [["T=91", "P=2.5", "Outside=12"], ["T=70", "P=1.6", "Outside=2"]],
      "expect": {"results": {"overheat": "NULL", "burneron": "FULL"}}
    }
  ]
}
)";

// Test Cases builds as Execute does, runs each case by the program it made
// and lists the outcome: the failure first, then the cases that passed, the
// coverage lines and the summary. A double click on the failure opens the
// cases file at its case, one on a coverage line the rules at that line.
// Then the example's own cases.
TEST_F(PlantCases, TestCasesListsTheOutcomeAndLeadsToTheRules) {
    dialogAnswers.push_back({true, proj + "\\plant.vrn", 0});
    Command(IDM_OPENVORN);
    ASSERT_EQ(Project().VORNState, 1);
    const std::string cases = proj + "\\plant_cases.json";
    WriteFile("plant\\plant_cases.json", kCases);
    AnswerStarts([](const ProcessRequest&) { return true; });
    Command(IDM_TESTCASES);
    EXPECT_TRUE(shown.empty()) << shown[0].text;
    // The build, waited for, then one start of the program a case.
    ASSERT_EQ(started.size(), 4u);
    EXPECT_TRUE(started[0].wait);
    EXPECT_EQ(started[0].commandLine.rfind(ZPath(VORNBCC_EXE) + " apivorn ", 0), 0u);
    for (size_t i = 1; i < started.size(); ++i) {
        EXPECT_EQ(started[i].commandLine, "\"" + proj + "\\Apiplant\"");
        EXPECT_TRUE(started[i].wait);
    }
    ASSERT_NE(hTests, nullptr);
    EXPECT_EQ(TitleOf(hTests), "Test Cases");
    const std::string boiler = proj + "\\boiler.rul", circuit = proj + "\\circuit.rul";
    const std::vector<std::string> lines = ListWindowLines(hTests);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  cases + ":9: case overheated: failed: result burneron: expected FULL, got NULL "
                          "(0.000)",
                  cases + ":4: case cold morning: passed",
                  cases + ":14: case cooled down again: passed",
                  boiler + ":10: rule 2: never ran in the cases",
                  boiler + ":20: rule 4: never ran in the cases",
                  circuit + ":22: rule 4: never ran in the cases",
                  boiler + ":11: result coldwater: never concluded in the cases",
                  boiler + ":21: result lowpress: never concluded in the cases",
                  "3 cases: 2 passed, 1 failed; coverage: 9 of 12 rule parts ran, 8 of 10 results "
                  "concluded",
              }));
    ASSERT_EQ(lines.size(), 9u);

    // The summary leads nowhere.
    DoubleClickLine(hTests, 8);
    EXPECT_TRUE(EditorWindows().empty());
    DoubleClickLine(hTests, 4);
    ASSERT_EQ(EditorWindows().size(), 1u);
    HWND editor = EditorWindows()[0];
    EXPECT_EQ(TitleOf(editor), boiler);
    EXPECT_EQ(GetMdi(), editor);
    EXPECT_EQ(CaretLineOf(editor), 19);
    {
        HWND edit = GetWindow(editor, GW_CHILD);
        char text[200] = "";
        *reinterpret_cast<WORD*>(text) = sizeof text;
        LRESULT n = SendMessageA(edit, EM_GETLINE, 19, LPARAM(text));
        // The coloured editor gives the line with its end, the plain one without.
        while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) --n;
        text[n] = 0;
        EXPECT_STREQ(text, "If press.IsLowest() > NORMAL Then");
    }

    RestoreMdiCh(hTests);
    DoubleClickLine(hTests, 0);
    ASSERT_EQ(EditorWindows().size(), 2u);
    editor = GetMdi();
    EXPECT_EQ(TitleOf(editor), cases);
    EXPECT_EQ(CaretLineOf(editor), 8);
    EXPECT_TRUE(shown.empty()) << shown[0].text;

    // The example's own cases pass and run every rule part.
    WriteFile("plant\\plant_cases.json", Slurp(ZPath(EXAMPLES_DIR) + "\\plant\\plant_cases.json"));
    started.clear();
    Command(IDM_TESTCASES);
    EXPECT_TRUE(shown.empty()) << shown[0].text;
    EXPECT_EQ(started.size(), 6u);
    EXPECT_EQ(ListWindowLines(hTests),
              (std::vector<std::string>{
                  cases + ":4: case cold morning: passed",
                  cases + ":15: case overheated: passed",
                  cases + ":27: case cold water heating up: passed",
                  cases + ":36: case low pressure: passed",
                  cases + ":45: case cooled down again: passed",
                  "5 cases: 5 passed, 0 failed; coverage: 12 of 12 rule parts ran, 10 of 10 "
                  "results concluded",
              }));
}

}  // namespace
