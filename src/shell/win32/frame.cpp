// The frame window: classes, creation, layout, command table and the exit
// sequence.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codegen/win32/build_commands.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "shell/win32/commands.h"
#include "shell/win32/editing.h"
#include "rules/win32/commands.h"
#include "shell/win32/app.h"
#include "shell/win32/childwnd.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/editor.h"
#include "shell/win32/findmarks.h"
#include "shell/win32/frame.h"
#include "shell/win32/help.h"
#include "shell/win32/mdi.h"
#include "shell/win32/menu.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/win32/platform.h"
#include "shell/win32/resource.h"
#include "shell/win32/richedit.h"
#include "shell/win32/settings.h"
#include "shell/win32/toolbar.h"
#include "shell/help.h"
#include "shell/workspace.h"

namespace {

const char kCredits[] = "VornStudio 2.0a - thank you for building expert systems with us.";

LRESULT CALLBACK WindowFunc(HWND, UINT, WPARAM, LPARAM);

HWND hStatus = nullptr;  // the status line, shown while editors carry findings
constexpr int kStatusHeight = 20;

// Laid out from the frame's client area: the toolbar band at the top, when
// there is one, the status line at the bottom while it shows, and the MDI
// client in the rest, 34 pixels below the band.
void Layout() {
    RECT c;
    if (!hFrame || !GetClientRect(hFrame, &c)) return;
    const bool tool = !nt && hTool;
    if (tool) SetWindowPos(hTool, nullptr, 0, 0, c.right, 33, SWP_NOZORDER | SWP_SHOWWINDOW);
    const int top = tool ? 34 : 0;
    int bottom = c.bottom;
    if (hStatus && IsWindowVisible(hStatus)) {
        bottom = std::max<int>(top, c.bottom - kStatusHeight);
        SetWindowPos(hStatus, nullptr, 0, bottom, c.right, c.bottom - bottom, SWP_NOZORDER);
    }
    if (hMdiC)
        SetWindowPos(hMdiC, nullptr, 0, top, c.right, bottom - top, SWP_NOZORDER | SWP_SHOWWINDOW);
}

constexpr UINT kRaiseOwned = WM_APP + 1;

// The frame's own windows (the rule editor, which lets the frame be used
// meanwhile) go above it whenever it comes forward: Windows keeps them there,
// Wine does not always.
// Collects into the vector the visible windows owned by its first element.
BOOL CALLBACK CollectOwned(HWND w, LPARAM lp) {
    auto* o = reinterpret_cast<std::vector<HWND>*>(lp);
    if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == o->front()) o->push_back(w);
    return TRUE;
}

void RaiseOwned(HWND frame) {
    std::vector<HWND> owned{frame};
    EnumThreadWindows(GetCurrentThreadId(), CollectOwned, LPARAM(&owned));
    for (size_t i = 1; i < owned.size(); ++i)
        SetWindowPos(owned[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void OnCreate(HWND w) {
    hFrame = w;
    CheckMenuItem(GetMenu(w), IDM_PLAINEDITOR, PlainEditor() ? MF_CHECKED : MF_UNCHECKED);
    if (!nt) {
        hTool = CreateWindowA("Buttons", nullptr, WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, w, nullptr, hInst, nullptr);
        if (hTool)
            ShowWindow(hTool, SW_SHOW);
        else
            VsMessageBox(w, "Error creacio ToolBar", kAppTitle, MB_OK);
    }
    hStatus = CreateWindowA("STATIC", "", WS_CHILD | SS_LEFTNOWORDWRAP | SS_SUNKEN, 0, 0, 0, 0, w,
                            nullptr, hInst, nullptr);
    CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(w), 8), IDC_FIRSTCHILD};  // "&Windows"
    hMdiC = CreateWindowA(
        "MDICLIENT", nullptr,
        WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | MDIS_ALLCHILDSTYLES, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, w, nullptr, hInst, &ccs);
    if (hMdiC) {
        // An empty client needs no scroll bars, and its own first
        // recalculation hides them; hidden now, they are not drawn three
        // times (each a themed drawing under Wine) before it comes.
        ShowScrollBar(hMdiC, SB_BOTH, FALSE);
        ShowWindow(hMdiC, SW_SHOW);
    } else
        VsMessageBox(w, "Error creacio finestra MdiClient", kAppTitle, MB_OK);
    Layout();
}

void EditCommand(int id) {
    HWND ctl = TextHwnd();
    switch (id) {
        case IDM_UNDO:
            // One message serves both cases: no text control to act on, and a control with an
            // empty undo buffer.
            if (!ctl || !SendMessageA(ctl, EM_CANUNDO, 0, 0))
                VsMessageBox(hFrame, "Nothing to undo.", "Undo notification", MB_OK);
            else
                SendMessageA(ctl, EM_UNDO, 0, 0);
            break;
        case IDM_CUT:
            SendMessageA(ctl, WM_CUT, 0, 0);
            break;
        case IDM_COPY:
            SendMessageA(ctl, WM_COPY, 0, 0);
            break;
        case IDM_PASTE:
            SendMessageA(ctl, WM_PASTE, 0, 0);
            break;
    }
}

void CloseVornCmd(HWND f) {
    // A result of 1 stops the command here, before the windows are destroyed and the project is
    // reset.
    if (CloseVORN(f) == 1) return;
    DestroyMdiP();
    Project().Init();
}

void CloseEngineCmd(HWND f) {
    if (CloseEngine(f) == 1) return;
    DestroyMdiS();
    Systems().Init();
}

void NewFileCmd(HWND f) {
    EnableMenu(f, kMenuTextFile);
    OpenEdit("untitled");
}

void OpenFileCmd(HWND f) {
    OpenFile(f);
    EnableMenu(f, kMenuTextFile);
}

void SaveFileCmd(HWND) {
    SaveFile(GetMdi());
}
void SaveFileAsCmd(HWND) {
    SaveFileAs(GetMdi());
}

void CloseFileCmd(HWND) {
    DestroyMdiE();
}

// The windows opened from now on follow the choice; those open stay as they
// are.
void PlainEditorCmd(HWND f) {
    SetPlainEditor(!PlainEditor());
    CheckMenuItem(GetMenu(f), IDM_PLAINEDITOR, PlainEditor() ? MF_CHECKED : MF_UNCHECKED);
}

void EditCmd(HWND, int id) {
    EditCommand(id);
}

// The menu's Compile reports a failed build; the toolbar's button does not.
void CompileCmd(HWND f) {
    if (CompileVORN(f) == -1 && !fromToolbar)
        VsMessageBox(f, "Error de Compilacio", kAppTitle, MB_OK);
}

void MdiCmd(UINT msg, WPARAM wp) {
    SendMessageA(hMdiC, msg, wp, 0);
}

// One menu or toolbar command and its handler. The handler is a plain function pointer, so a
// lambda in the table must capture nothing.
struct Route {
    int id;
    void (*run)(HWND);
};

const Route kRoutes[] = {
    {IDM_NEWVORN, NewVORN},
    {IDM_OPENVORN, OpenVORN},
    {IDM_SAVEVORN, SaveVORN},
    {IDM_SAVEASVORN, SaveAsVORN},
    {IDM_CLOSEVORN, CloseVornCmd},
    {IDM_HISLEN, DataLength},
    {IDM_ADDMAIN, AddMain},
    {IDM_ADDENGINE, AddEngine},
    {IDM_ADDEXTERN, AddExtern},
    {IDM_ADDDDE, AddDDE},
    {IDM_ADDRESULT, AddResult},
    {IDM_REMOVE, Remove},
    {IDM_EXIT, ExitVornStudio},
    {IDM_NEWENGINE, NewEngine},
    {IDM_OPENENGINE, OpenEngine},
    {IDM_SAVEENGINE, [](HWND f) { SaveEngine(f); }},
    {IDM_SAVEASENGINE, SaveAsEngine},
    {IDM_CLOSEENGINE, CloseEngineCmd},
    {IDM_RULES, Rules},
    {IDM_ADDLOCALVAR, AddLocalVar},
    {IDM_ADDHEADER, AddHeader},
    {IDM_ADDOPPOSITE, AddOpposite},
    {IDM_ADDKNOW, AddKnow},
    {IDM_ADDRULES, AddRules},
    {IDM_RESREMOVE, ResRemove},
    {IDM_KNOWVALUE, KnowValue},
    {IDM_NEWDDE, NewDDE},
    {IDM_LOADDDE, LoadDDE},
    {IDM_DEBUG, [](HWND f) { DebugVORN(f), MarkEditorFindings(), UpdateStatusLine(); }},
    {IDM_DEEPCHECK, [](HWND f) { DeepCheckVORN(f), MarkEditorFindings(), UpdateStatusLine(); }},
    {IDM_TOOLS, CompileTools},
    {IDM_COMPILE, CompileCmd},
    {IDM_EXECUTE, [](HWND f) { ExecVORN(f, DebugVORN); }},
    {IDM_TESTCASES, TestCasesVORN},
    {IDM_UNDO, [](HWND f) { EditCmd(f, IDM_UNDO); }},
    {IDM_CUT, [](HWND f) { EditCmd(f, IDM_CUT); }},
    {IDM_COPY, [](HWND f) { EditCmd(f, IDM_COPY); }},
    {IDM_PASTE, [](HWND f) { EditCmd(f, IDM_PASTE); }},
    {IDM_NEWFILE, NewFileCmd},
    {IDM_OPENFILE, OpenFileCmd},
    {IDM_SAVEFILE, SaveFileCmd},
    {IDM_SAVEASFILE, SaveFileAsCmd},
    {IDM_CLOSEFILE, CloseFileCmd},
    {IDM_PLAINEDITOR, PlainEditorCmd},
    {IDM_NEWTAG, NewTag},
    {IDM_NEWRESULT, NewResult},
    {IDM_NEWKNOWLEDGE, NewKnowledge},
    {IDM_OPENRESOURCE, OpenResource},
    {IDM_CASCADE, [](HWND) { MdiCmd(WM_MDICASCADE, MDITILE_SKIPDISABLED); }},
    {IDM_TILEH, [](HWND) { MdiCmd(WM_MDITILE, MDITILE_HORIZONTAL); }},
    {IDM_TILEV, [](HWND) { MdiCmd(WM_MDITILE, MDITILE_VERTICAL); }},
    {IDM_ARRANGE, [](HWND) { MdiCmd(WM_MDIICONARRANGE, 0); }},
    {IDM_HELPCONTENTS, ContentsHelp},
    {IDM_HELPINDEX, IndexHelp},
    {IDM_ABOUT, AboutVornStudio},
};

LRESULT CALLBACK WindowFunc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    nt = IsNtPlatform() ? 1 : 0;
    switch (msg) {
        case WM_CREATE:
            OnCreate(w);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(w, &ps);
            EndPaint(w, &ps);
            return 0;
        }
        case WM_SIZE:
            Layout();
            return 0;
        case WM_ACTIVATE:
            // Once the activation, either way, has placed the windows.
            PostMessageA(w, kRaiseOwned, 0, 0);
            break;
        case kRaiseOwned:
            RaiseOwned(w);
            return 0;
        case WM_DESTROY:
            UpdateWindow(w);
            VsMessageBox(nullptr, kCredits, "VornStudio", MB_OK);
            PostQuitMessage(0);
            return 0;
        case WM_SYSCOMMAND:
            if ((wp & 0xFFF0) == SC_CLOSE) {
                ExitVornStudio(w);
                return 0;
            }
            break;
        case WM_COMMAND: {
            int id = LOWORD(wp);
            if ((id < IDM_NEWVORN || id > IDM_EXECUTE) && id != IDM_DEEPCHECK &&
                id != IDM_TESTCASES && id != IDM_PLAINEDITOR)
                break;
            bool outer = fromToolbar;
            fromToolbar = hTool && HWND(lp) == hTool;
            for (const auto& r : kRoutes)
                if (r.id == id) r.run(w);
            fromToolbar = outer;
            return 0;
        }
    }
    return DefFrameProcA(w, hMdiC, msg, wp, lp);
}

// The About box has nothing to keep; Escape does not close it.
struct AboutBox {};

void OnAboutInit(HWND, AboutBox&) {}

INT_PTR OnAboutCommand(HWND d, AboutBox&, int id, int) {
    if (id == IDOK) EndDialog(d, 0);
    return TRUE;
}

}  // namespace

void UpdateStatusLine() {
    if (!hStatus || !hMdiC) return;
    bool marks = false;
    for (HWND w = GetWindow(hMdiC, GW_CHILD); w && !marks; w = GetWindow(w, GW_HWNDNEXT))
        marks = IsEditor(w) && HasFindings(GetWindow(w, GW_CHILD));
    HWND top = GetMdi();
    std::string text = IsEditor(top) ? FindingAtCaret(GetWindow(top, GW_CHILD)) : "";
    SetWindowTextA(hStatus, text.c_str());
    if (marks != (IsWindowVisible(hStatus) != 0)) {
        ShowWindow(hStatus, marks ? SW_SHOWNA : SW_HIDE);
        Layout();
    }
}

HWND StatusLine() {
    return hStatus;
}

bool RegisterVsClasses(HINSTANCE inst) {
    hInst = inst;
    struct Cls {
        const char* name;
        WNDPROC proc;
        LPCSTR icon;
        int brush;
        const char* menu;
    };
    const Cls classes[] = {
        {"VornStudioWin", WindowFunc, MAKEINTRESOURCEA(IDI_FRAME), GRAY_BRUSH, "VornStudio_Menu"},
        {"Main", EditorWndProc, MAKEINTRESOURCEA(IDI_EDITOR), GRAY_BRUSH, nullptr},
        {"Projec", ProjectWndProc, MAKEINTRESOURCEA(IDI_PROJECT), GRAY_BRUSH, nullptr},
        {"Dial", SystemWndProc, MAKEINTRESOURCEA(IDI_SYSTEM), GRAY_BRUSH, nullptr},
        {"Message", MessagesWndProc, MAKEINTRESOURCEA(IDI_MESSAGE), GRAY_BRUSH, nullptr},
        {"Manual", ManualFunc, MAKEINTRESOURCEA(IDI_MESSAGE), GRAY_BRUSH, nullptr},
        {"Buttons", ToolbarWndProc, nullptr, LTGRAY_BRUSH, nullptr},
    };
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const int smallX = GetSystemMetrics(SM_CXSMICON), smallY = GetSystemMetrics(SM_CYSMICON);
    for (const auto& c : classes) {
        HINSTANCE from = c.icon ? inst : nullptr;
        LPCSTR icon = c.icon ? c.icon : IDI_APPLICATION;
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = c.proc;
        wc.hInstance = inst;
        wc.hIcon = LoadIconA(from, icon);
        // The small icon the system would otherwise make from the class icon;
        // loaded from the resource here, it costs Wine half as much.
        wc.hIconSm = HICON(LoadImageA(from, icon, IMAGE_ICON, smallX, smallY, LR_SHARED));
        wc.hCursor = arrow;
        wc.hbrBackground = HBRUSH(GetStockObject(c.brush));
        wc.lpszMenuName = c.menu;
        wc.lpszClassName = c.name;
        if (!RegisterClassExA(&wc)) return false;
    }
    return true;
}

HWND CreateFrame(HINSTANCE inst) {
    nt = IsNtPlatform() ? 1 : 0;
    // WM_CREATE is handled inside this call, so the toolbar and the MDI client have been attempted
    // by the time it returns.
    return CreateWindowA("VornStudioWin", kAppTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, inst,
                         nullptr);
}

void ProjectBegin(HWND frame) {
    Project().Init();
    Systems().Init();
    char dir[MAX_PATH + 1] = "";
    DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
    vs::StartWorkspace(vs::Ws(), std::string(dir, n < sizeof dir ? n : 0));
    GrayMenus(frame, kMenuProjectItems, kMenuInitFacts);
}

namespace {

// The editor windows, the top-most first, then the others from the top.
std::vector<HWND> EditorWindows() {
    // Collected before anything is closed: CloseEverything destroys windows as it goes, and a walk
    // by GW_HWNDNEXT cannot continue from a destroyed one.
    std::vector<HWND> editors;
    for (HWND w = GetWindow(hMdiC, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsEditor(w)) editors.push_back(w);
    return editors;
}

// The question about a modified project or system: the text, then the
// file's name, over its window brought forward.
int AskNamed(HWND frame, HWND window, const std::string& text, const std::string& name,
             const char* caption) {
    if (window && IsWindow(window)) SendMessageA(hMdiC, WM_MDIACTIVATE, WPARAM(window), 0);
    return Ask(frame, (text + "\n\n" + name).c_str(), caption);
}

// The exit asks about everything before it closes anything: a Cancel, or a
// save that fails or is refused, stops it with everything still open.
bool CloseEverything(HWND frame) {
    if (IsBusy(Edited::Project) || IsBusy(Edited::System)) {
        Say(frame, "A dialog is still editing the VORN Project or System. Close it first.",
            "Exit VornStudio");
        return false;
    }
    // Its rules text would be closed under it, and saved without its index.
    if (vs::Ws().EditRule == 1) {
        Say(frame, "The rule editor is still open. Close it first.", "Exit VornStudio");
        Rules(frame);  // brought forward, where the user can close it
        return false;
    }
    vs::VSPROJECT& pro = Project();
    if (pro.VORNState == 1 && pro.VORNmod == 1) {
        int answer = AskNamed(frame, HWND(pro.GetHwnd()),
                              "VORN Project has been changed. Save before Close?", pro.VORNName,
                              "Close VORN Project");
        if (answer == IDCANCEL) return false;
        if (answer == IDYES && SaveProject(frame) != 0) return false;
    }
    vs::VSSYSTEMS& sys = Systems();
    if (sys.EngineState == 1 && sys.Engmod == 1) {
        int answer = AskNamed(frame, HWND(sys.GetHwnd()), "Save Current VORN System",
                              sys.EngineName, "Close VORN System");
        if (answer == IDCANCEL) return false;
        if (answer == IDYES && SaveEngine(frame) != 0) return false;
    }
    // Every editor is asked about, not only the top-most: the others would be
    // discarded with their typed text.
    const std::vector<HWND> editors = EditorWindows();
    for (HWND w : editors)
        if (AskSaveEditor(w) == IDCANCEL) return false;

    if (pro.VORNState == 1) {
        pro.DestroyPro();
        DestroyMdiP();
    }
    if (sys.EngineState == 1) {
        sys.DestroySys();
        DestroyMdiS();
    }
    for (HWND w : editors) {
        if (HWND ctl = GetWindow(w, GW_CHILD)) DestroyWindow(ctl);
        DestroyMdiCh(w);
    }
    vs::Ws().EditState = 0;
    return true;
}

}  // namespace

void ExitVornStudio(HWND frame) {
    // The questions have no owner, so the frame still takes input while one is open and can be
    // told to exit again. That second request only beeps.
    if (exiting) {
        MessageBeep(MB_OK);
        return;
    }
    exiting = true;
    bool closed = CloseEverything(frame);
    // Cleared whatever the outcome; left set after a Cancel, it would turn every later exit into a
    // beep.
    exiting = false;
    // Leads to WM_DESTROY in WindowFunc, which posts the quit message that ends RunMessageLoop.
    if (closed) DestroyWindow(frame);
}

void AboutVornStudio(HWND frame) {
    AboutBox box;
    RunDialog("About", frame,
              DialogProc<AboutBox, OnAboutInit, OnAboutCommand, EndAtClose<AboutBox>>, box);
}

void ContentsHelp(HWND w) {
    OpenHelp(w, vs::kHelpContents);
}
void IndexHelp(HWND w) {
    OpenHelp(w, vs::kHelpIndex);
}

int RunMessageLoop() {
    MSG m;
    // GetMessageA returns 0 for the quit message and -1 for an error; the comparison ends the loop
    // on both.
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        // Takes the MDI keys, such as Ctrl+F4 and Ctrl+F6, before they are dispatched as ordinary
        // input.
        if (!TranslateMDISysAccel(hMdiC, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    return int(m.wParam);
}

int VsMain(HINSTANCE inst) {
    if (!RegisterVsClasses(inst)) return 0;
    HWND frame = CreateFrame(inst);
    if (!frame) {
        VsMessageBox(nullptr, "Error Creacio finestra marc", kAppTitle, MB_OK);
        return 0;  // nothing can run without a frame
    }
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    UpdateWindow(frame);
    ProjectBegin(frame);
    AboutVornStudio(frame);
    // The closing box was shown by the frame's destruction: once is enough.
    return RunMessageLoop();
}
