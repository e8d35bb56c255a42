// The exit sequence: its questions, what each answer saves or keeps.
#include "shell/win32/app.h"
#include "shell/win32/mdi.h"
#include "shell/win32/resource.h"
#include "workbench.h"

namespace {

std::vector<std::string> Texts(const std::vector<ShownBox>& shown) {
    std::vector<std::string> t;
    for (const auto& b : shown) t.push_back(b.caption + ": " + b.text);
    return t;
}

const char kCloseQuestion[] =
    "Close VORN Project: VORN Project has been changed. Save before Close?";
const char kSystemQuestion[] = "Close VORN Project: Save Current VORN System";
const char kFileQuestion[] = "Close notification: File Has been change. Save before Closing?";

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
    EXPECT_EQ(Questions(), std::vector<std::string>{kCloseQuestion});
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

TEST_F(ExitSequence, CancelAtTheSystemKeepsItButTheProjectIsClosed) {
    Start();
    OpenModifiedProject(Path("p.vrn"));
    Systems().EngineState = 1;
    Systems().Engmod = 1;
    answers = {IDNO, IDCANCEL};
    Exit();
    EXPECT_EQ(Questions(), (std::vector<std::string>{kCloseQuestion, kSystemQuestion}));
    EXPECT_TRUE(FrameAlive());
    EXPECT_EQ(Project().VORNState, 0);
    EXPECT_FALSE(IsWindow(HWND(Project().GetHwnd())));
    EXPECT_EQ(Systems().EngineState, 1);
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

TEST_F(ExitSequence, OnlyTheTopMostEditorIsAskedAbout) {
    Start();
    MakeEditor(Path("below.cpp").c_str(), "below", true);
    MakeEditor("untitled", "int main() {}\n", true);
    answers = {IDYES};
    dialogAnswers = {FileDlgAnswer{true, Path("saved.cpp"), 0}};
    Exit();
    EXPECT_EQ(Questions(), std::vector<std::string>{kFileQuestion});
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Save File As ...");
    EXPECT_EQ(dialogs[0].defExt, ".cpp");
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(ReadFile(Path("saved.cpp")), "int main() {}\n");
    EXPECT_TRUE(ReadFile(Path("below.cpp")).empty());
    EXPECT_FALSE(FrameAlive());
}

TEST_F(ExitSequence, AnUnchangedTopMostEditorAsksNothing) {
    Start();
    MakeEditor(Path("below.cpp").c_str(), "below", true);
    MakeEditor(Path("top.cpp").c_str(), "top", false);
    Exit();
    EXPECT_TRUE(Questions().empty());
    EXPECT_FALSE(FrameAlive());
}

TEST_F(ExitSequence, TheSystemMenuCloseRunsTheSequence) {
    Start();
    OpenModifiedProject(Path("p.vrn"));
    answers = {IDCANCEL};
    SendMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_TRUE(FrameAlive());
    EXPECT_EQ(Questions(), std::vector<std::string>{kCloseQuestion});
}
