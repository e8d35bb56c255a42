// The exit sequence: its questions, what each answer saves or keeps.
#include <filesystem>

#include "shell/win32/app.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/resource.h"
#include "workbench.h"

namespace {

// Drives the program's exit and checks which questions come up, in which order, and what each
// answer saves, closes or keeps. Boxes are recorded in shown while queued answers are used up one
// by one, and this helper flattens each box to "caption: text" so that a whole sequence compares
// as one vector. A project is asked about before a system, and a Cancel or a failed save ends the
// sequence with the frame still alive.
std::vector<std::string> Texts(const std::vector<ShownBox>& shown) {
    std::vector<std::string> t;
    for (const auto& b : shown) t.push_back(b.caption + ": " + b.text);
    return t;
}

// Each question names the file it is about, after the question itself.
std::string CloseQuestion(const std::string& name) {
    return "Close VORN Project: VORN Project has been changed. Save before Close?\n\n" + name;
}
std::string SystemQuestion(const std::string& name) {
    return "Close VORN System: Save Current VORN System\n\n" + name;
}
std::string FileQuestion(const std::string& name) {
    return "Close notification: File Has been change. Save before Closing?\n\n" + name;
}

}  // namespace

class ExitSequence : public Workbench {
  protected:
    // An ASSERT that fails here leaves only this helper, and the calling test runs on.
    void OpenModifiedProject(const std::string& path) {
        vs::VSPROJECT& pro = Project();
        pro.NamePro(path);
        ASSERT_EQ(pro.CreatePro(), 0);
        // Set by hand because no menu command opened the project; the tests read 1 as open and 0
        // as closed.
        pro.VORNState = 1;
        pro.NameMain("main.cpp");  // marks the project modified
    }
    void Exit() {
        // Drops boxes from the setup, so that indexes into shown count from the first question of
        // the exit.
        shown.clear();
        Command(IDM_EXIT);
    }
    bool FrameAlive() const { return IsWindow(frame); }
    // What was asked before the closing credits box.
    std::vector<std::string> Questions() const {
        auto t = Texts(shown);
        // rfind from position 0 is a "starts with" test. Only the last box can be the credits, and
        // back() needs the check for an empty vector.
        if (!t.empty() && t.back().rfind("VornStudio: ", 0) == 0) t.pop_back();
        return t;
    }
};

TEST_F(ExitSequence, NothingOpenClosesAtOnce) {
    Start();
    Exit();
    EXPECT_FALSE(FrameAlive());
    EXPECT_TRUE(Questions().empty());
}

TEST_F(ExitSequence, YesSavesTheProjectThenCloses) {
    Start();
    OpenModifiedProject(Path("p.vrn"));
    answers = {IDYES};
    Exit();
    EXPECT_EQ(Questions(), std::vector<std::string>{CloseQuestion(Path("p.vrn"))});
    EXPECT_FALSE(FrameAlive());
    EXPECT_EQ(ReadFile(Path("p.vrn")).size(), 4096u);
}

TEST_F(ExitSequence, CancelKeepsEverything) {
    Start();
    OpenModifiedProject(Path("p.vrn"));
    answers = {IDCANCEL};
    Exit();
    EXPECT_TRUE(FrameAlive());
    EXPECT_EQ(Project().VORNState, 1);
    EXPECT_TRUE(IsWindow(HWND(Project().GetHwnd())));
    // An empty read is how these tests tell that nothing was written.
    EXPECT_TRUE(ReadFile(Path("p.vrn")).empty());
}

// Everything is asked about before anything is closed: a Cancel at the
// system or at an editor leaves the project open too, and the menus right.
TEST_F(ExitSequence, CancelAnywhereKeepsEverythingOpen) {
    for (int cancelAt : {1, 2}) {
        SCOPED_TRACE(cancelAt);
        Start();
        OpenModifiedProject(Path("p.vrn"));
        Systems().NameSys(Path("s.lse"));
        Systems().EngineState = 1;
        Systems().Engmod = 1;
        HWND ed = MakeEditor(Path("notes.cpp").c_str(), "typed", true);
        answers = {IDNO, cancelAt == 1 ? IDCANCEL : IDNO, IDCANCEL};
        Exit();
        std::vector<std::string> asked = {CloseQuestion(Path("p.vrn")),
                                          SystemQuestion(Path("s.lse")),
                                          FileQuestion(Path("notes.cpp"))};
        asked.resize(size_t(cancelAt) + 1);
        EXPECT_EQ(Questions(), asked);
        EXPECT_TRUE(FrameAlive());
        EXPECT_EQ(Project().VORNState, 1);
        EXPECT_TRUE(IsWindow(HWND(Project().GetHwnd())));
        EXPECT_EQ(Systems().EngineState, 1);
        EXPECT_TRUE(IsWindow(ed));
        TearDown();
        SetUp();
    }
}

// The window asked about is brought forward while its question is up: the
// project's, the system's, an editor's below another.
TEST_F(ExitSequence, TheWindowAskedAboutIsInFront) {
    Start();
    OpenModifiedProject(Path("p.vrn"));
    vs::VSSYSTEMS& sys = Systems();
    sys.NameSys(Path("s.lse"));
    ASSERT_EQ(sys.CreateSys(), 0);
    sys.EngineState = 1;
    sys.Engmod = 1;
    HWND below = MakeEditor(Path("below.cpp").c_str(), "below", true);
    HWND top = MakeEditor(Path("top.cpp").c_str(), "top", false);
    std::vector<HWND> inFront;
    answers = {IDNO, IDNO, IDCANCEL};
    SetMessageBoxHook([&](HWND, const std::string& text, const std::string& caption, UINT) {
        shown.push_back({text, caption, 0});
        inFront.push_back(GetMdi());
        int a = answers.front();
        answers.pop_front();
        return a;
    });
    Exit();
    EXPECT_EQ(Questions(),
              (std::vector<std::string>{CloseQuestion(Path("p.vrn")), SystemQuestion(Path("s.lse")),
                                        FileQuestion(Path("below.cpp"))}));
    EXPECT_EQ(inFront, (std::vector<HWND>{HWND(Project().GetHwnd()), HWND(sys.GetHwnd()), below}));
    EXPECT_TRUE(IsWindow(top));
}

TEST_F(ExitSequence, AFailedSaveKeepsTheProjectOpen) {
    Start();
    OpenModifiedProject(Path("missing\\dir\\p.vrn"));
    answers = {IDYES};
    Exit();
    EXPECT_TRUE(FrameAlive());
    EXPECT_EQ(Project().VORNState, 1);
    // The question and then the warning. The frame stays, so no credits box was there to drop and
    // shown has the same indexes.
    ASSERT_EQ(Questions().size(), 2u);
    EXPECT_EQ(shown[1].caption, "WARNING");
    EXPECT_EQ(shown[1].text, "No such file or directory");
}

// Every modified editor is asked about, the top-most first, even with list
// windows between them; Cancel at any of them keeps the program.
TEST_F(ExitSequence, EveryModifiedEditorIsAskedAbout) {
    struct Case {
        std::vector<int> answers;
        bool saved, closed;
    } cases[] = {
        {{IDYES, IDNO}, true, true},
        {{IDNO, IDCANCEL}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers[0]);
        Start();
        HWND below = MakeEditor(Path("below.cpp").c_str(), "below", true);
        CrearMdiCh("Message", "Debug Errors");
        MakeEditor("untitled", "int main() {}\n", true);
        answers.assign(c.answers.begin(), c.answers.end());
        dialogAnswers = {FileDlgAnswer{true, Path("saved.cpp"), 0}};
        Exit();
        EXPECT_EQ(Questions(), (std::vector<std::string>{FileQuestion("untitled"),
                                                         FileQuestion(Path("below.cpp"))}));
        EXPECT_EQ(ReadFile(Path("saved.cpp")), c.saved ? "int main() {}\n" : "");
        EXPECT_TRUE(ReadFile(Path("below.cpp")).empty());
        EXPECT_EQ(FrameAlive(), !c.closed);
        EXPECT_EQ(IsWindow(below) != 0, !c.closed) << "the editor answered Cancel stays";
        if (c.saved) {
            ASSERT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(dialogs[0].title, "Save File As ...");
            EXPECT_EQ(dialogs[0].defExt, ".cpp");
            EXPECT_TRUE(dialogs[0].save);
        }
        TearDown();
        SetUp();
    }
}

// Yes to an untitled editor, then Cancel in its name dialog: nothing is
// saved, so nothing is closed and the program stays.
TEST_F(ExitSequence, ACancelledNameForANewEditorStopsTheExit) {
    Start();
    OpenModifiedProject(Path("p.vrn"));
    HWND ed = MakeEditor("untitled", "int main() {}\n", true);
    answers = {IDNO, IDYES};
    Exit();
    EXPECT_EQ(Questions(),
              (std::vector<std::string>{CloseQuestion(Path("p.vrn")), FileQuestion("untitled")}));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Save File As ...");
    EXPECT_TRUE(FrameAlive());
    EXPECT_TRUE(IsWindow(ed));
    EXPECT_EQ(Project().VORNState, 1);
}

TEST_F(ExitSequence, UnchangedEditorsAskNothing) {
    Start();
    MakeEditor(Path("below.cpp").c_str(), "below", false);
    MakeEditor(Path("top.cpp").c_str(), "top", false);
    Exit();
    EXPECT_TRUE(Questions().empty());
    EXPECT_FALSE(FrameAlive());
}

// Yes with a save that does not happen (a name refused, a file that cannot be
// written) keeps the object and the program: closing would lose the changes.
TEST_F(ExitSequence, AnUnsavedProjectOrSystemStopsTheExit) {
    struct Case {
        const char* what;
        bool system;
        std::string path;  // empty: untitled, and its Save As is cancelled
    } cases[] = {
        {"untitled project, Save As cancelled", false, ""},
        {"untitled project, Save As fails", false, "missing\\dir\\p.vrn"},
        {"untitled system, Save As cancelled", true, ""},
        {"system whose save fails", true, "missing\\dir\\s.lse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        if (c.system) {
            // Goes through the command, since the check below needs a real system window.
            Command(IDM_NEWENGINE);
            Systems().Engmod = 1;
            // A named system is saved straight to its path, which fails here. Left untitled, it
            // goes to Save As, where no queued answer means Cancel.
            if (!c.path.empty()) Systems().NameSys(Path(c.path));
        } else {
            OpenModifiedProject("untitled.vrn");
            // The project stays untitled in both cases; the bad path arrives as the answer to Save
            // As.
            if (!c.path.empty()) dialogAnswers = {FileDlgAnswer{true, Path(c.path), 0}};
        }
        answers = {IDYES};
        Exit();
        EXPECT_TRUE(FrameAlive());
        if (c.system) {
            EXPECT_EQ(Systems().EngineState, 1);
            EXPECT_TRUE(IsWindow(HWND(Systems().GetHwnd())));
        } else {
            EXPECT_EQ(Project().VORNState, 1);
            EXPECT_TRUE(IsWindow(HWND(Project().GetHwnd())));
        }
        TearDown();
        SetUp();
    }
}

// The question boxes of the exit have no owner, so the frame can take a
// second Exit while one is up; it must change nothing.
TEST_F(ExitSequence, ASecondExitWhileTheFirstAsksChangesNothing) {
    Start();
    OpenModifiedProject(Path("p.vrn"));
    int asked = 0;
    SetMessageBoxHook([&](HWND, const std::string& text, const std::string& caption, UINT) {
        shown.push_back({text, caption, 0});
        if (++asked == 1) SendMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
        return IDCANCEL;
    });
    Exit();
    EXPECT_EQ(Questions(), std::vector<std::string>{CloseQuestion(Path("p.vrn"))});
    EXPECT_TRUE(FrameAlive());
    EXPECT_EQ(Project().VORNState, 1);
}

TEST_F(ExitSequence, TheSystemMenuCloseRunsTheSequence) {
    Start();
    OpenModifiedProject(Path("p.vrn"));
    answers = {IDCANCEL};
    SendMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_TRUE(FrameAlive());
    EXPECT_EQ(Questions(), std::vector<std::string>{CloseQuestion(Path("p.vrn"))});
}

namespace {

// A visible top-level window of that process, class and caption (any caption
// when null), other than `not_this`; or null.
HWND WindowOf(DWORD pid, const char* cls, const char* caption, HWND not_this = nullptr) {
    struct Search {
        DWORD pid;
        const char *cls, *caption;
        HWND not_this, found;
    } s{pid, cls, caption, not_this, nullptr};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD p = 0;
            GetWindowThreadProcessId(w, &p);
            char c[32] = "", text[128] = "";
            GetClassNameA(w, c, sizeof c);
            GetWindowTextA(w, text, sizeof text);
            if (p != s->pid || w == s->not_this || std::string(c) != s->cls ||
                (s->caption && std::string(text) != s->caption) || !IsWindowVisible(w))
                return TRUE;
            s->found = w;
            return FALSE;
        },
        LPARAM(&s));
    return s.found;
}

}  // namespace

// The program itself, from its About box to its end: the closing box comes
// once, and the program ends when it is answered.
TEST(ExitProgram, TheClosingBoxComesOnce) {
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    const std::string dir =
        std::string(tmp) + "vs_exit_program_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
    std::string cmd = std::string("Z:") + VORNSTUDIO_EXE;
    for (char& c : cmd)
        if (c == '/') c = '\\';
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               dir.c_str(), &si, &pi))
        << GetLastError();
    auto running = [&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT; };
    // Each wait below ends with what it waits for or with the program's end;
    // a minute is the limit for a loaded machine.
    auto waitFor = [&](const std::function<HWND()>& find) {
        HWND w = nullptr;
        for (int i = 0; i < 600 && !w && running(); ++i, Sleep(100)) w = find();
        return w;
    };
    const DWORD pid = pi.dwProcessId;
    HWND about = waitFor([&] { return WindowOf(pid, "#32770", "About VornStudio"); });
    ASSERT_NE(about, nullptr) << "no About box";
    PostMessageA(about, WM_COMMAND, IDOK, 0);
    HWND frame = waitFor([&] {
        HWND f = WindowOf(pid, "VornStudioWin", nullptr);
        return f && IsWindowEnabled(f) ? f : nullptr;
    });
    ASSERT_NE(frame, nullptr) << "no frame after the About box";
    PostMessageA(frame, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0);

    int boxes = 0;
    for (HWND box = nullptr;;) {
        box = waitFor([&] { return WindowOf(pid, "#32770", "VornStudio", box); });
        if (!box) break;  // the program ended
        ++boxes;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        for (int i = 0; i < 600 && IsWindow(box); ++i) Sleep(100);
        if (boxes > 2) break;
    }
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = DWORD(-1);
    GetExitCodeProcess(pi.hProcess, &code);
    if (running()) TerminateProcess(pi.hProcess, 9);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(code, 0u);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
