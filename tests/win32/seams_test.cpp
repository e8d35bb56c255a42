// The process-start, file-dialog and dialog seams: what they do and how a
// test answers them.
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "codegen/win32/build_commands.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "rules/win32/commands.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/frame.h"
#include "shell/win32/objects.h"
#include "shell/win32/process.h"
#include "shell/workspace.h"
#include "workbench.h"

TEST_F(Workbench, StartProcessRunsTheCommandAndTakesItsOutput) {
    ProcessRequest rq;
    rq.commandLine = "cmd.exe /c echo started& exit 3";
    rq.directory = dir;
    rq.outputFile = Path("out.txt");
    rq.wait = true;
    ProcessAnswer a = StartProcess(rq);
    ASSERT_TRUE(a.started) << a.error;
    EXPECT_EQ(a.exitCode, 3u);
    EXPECT_EQ(ReadFile(Path("out.txt")).rfind("started", 0), 0u);

    rq.commandLine = "no-such-program-here.exe";
    rq.outputFile.clear();
    a = StartProcess(rq);
    EXPECT_FALSE(a.started);
    EXPECT_NE(a.error, 0u);
}

// A command line of 1,000 characters reaches the program whole.
// Opening a document goes through the shell library, loaded on first use.
TEST_F(Workbench, StartProcessOpensADocumentThroughTheShell) {
    ProcessRequest rq;
    rq.commandLine = Path("no-such-page.htm");
    rq.open = true;
    ProcessAnswer a = StartProcess(rq);
    EXPECT_FALSE(a.started);
    EXPECT_EQ(a.error, DWORD(SE_ERR_FNF));
}

TEST_F(Workbench, StartProcessTakesALongCommandLine) {
    const std::string word(984, 'x');
    ProcessRequest rq;
    rq.commandLine = "cmd.exe /c echo " + word;
    ASSERT_EQ(rq.commandLine.size(), 1000u);
    rq.directory = dir;
    rq.outputFile = Path("long.txt");
    rq.wait = true;
    ProcessAnswer a = StartProcess(rq);
    ASSERT_TRUE(a.started) << a.error;
    EXPECT_EQ(ReadFile(Path("long.txt")).substr(0, word.size()), word);
}

TEST_F(Workbench, StartProcessGoesThroughTheHookWhenOneIsSet) {
    std::vector<std::string> asked;
    SetProcessHook([&](const ProcessRequest& rq) {
        asked.push_back(rq.commandLine);
        return ProcessAnswer{true, 0, 0};
    });
    EXPECT_TRUE(StartProcess({"vornbcc a b c", "", "", false}).started);
    SetProcessHook(nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{"vornbcc a b c"});
}

// A path longer than the files' fields is refused where it is chosen, rather
// than cut into the name of another file.
TEST_F(Workbench, AChosenPathLongerThanTheFieldIsRefused) {
    std::string name;
    for (size_t len : {254u, 255u}) {
        SCOPED_TRACE(len);
        shown.clear();
        std::string path = "C:\\" + std::string(len - 7, 'a') + ".vrn";
        ASSERT_EQ(path.size(), len);
        dialogAnswers.push_back({true, path, 0});
        int rc = OpenDlg({{"*.vrn", "*.vrn"}}, "Open", ".vrn", name, 0);
        if (len == 254) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(name, path);
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(rc, 1);
            EXPECT_EQ(name, "");
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, kPathTooLong);
        }
    }
}

namespace {

HWND DriverWindow() {
    return FindWindowA("CM", "VornStudio compiler for Borland 4.5");
}

}  // namespace

// While it waits for a program, this thread's windows go on answering: a
// timer of the thread closes the program's window, which ends it. The
// program's first window goes where the request places it. A quit message
// ends the wait and stays for the message loop.
TEST_F(Workbench, StartProcessAnswersMessagesWhileItWaits) {
    std::string driver = std::string("Z:") + VORNBCC_EXE;
    for (char& c : driver)
        if (c == '/') c = '\\';
    ProcessRequest rq;
    rq.commandLine = driver;  // with no arguments it says why it compiles nothing, until closed
    rq.wait = true;
    rq.place = {120, 300, 820, 700};  // its first window goes there
    static bool closed;
    static RECT seen;
    closed = false;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        if (HWND w = DriverWindow()) {
            GetWindowRect(w, &seen);
            PostMessageA(w, WM_CLOSE, 0, 0);
            closed = true;
        }
    });
    ProcessAnswer a = StartProcess(rq);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(a.started) << a.error;
    EXPECT_TRUE(closed);
    EXPECT_EQ(seen.left, 120);
    EXPECT_EQ(seen.top, 300);
    EXPECT_EQ(seen.right, 820);
    EXPECT_EQ(seen.bottom, 700);
    EXPECT_FALSE(a.quit);
    EXPECT_EQ(a.exitCode, 1u);  // nothing was compiled

    timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        if (DriverWindow()) PostQuitMessage(5);
    });
    a = StartProcess(rq);
    KillTimer(nullptr, timer);
    EXPECT_TRUE(a.quit);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    for (HWND w; (w = DriverWindow()) != nullptr;) {
        PostMessageA(w, WM_CLOSE, 0, 0);
        Sleep(100);
    }
}

// A hooked dialog is not shown: the hook gets its template name, owner and
// request, and its answer is the entry's result, the default when it gives
// none or one of another type.
TEST_F(Workbench, ADialogGoesThroughTheHookWithItsRequest) {
    std::vector<DialogCall> calls;
    std::vector<std::any> answers = {std::optional<std::string>(Path("x.dde")), std::any{},
                                     std::string("not the result's type")};
    size_t next = 0;
    SetDialogHook([&](const DialogCall& call) {
        calls.push_back(call);
        return answers[next++];
    });
    HWND owner = HWND(0x1234);
    EXPECT_EQ(DdeDialog(owner, {"a.dde", true}).value_or(""), Path("x.dde"));
    EXPECT_FALSE(DdeDialog(nullptr, {"b.dde", false}).has_value());
    EXPECT_FALSE(DdeDialog(nullptr, {"c.dde", false}).has_value());
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "Dde_Box");
    EXPECT_EQ(calls[0].owner, owner);
    EXPECT_EQ(std::any_cast<const DdeOpen&>(calls[0].request).file, "a.dde");
    EXPECT_TRUE(std::any_cast<const DdeOpen&>(calls[0].request).existing);
    EXPECT_EQ(std::any_cast<const DdeOpen&>(calls[2].request).file, "c.dde");
}

// Every dialog opens through the seam, by its template name with its request;
// the commands keep what the dialog gives back, and only that.
TEST_F(Workbench, EveryDialogGoesThroughTheHook) {
    std::vector<DialogCall> calls;
    std::any answer;
    SetDialogHook([&](const DialogCall& call) {
        calls.push_back(call);
        return answer;
    });
    const HWND owner = HWND(0x1234);
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"KNOWLEDGE_BOX",
         [&] {
             FactsBaseDialog(owner, {"f.fac", true});
         }},
        {"TAGS_BOX",
         [&] {
             TagsDialog(owner, {"t.tag", false});
         }},
        {"RES_BOX",
         [&] {
             ResultsDialog(owner, {"r.rst", true});
         }},
        {"KNOWTYPE_BOX", [&] { KnowTypeDialog(owner, {"f.typ"}); }},
        {"HL_BOX", [&] { HistoryLengthDialog(owner, 9); }},
        {"Tool_Box",
         [&] {
             ToolsDialog(owner, {"tools.tol", {}});
         }},
        {"Debug_Box",
         [&] {
             CheckDialog(owner, {{}, nullptr});
         }},
        {"About", [&] { AboutVornStudio(owner); }},
    };
    for (const auto& c : cases) {
        calls.clear();
        c.open();
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].name, c.name);
        EXPECT_EQ(calls[0].owner, owner) << c.name;
    }
    FactsBaseDialog(owner, {"f.fac", true});
    EXPECT_EQ(std::any_cast<const ResourceOpen&>(calls.back().request).file, "f.fac");
    EXPECT_TRUE(std::any_cast<const ResourceOpen&>(calls.back().request).existing);
    TagsDialog(owner, {"t.tag", false});
    EXPECT_FALSE(std::any_cast<const ResourceOpen&>(calls.back().request).existing);
    KnowTypeDialog(owner, {"f.typ"});
    EXPECT_EQ(std::any_cast<const KnowTypeRequest&>(calls.back().request).typesFile, "f.typ");

    // The history length: the project's is shown and replaced by the one given.
    Project().DatHisLen = 6;
    DataLength(frame);
    EXPECT_EQ(std::any_cast<int>(calls.back().request), 6);
    EXPECT_EQ(Project().DatHisLen, 6);  // left
    answer = std::optional<int>(25);
    DataLength(frame);
    EXPECT_EQ(Project().DatHisLen, 25);

    // The tools: the workspace's settings and tool file in, the settings given out.
    vs::Ws().Tools.Path = "C:\\old";
    answer = std::any{};
    CompileTools(frame);
    const auto& tools = std::any_cast<const ToolsRequest&>(calls.back().request);
    EXPECT_EQ(tools.toolFile, vs::ToolFilePath(vs::Ws()));
    EXPECT_EQ(tools.settings.Path, "C:\\old");
    EXPECT_EQ(vs::Ws().Tools.Path, "C:\\old");
    vs::ToolSettings given;
    given.Path = "C:\\new";
    answer = std::optional<vs::ToolSettings>(given);
    CompileTools(frame);
    EXPECT_EQ(vs::Ws().Tools.Path, "C:\\new");
}
