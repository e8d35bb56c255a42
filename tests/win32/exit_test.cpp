// The exit sequence: its questions, what each answer saves or keeps.
#include "shell/win32/app.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/resource.h"
#include "workbench.h"

namespace {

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
    void OpenModifiedProject(const std::string& path) {
        vs::VSPROJECT& pro = Project();
        pro.NamePro(path);
        ASSERT_EQ(pro.CreatePro(), 0);
        pro.VORNState = 1;
        pro.NameMain("main.cpp");  // marks the project modified
    }
    void Exit() {
        shown.clear();
        Command(IDM_EXIT);
    }
    bool FrameAlive() const { return IsWindow(frame); }
    // What was asked before the closing credits box.
    std::vector<std::string> Questions() const {
        auto t = Texts(shown);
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

// The window asked about is brought forward while its question is up.
TEST_F(ExitSequence, TheEditorAskedAboutIsInFront) {
    Start();
    HWND below = MakeEditor(Path("below.cpp").c_str(), "below", true);
    HWND top = MakeEditor(Path("top.cpp").c_str(), "top", false);
    std::vector<HWND> inFront;
    SetMessageBoxHook([&](HWND, const std::string& text, const std::string& caption, UINT) {
        shown.push_back({text, caption, 0});
        inFront.push_back(GetMdi());
        return IDCANCEL;
    });
    Exit();
    EXPECT_EQ(Questions(), std::vector<std::string>{FileQuestion(Path("below.cpp"))});
    EXPECT_EQ(inFront, std::vector<HWND>{below});
    EXPECT_TRUE(IsWindow(top));
}

TEST_F(ExitSequence, AFailedSaveKeepsTheProjectOpen) {
    Start();
    OpenModifiedProject(Path("missing\\dir\\p.vrn"));
    answers = {IDYES};
    Exit();
    EXPECT_TRUE(FrameAlive());
    EXPECT_EQ(Project().VORNState, 1);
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
            Command(IDM_NEWENGINE);
            Systems().Engmod = 1;
            if (!c.path.empty()) Systems().NameSys(Path(c.path));
        } else {
            OpenModifiedProject("untitled.vrn");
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
