/*
 * Gives each test a private folder as current directory and a workbench whose message boxes and
 * file dialogs are answered from queues instead of by a user. SetUp installs the hooks, Start
 * builds the frame, and TearDown undoes both; files that the start-up reads are written between
 * SetUp and Start. Command needs the frame, and returns after the handler has run and the message
 * queue is empty, so tests can check results at once. InDialog drives a real modal dialog from a
 * timer through one shared record, so calls to it must not nest.
 */
#include "workbench.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/win32/app.h"
#include "shell/win32/controls.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/editor.h"
#include "shell/win32/platform.h"
#include "shell/win32/process.h"
#include "shell/win32/frame.h"
#include "shell/win32/help.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"

// The dialog of this thread with that title. Tests run side by side on one
// desktop, so a search of the whole desktop could find another test's dialog.
HWND ThreadDialog(const std::string& title) {
    // The callback captures nothing, so title and result travel through its LPARAM. A local is
    // enough because EnumThreadWindows returns only after the last callback.
    struct Search {
        const std::string& title;
        HWND found;
    } search{title, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            char cls[16] = "", text[256] = "";
            GetClassNameA(w, cls, sizeof cls);
            GetWindowTextA(w, text, sizeof text);
            // "#32770" is the window class of system dialog boxes, so another window with the same
            // title is passed over. TRUE goes on to the next window, FALSE ends the search.
            if (std::string(cls) != "#32770" || s->title != text) return TRUE;
            s->found = w;
            return FALSE;
        },
        LPARAM(&search));
    return search.found;
}

namespace {

// The script waiting for its dialog, and that dialog's title; one at a time.
struct Waiting {
    std::string title;
    std::function<void(HWND)> script;
} waiting;

// Runs at each tick until the dialog exists; a tick that comes too early just returns and the next
// one tries again.
void CALLBACK WaitForDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = ThreadDialog(waiting.title);
    if (!dlg || !waiting.script) return;
    KillTimer(nullptr, id);
    // The script is taken out before it runs, since it may dispatch messages and let another tick
    // in. Clearing it explicitly also tells InDialog that it ran, as a moved-from function need
    // not be empty.
    auto script = std::move(waiting.script);
    waiting.script = nullptr;
    script(dlg);
}

}  // namespace

// The action blocks while its modal dialog is open, and the dialog's own message loop delivers the
// timer. The script therefore has to close the dialog, or the action does not return. False means
// that no dialog with this title was found meanwhile.
bool InDialog(const std::string& title, std::function<void(HWND)> script,
              const std::function<void()>& action) {
    waiting = {title, std::move(script)};
    UINT_PTR timer = SetTimer(nullptr, 0, 20, WaitForDialog);
    action();
    KillTimer(nullptr, timer);
    bool ran = !waiting.script;
    waiting = {};
    return ran;
}

// Returns nothing because ASSERT_TRUE can only leave a void function.
static void Walk(HMENU m, const std::string& path, std::vector<std::string>& out) {
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        char text[128] = "";
        // Made anew for each item: the call overwrites cch with the text's length, which would cut
        // the next text short.
        MENUITEMINFOA mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        mi.dwTypeData = text;
        mi.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(m, i, TRUE, &mi));
        if (mi.fType & MFT_SEPARATOR) {
            out.push_back(path + "-");
        } else if (mi.hSubMenu) {
            out.push_back(path + text);
            Walk(mi.hSubMenu, path + text + " > ", out);
        } else {
            out.push_back(path + text + " = " + std::to_string(mi.wID));
        }
    }
}

std::vector<std::string> MenuItems(HMENU menu) {
    std::vector<std::string> items;
    Walk(menu, "", items);
    return items;
}

std::vector<std::string> ListWindowLines(HWND window) {
    HWND list = window ? GetWindow(window, GW_CHILD) : nullptr;
    return list ? ListRows(list) : std::vector<std::string>();
}

std::string TitleOf(HWND w) {
    char t[300] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

std::vector<HWND> EditorWindows() {
    std::vector<HWND> out;
    for (HWND w = GetWindow(hMdiC, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsEditor(w)) out.push_back(w);
    return out;
}

// The line, counted from 0, that holds the start of the selection, or the caret when nothing is
// selected.
LRESULT CaretLineOf(HWND editor) {
    HWND edit = GetWindow(editor, GW_CHILD);
    DWORD start = 0;
    SendMessageA(edit, EM_GETSEL, WPARAM(&start), 0);
    return SendMessageA(edit, EM_LINEFROMCHAR, start, 0);
}

void Workbench::DoubleClickLine(HWND window, int line) {
    HWND list = GetWindow(window, GW_CHILD);
    // Selecting by message sends the parent no notification, so the double click is reported to it
    // by hand.
    SendMessageA(list, LB_SETCURSEL, WPARAM(line), 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), LPARAM(list));
    Pump();
}

void Workbench::SetUp() {
    ResetWorkbenchState();
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id keep apart the folders of tests running at the same time.
    dir = std::string(tmp) + "vs_" + info->test_suite_name() + "_" + info->name() + "_" +
          std::to_string(GetCurrentProcessId());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SetCurrentDirectoryA(dir.c_str());
    SetMessageBoxHook([this](HWND, const std::string& text, const std::string& caption, UINT type) {
        shown.push_back({text, caption, type});
        // Answers are used up in order; after the last one, each box gets OK.
        if (answers.empty()) return IDOK;
        int a = answers.front();
        answers.pop_front();
        return a;
    });
    SetFileDlgHook([this](const FileDlgRequest& rq) {
        dialogs.push_back(rq);
        if (dialogAnswers.empty()) return FileDlgAnswer{};
        FileDlgAnswer a = dialogAnswers.front();
        dialogAnswers.pop_front();
        return a;
    });
}

void Workbench::TearDown() {
    // The window goes while the hooks are still set, so a box raised by its closing is answered
    // and not shown. The hooks capture this object and must be gone before it is.
    if (frame && IsWindow(frame)) DestroyWindow(frame);
    Pump();
    SetMessageBoxHook(nullptr);
    SetFileDlgHook(nullptr);
    SetDialogHook(nullptr);
    SetProcessHook(nullptr);
    SetPlatformHook(nullptr);
    SetHelpEngineHook(nullptr);
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    // Windows does not delete a folder that is a process's current directory, so the test leaves
    // it first.
    SetCurrentDirectoryA(tmp);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void Workbench::Start() {
    HINSTANCE inst = GetModuleHandleA(nullptr);
    static const bool registered = RegisterVsClasses(inst);  // once a process
    ASSERT_TRUE(registered);
    frame = CreateFrame(inst);
    ASSERT_NE(frame, nullptr);
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    UpdateWindow(frame);
    ProjectBegin(frame);
    Pump();
}

void Workbench::Pump() {
    MSG m;
    // Empties the queue without waiting. A quit message is removed like any other and does not end
    // the loop.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void Workbench::Command(int id) {
    // Sent and not posted, so the handler has finished before the queue is emptied.
    SendMessageA(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Pump();
}

void Workbench::WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
}

std::string Workbench::ReadFile(const std::string& path) const {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

HWND Workbench::MakeEditor(const char* title, const char* text, bool modified) {
    HWND w = CrearMdiCh("Main", title);
    HWND edit = GetWindow(w, GW_CHILD);
    SetWindowTextA(edit, text);
    // Comes after the text, because setting the text clears the modified flag.
    SendMessageA(edit, EM_SETMODIFY, modified, 0);
    vs::Ws().EditState = 1;
    Pump();
    return w;
}
