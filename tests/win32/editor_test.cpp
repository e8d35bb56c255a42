// Editor windows: files load and save byte for byte, with their questions.
#include <windows.h>

#include <commdlg.h>

#include "shell/win32/app.h"
#include "shell/win32/mdi.h"
#include "shell/win32/editor.h"
#include "shell/win32/resource.h"
#include "workbench.h"

// Drives the frame's file commands against live editor windows and compares the outcome on disk,
// in the window title and in the edit control's modify flag. The helpers act on whichever MDI
// child is on top at that moment, so opening or raising another window changes what they read. A
// test calls Start, queues replies in `dialogAnswers` and `answers`, issues a command, then checks
// `dialogs` and `shown` for what the user would have been asked.
class Editor : public Workbench {
  protected:
    HWND Top() const { return GetMdi(); }
    // Takes the first child of the top window, which is the text control only while an editor is
    // on top.
    HWND Edit() const { return GetWindow(GetMdi(), GW_CHILD); }
    std::string Title() const {
        char t[256] = "";
        GetWindowTextA(Top(), t, sizeof t);
        return t;
    }
    bool Modified() const { return SendMessageA(Edit(), EM_GETMODIFY, 0, 0) != 0; }
    // Replaces the whole text. Text set by program does not count as a user's edit, so the modify
    // flag is raised by hand, and only after the text is in place.
    void Type(const char* text) {
        SetWindowTextA(Edit(), text);
        SendMessageA(Edit(), EM_SETMODIFY, TRUE, 0);
    }
    // Bypasses the file dialog, so `dialogs` gets no entry and the path need not exist.
    void OpenEditorAt(const std::string& path) {
        OpenEdit(path.c_str());
        Pump();
    }
    void OpenThroughDialog(const std::string& path) {
        // The reply has to be queued first, because the dialog is answered while the command runs.
        dialogAnswers.push_back({true, path, 0});
        Command(IDM_OPENFILE);
    }
};

TEST_F(Editor, OpenFileLoadsBytesAndSavesThemUnchanged) {
    Start();
    // Mixed line ends expose conversion in either direction: these 24 bytes would become 26 if
    // each bare \n grew a \r, and 23 if the \r were dropped.
    const std::string bytes = "line one\nline two\r\nlast\n";
    WriteFile("a.cpp", bytes);
    OpenThroughDialog(Path("a.cpp"));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "Open File");
    EXPECT_EQ(dialogs[0].filters, (FileFilters{{" Files (*.cpp)", "*.cpp"}}));
    EXPECT_EQ(dialogs[0].defExt, ".cpp");
    // The mask checks that these three flags are set and lets others pass.
    EXPECT_EQ(dialogs[0].flags & (OFN_CREATEPROMPT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY),
              DWORD(OFN_CREATEPROMPT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
    EXPECT_EQ(Title(), Path("a.cpp"));
    EXPECT_EQ(vs::Ws().EditState, 1);
    Command(IDM_SAVEFILE);
    EXPECT_EQ(ReadFile(Path("a.cpp")), bytes);
    EXPECT_TRUE(shown.empty());
}

TEST_F(Editor, AShorterTextLeavesTheFileExactlyThatLong) {
    Start();
    // These 35 bytes must be cut off by the save; overwriting only the start would leave "abcuch
    // longer text...".
    WriteFile("a.cpp", "a much longer text than the new one");
    OpenThroughDialog(Path("a.cpp"));
    Type("abc");
    Command(IDM_SAVEFILE);
    EXPECT_EQ(ReadFile(Path("a.cpp")), "abc");
    EXPECT_FALSE(Modified());
}

TEST_F(Editor, SavingUntitledAsksForANameAndCancelKeepsItUntitledAndModified) {
    Start();
    Command(IDM_NEWFILE);
    EXPECT_EQ(Title(), "untitled");
    Type("text");
    // With no reply queued in `dialogAnswers`, the name dialog counts as cancelled.
    Command(IDM_SAVEFILE);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "Save File As ...");
    EXPECT_TRUE(dialogs[0].flags & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(Title(), "untitled");
    EXPECT_TRUE(Modified());
}

TEST_F(Editor, SaveAsRenamesTheWindowAndWrites) {
    Start();
    Command(IDM_NEWFILE);
    Type("int x;");
    dialogAnswers.push_back({true, Path("b.cpp"), 0});
    Command(IDM_SAVEASFILE);
    EXPECT_EQ(Title(), Path("b.cpp"));
    EXPECT_EQ(ReadFile(Path("b.cpp")), "int x;");
    EXPECT_FALSE(Modified());
}

// Yes, then no name: nothing was saved, so the window and its text stay,
// as at Cancel. The question names the file.
TEST_F(Editor, ClosingModifiedUntitledWithYesAndNoNameKeepsTheWindow) {
    Start();
    Command(IDM_NEWFILE);
    HWND w = Top();
    Type("not lost");
    // Yes leads on to the name dialog, which has no queued reply and so gives no name.
    answers = {IDYES};
    Command(IDM_CLOSEFILE);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "File Has been change. Save before Closing?\n\nuntitled");
    EXPECT_EQ(shown[0].caption, "Close notification");
    EXPECT_EQ(dialogs.size(), 1u);
    // Comparing handles shows that the same window survived, not a new untitled one in its place.
    EXPECT_EQ(Top(), w);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(vs::Ws().EditState, 1);
}

TEST_F(Editor, CancelOnCloseKeepsTheWindow) {
    Start();
    Command(IDM_NEWFILE);
    Type("kept");
    answers = {IDCANCEL};
    Command(IDM_CLOSEFILE);
    EXPECT_NE(Top(), nullptr);
    EXPECT_TRUE(Modified());
}

TEST_F(Editor, SaveWithTheProjectWindowOnTopWritesNothing) {
    Start();
    WriteFile("a.cpp", "old");
    OpenThroughDialog(Path("a.cpp"));
    Type("new");
    // Creating the project puts its window above the modified editor, so both save commands meet a
    // top window that is no editor.
    Project().NamePro("untitled.vrn");
    ASSERT_EQ(Project().CreatePro(), 0);
    ASSERT_TRUE(Project().IsProWin(GetMdi()));
    Command(IDM_SAVEFILE);
    Command(IDM_SAVEASFILE);
    EXPECT_EQ(ReadFile(Path("a.cpp")), "old");
    EXPECT_TRUE(dialogs.size() == 1u);  // only the open dialog
}

TEST_F(Editor, CloseFileSkipsTheProjectWindowOrSaysThereIsNone) {
    Start();
    Project().NamePro("untitled.vrn");
    ASSERT_EQ(Project().CreatePro(), 0);
    Command(IDM_CLOSEFILE);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There is no File Open");
    EXPECT_EQ(shown[0].caption, "WARNING");
    EXPECT_EQ(shown[0].type, UINT(MB_OK | MB_ICONSTOP));

    // Created unmodified, so closing it has no reason to ask anything.
    HWND editor = MakeEditor("untitled", "", false);
    RestoreMdiCh(HWND(Project().GetHwnd()));  // project window on top again
    // Drops the warning from the first half, so the empty check below covers the second close
    // alone.
    shown.clear();
    Command(IDM_CLOSEFILE);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_TRUE(IsWindow(HWND(Project().GetHwnd())));
}

TEST_F(Editor, AFailedSaveSaysWhyAndKeepsTheTextModified) {
    Start();
    // The directories do not exist: the editor still opens, and the failure comes only when the
    // save tries to create the file.
    OpenEditorAt(Path("no\\such\\dir\\a.cpp"));
    Type("precious");
    Command(IDM_SAVEFILE);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "No Va be");
    EXPECT_EQ(shown[0].caption, "");
    EXPECT_EQ(shown[1].text, "No such file or directory");
    EXPECT_TRUE(Modified());

    // Closing it with Yes cannot store the text either: the window stays.
    shown.clear();
    answers = {IDYES};
    Command(IDM_CLOSEFILE);
    EXPECT_NE(Top(), nullptr);
}

// The rule editor saves and closes its rules text itself; any other editor
// works as ever meanwhile (RuleBox.TheFrameWorksMeanwhileWithoutLosingTheRules).
TEST_F(Editor, FileCommandsStandStillOnTheRuleEditorsText) {
    Start();
    WriteFile("a.cpp", "old");
    OpenThroughDialog(Path("a.cpp"));
    Type("new");
    vs::Ws().EditRule = 1;
    // Makes this ordinary editor pass for the rule editor: EditRule is set and the handle is that
    // of the top window.
    hRulesText = Top();
    Command(IDM_SAVEFILE);
    Command(IDM_CLOSEFILE);
    // The window's own system menu is a second way to close it, besides the menu command, and must
    // be held back as well.
    SendMessageA(Top(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_EQ(ReadFile(Path("a.cpp")), "old");
    EXPECT_NE(Top(), nullptr);
    EXPECT_TRUE(shown.empty());
}
