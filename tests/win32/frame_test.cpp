// The frame on both sides of the platform: layout, toolbar, focus and the
// menu groups that child activation switches.
#include <commctrl.h>

#include <map>

#include "codegen/win32/build_ids.h"
#include "commands_fixture.h"
#include "shell/win32/help.h"
#include "shell/win32/mdi.h"
#include "shell/win32/platform.h"
#include "shell/win32/process.h"
#include "shell/win32/toolbar.h"

namespace {

// A window's rectangle in its parent's client coordinates.
RECT InParent(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string ClassOf(HWND w) {
    char cls[32] = "";
    GetClassNameA(w, cls, sizeof cls);
    return cls;
}

// WM_COMMAND ids the frame receives, with the window that sent them.
struct Sent {
    int id;
    HWND from;
};
std::vector<Sent>* g_sent = nullptr;
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK Recorder(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && g_sent) {
        g_sent->push_back({LOWORD(wp), HWND(lp)});
        return 0;
    }
    return CallWindowProcA(g_frameProc, w, msg, wp, lp);
}

}  // namespace

class Frame : public Commands, public ::testing::WithParamInterface<bool> {
  protected:
    // Starts the workbench on the platform of the test's side.
    void StartOn(bool ntPlatform) {
        SetPlatformHook([ntPlatform] { return ntPlatform; });
        Start();
        ASSERT_EQ(nt, ntPlatform ? 1 : 0);
    }
    // The frame in front, as when the user works in it.
    void Foreground() {
        SetForegroundWindow(frame);
        SetActiveWindow(frame);
        Pump();
    }
    // The colour a window shows at a point of its client area.
    static COLORREF PixelOf(HWND w, int x, int y) {
        HDC dc = GetDC(w);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(w, dc);
        return c;
    }
};

INSTANTIATE_TEST_SUITE_P(Platforms, Frame, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "NT" : "NotNT"; });

// The MDI client fills the frame's client area below the toolbar band (all
// of it without a toolbar), through a restore from maximised and a resize;
// Cascade keeps every child inside it.
TEST_P(Frame, TheClientFillsTheFramesClientAreaBelowTheBand) {
    const bool ntSide = GetParam();
    StartOn(ntSide);
    const int top = ntSide ? 0 : 34;
    auto expectFilled = [&](const char* when) {
        SCOPED_TRACE(when);
        RECT c;
        GetClientRect(frame, &c);
        const RECT client = InParent(hMdiC);
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, top);
        EXPECT_EQ(client.right, c.right);
        EXPECT_EQ(client.bottom, c.bottom);
    };
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    Pump();
    expectFilled("maximised");
    ShowWindow(frame, SW_RESTORE);
    SetWindowPos(frame, nullptr, 40, 30, 640, 480, SWP_NOZORDER);
    Pump();
    expectFilled("restored and resized");

    for (int i = 0; i < 4; ++i) MakeEditor(("f" + std::to_string(i) + ".cpp").c_str(), "", false);
    Command(IDM_CASCADE);
    Pump();
    RECT inside;
    GetClientRect(hMdiC, &inside);
    for (HWND w = GetWindow(hMdiC, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w)) continue;
        const RECT r = InParent(w);
        EXPECT_LE(r.right, inside.right) << WindowTitle(w);
        EXPECT_LE(r.bottom, inside.bottom) << WindowTitle(w);
    }

    if (ntSide) {
        EXPECT_EQ(hTool, nullptr);
        for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            EXPECT_NE(ClassOf(c), "Buttons");
        return;
    }
    ASSERT_NE(hTool, nullptr);
    EXPECT_EQ(ClassOf(hTool), "Buttons");
    RECT c;
    GetClientRect(frame, &c);
    const RECT band = InParent(hTool);
    EXPECT_EQ(band.left, 0);
    EXPECT_EQ(band.top, 0);
    EXPECT_EQ(band.right, c.right);
    EXPECT_EQ(band.bottom - band.top, 33);
    // Project, system, file and build buttons, set apart by the gaps.
    const std::map<int, int> xOf = {{10, 10},  {11, 35},  {12, 70},  {13, 95},
                                    {14, 130}, {15, 165}, {16, 190}, {17, 215}};
    int buttons = 0;
    for (HWND b = GetWindow(hTool, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT), ++buttons) {
        int id = GetDlgCtrlID(b);
        ASSERT_TRUE(xOf.count(id)) << id;
        EXPECT_EQ(ClassOf(b), "Button");
        EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << id;
        const RECT r = InParent(b);
        EXPECT_EQ(r.left, xOf.at(id)) << id;
        EXPECT_EQ(r.top, 0) << id;
        EXPECT_EQ(r.right - r.left, 25) << id;
        EXPECT_EQ(r.bottom - r.top, 25) << id;
    }
    EXPECT_EQ(buttons, 8);
}

TEST_P(Frame, ActivatingAChildSwitchesTheGroupsOnlyOffNT) {
    const bool ntSide = GetParam();
    StartOn(ntSide);
    Command(IDM_NEWVORN);
    Command(IDM_NEWENGINE);
    HWND project = HWND(Project().GetHwnd()), system = HWND(Systems().GetHwnd());
    RestoreMdiCh(project);
    Pump();
    // Groups 1 to 4 of the project: "Remove VORN Item", "Add VORN Item",
    // Save and Close, "&Debug" and "Compile"; group 5 of the system.
    HMENU bar = GetMenu(frame);
    auto projectGroups = [&] {
        return std::vector<bool>{
            Grayed(IDM_REMOVE),
            (GetMenuState(GetSubMenu(bar, 0), 7, MF_BYPOSITION) & MF_GRAYED) != 0,
            Grayed(IDM_SAVEVORN),
            Grayed(IDM_CLOSEVORN),
            (GetMenuState(bar, 3, MF_BYPOSITION) & MF_GRAYED) != 0,
            Grayed(IDM_COMPILE)};
    };
    const std::vector<bool> enabled(6, false), grayed(6, true);
    if (!ntSide) {
        EXPECT_EQ(projectGroups(), enabled) << "the active project window enables them";
    }

    HWND editor = MakeEditor("a.cpp", "", false);
    ASSERT_EQ(GetMdi(), editor);
    EXPECT_FALSE(Grayed(IDM_SAVEFILE));
    if (ntSide) {
        // Only the commands switch the groups: New VORN enabled 2 to 4 and
        // nothing grayed them since.
        EXPECT_EQ(projectGroups(), (std::vector<bool>{true, false, false, false, false, false}));
        EXPECT_FALSE(Grayed(IDM_SAVEENGINE));
    } else {
        EXPECT_EQ(projectGroups(), grayed);
        EXPECT_TRUE(Grayed(IDM_SAVEENGINE));
    }

    RestoreMdiCh(project);
    Pump();
    if (ntSide) {
        EXPECT_FALSE(Grayed(IDM_SAVEFILE)) << "the editor's group stays";
        EXPECT_TRUE(Grayed(IDM_REMOVE));
    } else {
        EXPECT_EQ(projectGroups(), enabled);
        EXPECT_TRUE(Grayed(IDM_SAVEFILE)) << "the editor lost activation";
    }

    RestoreMdiCh(system);
    Pump();
    EXPECT_FALSE(Grayed(IDM_SAVEENGINE));
    EXPECT_EQ(Grayed(IDM_SAVEVORN), !ntSide);
}

TEST_P(Frame, ActivatingAWindowGivesTheFocusToItsOwnControl) {
    StartOn(GetParam());
    Foreground();
    HWND first = MakeEditor("one.cpp", "1", false);
    HWND second = MakeEditor("two.cpp", "2", false);
    ASSERT_EQ(GetMdi(), second);
    EXPECT_EQ(GetFocus(), GetWindow(second, GW_CHILD));
    // What a click on its title bar does: the child activates itself.
    SendMessageA(first, WM_CHILDACTIVATE, 0, 0);
    Pump();
    EXPECT_EQ(GetMdi(), first);
    EXPECT_EQ(GetFocus(), GetWindow(first, GW_CHILD));

    Command(IDM_NEWVORN);
    HWND project = HWND(Project().GetHwnd());
    SendMessageA(second, WM_CHILDACTIVATE, 0, 0);
    SendMessageA(project, WM_CHILDACTIVATE, 0, 0);
    Pump();
    EXPECT_EQ(GetMdi(), project);
    EXPECT_EQ(GetFocus(), GetWindow(project, GW_CHILD))
        << "the project window's list; the focus is on a " << ClassOf(GetFocus()) << " in a "
        << ClassOf(GetParent(GetFocus()));
}

TEST_F(Frame, CloseFileWithOnlyTheProjectAndSystemWindowsSaysSoOnce) {
    Start();
    Command(IDM_NEWVORN);
    Command(IDM_NEWENGINE);
    shown.clear();
    Command(IDM_CLOSEFILE);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There is no File Open");
    EXPECT_EQ(shown[0].caption, "WARNING");
    EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONSTOP));
    EXPECT_TRUE(IsWindow(HWND(Project().GetHwnd())));
    EXPECT_TRUE(IsWindow(HWND(Systems().GetHwnd())));

    // An editor behind both is found and closed.
    HWND editor = MakeEditor("a.cpp", "", false);
    RestoreMdiCh(HWND(Project().GetHwnd()));
    Pump();
    shown.clear();
    Command(IDM_CLOSEFILE);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(IsWindow(editor));
}

TEST_F(Frame, AHeldButtonShowsItsPressedPicture) {
    StartOn(false);
    Foreground();
    for (const ToolButton& tb : ToolButtons()) {
        SCOPED_TRACE(tb.id);
        HWND b = GetDlgItem(hTool, tb.id);
        ASSERT_NE(b, nullptr);
        UpdateWindow(b);
        // The raised picture is light at its top left, the sunken one dark.
        EXPECT_EQ(PixelOf(b, 1, 1), RGB(255, 255, 255));
        SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        UpdateWindow(b);
        EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
        EXPECT_EQ(PixelOf(b, 1, 1), RGB(128, 128, 128));
        // Let go outside the button: no command, the picture at rest again.
        SendMessageA(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 200));
        SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
        UpdateWindow(b);
        EXPECT_EQ(PixelOf(b, 1, 1), RGB(255, 255, 255));
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Project().VORNState, 0);
}

TEST_F(Frame, EachButtonDrawsItsOwnPicturesAtRestAndHeld) {
    StartOn(false);
    // Draws a button into a memory picture and returns its pixels.
    auto draw = [&](int id, bool held) {
        HDC screen = GetDC(nullptr);
        HDC mem = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, 25, 25);
        HGDIOBJ old = SelectObject(mem, bmp);
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_BUTTON;
        d.CtlID = UINT(id);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = held ? ODS_SELECTED : 0;
        d.hwndItem = GetDlgItem(hTool, id);
        d.hDC = mem;
        d.rcItem = {0, 0, 25, 25};
        EXPECT_TRUE(SendMessageA(hTool, WM_DRAWITEM, WPARAM(id), LPARAM(&d)));
        std::vector<COLORREF> px;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x) px.push_back(GetPixel(mem, x, y));
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        ReleaseDC(nullptr, screen);
        return px;
    };
    std::vector<std::vector<COLORREF>> pictures;
    for (const ToolButton& tb : ToolButtons()) {
        pictures.push_back(draw(tb.id, false));
        pictures.push_back(draw(tb.id, true));
    }
    // Sixteen different pictures: every button its own, held or not.
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
}

TEST_F(Frame, ButtonsSendTheMenusCommandsAndCompileReportsNoFailure) {
    StartOn(false);
    std::vector<Sent> sent;
    g_sent = &sent;
    g_frameProc = WNDPROC(SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(Recorder)));
    for (const ToolButton& tb : ToolButtons())
        SendMessageA(GetDlgItem(hTool, tb.id), BM_CLICK, 0, 0);
    Pump();
    SetWindowLongPtrA(frame, GWLP_WNDPROC, LONG_PTR(g_frameProc));
    g_sent = nullptr;
    std::vector<int> ids;
    for (const Sent& s : sent) {
        ids.push_back(s.id);
        EXPECT_EQ(s.from, hTool);
    }
    EXPECT_EQ(ids, (std::vector<int>{IDM_NEWVORN, IDM_OPENVORN, IDM_NEWENGINE, IDM_OPENENGINE,
                                     IDM_NEWFILE, IDM_DEBUG, IDM_COMPILE, IDM_EXECUTE}));

    // Through the real frame: the button runs the command, and compile
    // shows only what the command itself shows.
    SendMessageA(GetDlgItem(hTool, 10), BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(Project().VORNState, 1);
    shown.clear();
    SendMessageA(GetDlgItem(hTool, 16), BM_CLICK, 0, 0);
    Pump();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Save Project before compile");
}

TEST_F(Frame, InitFactsBaseStaysEnabledAfterItsSystemIsClosed) {
    WriteLse("f.lse", WithFacts({"Temp"}));
    Start();
    ChooseAndRun(IDM_OPENENGINE, Path("f.lse"));
    ASSERT_FALSE(Grayed(IDM_KNOWVALUE));
    Command(IDM_CLOSEENGINE);
    EXPECT_EQ(Systems().EngineState, 0);
    EXPECT_TRUE(Grayed(IDM_SAVEENGINE));
    EXPECT_TRUE(Grayed(IDM_RESREMOVE));
    EXPECT_FALSE(Grayed(IDM_KNOWVALUE));
    shown.clear();
    Command(IDM_KNOWVALUE);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There is not Opened VORN System");
}

// Without vshelp.hlp in the working directory, Help opens the manual beside
// the program in the browser, at the section of the context.
TEST_F(Frame, HelpWithoutTheHelpFileOpensTheManualInTheBrowser) {
    Start();
    std::vector<ProcessRequest> asked;
    SetProcessHook([&](const ProcessRequest& rq) {
        asked.push_back(rq);
        return ProcessAnswer{true, 0, 0};
    });
    Command(IDM_HELPCONTENTS);
    Command(IDM_HELPINDEX);
    OpenHelp(frame, 93);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(asked.size(), 3u);
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string address = "file:///" + std::string(exe);
    address = address.substr(0, address.find_last_of('\\') + 1) + "manual.html";
    for (char& c : address)
        if (c == '\\') c = '/';
    const char* sections[] = {"", "#commands", "#tool-settings"};
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_TRUE(asked[i].open) << i;
        EXPECT_EQ(asked[i].commandLine, address + sections[i]) << i;
    }
}

// Where no browser can be started, the manual shows inside the workbench: a
// read-only window with its text, the section asked for at the top; one
// window, reused by the next request.
TEST_F(Frame, WithoutABrowserHelpShowsTheManualInAWindowOfItsOwn) {
    Start();
    SetProcessHook([](const ProcessRequest&) { return ProcessAnswer{false, 0, 2}; });
    auto manualWindows = [&] {
        std::vector<HWND> found;
        for (HWND w = GetWindow(hMdiC, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (WindowTitle(w) == kManualTitle) found.push_back(w);
        return found;
    };
    // The first lines shown, blank ones left out.
    auto shownLines = [](HWND edit, int count) {
        std::vector<std::string> lines;
        int n = int(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
        for (int i = int(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
             i < n && int(lines.size()) < count; ++i) {
            char buf[512];
            *reinterpret_cast<WORD*>(buf) = sizeof buf - 1;
            LRESULT got = SendMessageA(edit, EM_GETLINE, WPARAM(i), LPARAM(buf));
            if (got > 0) lines.emplace_back(buf, size_t(got));
        }
        return lines;
    };
    Command(IDM_HELPINDEX);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(manualWindows().size(), 1u);
    HWND m = manualWindows()[0];
    EXPECT_EQ(GetMdi(), m);
    EXPECT_FALSE(IsEditor(m));  // no editor command writes it anywhere
    HWND edit = GetWindow(m, GW_CHILD);
    EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(shownLines(edit, 1), std::vector<std::string>{"14. Commands"});

    // The tools dialog's Help button: the same window, at its section. The
    // dialog itself, not the fixture's stand-in, is wanted.
    MakeEditor("notes.cpp", "", false);
    SetDialogHook(nullptr);
    EXPECT_TRUE(InDialog(
        "Compile Tools",
        [](HWND dlg) {
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_TB_HELP, BN_CLICKED),
                         LPARAM(GetDlgItem(dlg, IDC_TB_HELP)));
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         LPARAM(GetDlgItem(dlg, IDCANCEL)));
        },
        [&] { Command(IDM_TOOLS); }));
    EXPECT_EQ(manualWindows(), std::vector<HWND>{m});
    EXPECT_EQ(GetMdi(), m);
    EXPECT_EQ(shownLines(edit, 1), std::vector<std::string>{"13. Tool settings"});
    Command(IDM_HELPCONTENTS);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(shownLines(edit, 1), std::vector<std::string>{"VornStudio 2.0a - User manual"});
    EXPECT_TRUE(shown.empty());
}

// Each toolbar button tells what it does with its menu item's text, from
// the moment the pointer comes over the toolbar.
TEST_F(Frame, ToolbarButtonsHaveTheirMenuItemsAsTips) {
    StartOn(false);
    ASSERT_NE(hTool, nullptr);
    HWND first = GetDlgItem(hTool, ToolButtons()[0].id);
    SendMessageA(first, WM_SETCURSOR, WPARAM(first), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    HWND tips = ToolbarTips(hTool);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(ClassOf(tips), "tooltips_class32");
    std::vector<std::string> texts;
    for (const auto& b : ToolButtons()) {
        char buf[1024] = "";
        TOOLINFOA ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = hTool;
        ti.uId = UINT_PTR(GetDlgItem(hTool, b.id));
        ti.lpszText = buf;
        SendMessageA(tips, TTM_GETTEXTA, sizeof buf, LPARAM(&ti));
        texts.push_back(buf);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"New VORN", "Open VORN", "New VORN System",
                                               "Open VORN System", "New File", "Debug", "Compile",
                                               "Execute"}));
}

// With vshelp.hlp in the working directory the help engine opens it, at its
// contents or at the context; the browser is not asked.
TEST_F(Frame, HelpWithTheHelpFileAsksTheHelpEngine) {
    WriteFile("vshelp.hlp", "help");
    Start();
    struct Asked {
        std::string file;
        UINT command;
        ULONG_PTR data;
    };
    std::vector<Asked> engine;
    SetHelpEngineHook([&](HWND, const std::string& file, UINT command, ULONG_PTR data) {
        engine.push_back({file, command, data});
    });
    int browser = 0;
    SetProcessHook([&](const ProcessRequest&) {
        ++browser;
        return ProcessAnswer{true, 0, 0};
    });
    Command(IDM_HELPCONTENTS);
    Command(IDM_HELPINDEX);
    OpenHelp(frame, 93);
    EXPECT_EQ(browser, 0);
    ASSERT_EQ(engine.size(), 3u);
    const std::pair<UINT, ULONG_PTR> want[] = {
        {HELP_CONTENTS, 1}, {HELP_CONTEXT, 110}, {HELP_CONTEXT, 93}};
    for (size_t i = 0; i < engine.size(); ++i) {
        EXPECT_EQ(engine[i].file, Path("vshelp.hlp")) << i;
        EXPECT_EQ(engine[i].command, want[i].first) << i;
        EXPECT_EQ(engine[i].data, want[i].second) << i;
    }
    EXPECT_TRUE(shown.empty());
}
