// The "VORN &Project" commands and the project window's double click.
#include <windows.h>

#include <commdlg.h>

#include <filesystem>

#include "commands_fixture.h"
#include "shell/workspace.h"
#include "shell/win32/mdi.h"

namespace {

using Texts = std::vector<std::string>;

}  // namespace

// Runs menu commands against a live frame and checks what each leaves behind: the project object,
// the rows of its list window, grayed menu entries, and the recorded message boxes and dialogs. A
// path queued by ChooseAndRun answers the next file dialog, and a dialog with nothing queued
// counts as cancelled. The recorders keep growing through a test, so a test clears them before it
// counts the effects of one step. Application dialogs are only recorded, and a function left in
// during runs while the next one is open.
class ProjectCommands : public Commands {
  protected:
    vs::VSPROJECT& Pro() { return Project(); }
    void NewProject() { Command(IDM_NEWVORN); }
};

TEST_F(ProjectCommands, RefusalsNameTheCommandAndAskForNoFile) {
    Start();
    const Refusal withoutProject[] = {
        {IDM_SAVEVORN, "There is not Opened VORN Project", "Save VORN Project"},
        {IDM_SAVEASVORN, "There is not Opened VORN Project", "Save VORN Project As..."},
        {IDM_ADDMAIN, "There is not Opened VORN Project", "Add VORN Main"},
        {IDM_ADDENGINE, "There is not Opened VORN Project", "Add VORN Main"},
        {IDM_ADDEXTERN, "There is not Opened VORN Project", "Add VORN Main"},
        {IDM_ADDDDE, "There is not Opened VORN Project", "Add VORN Main"},
        {IDM_ADDRESULT, "There is not Opened VORN Project", "Add Result"},
        {IDM_REMOVE, "There is not Opened VORN Project", "Remove VORN Item"},
    };
    // These rows hold only once the project has both a main file and a DDE file; without them the
    // last two commands would open a file dialog instead of refusing.
    const Refusal withProject[] = {
        {IDM_NEWVORN, "There is Opened VORN Project", "New VORN Project"},
        {IDM_OPENVORN, "There is Opened VORN Project", "Open VORN Project"},
        {IDM_ADDMAIN, "There is Opened VORN Main", "Add VORN Main"},
        {IDM_ADDDDE, "There is Opened DDE", "Add VORN Main"},
    };
    for (const auto& r : withoutProject) ExpectRefusal(r);
    // The last ExpectRefusal leaves its own box in shown, so it must go before the check that
    // closing says nothing.
    shown.clear();
    EXPECT_EQ(CloseVORN(frame), 0);  // nothing open: nothing asked
    EXPECT_TRUE(shown.empty());

    NewProject();
    ChooseAndRun(IDM_ADDMAIN, Path("main.cpp"));
    ChooseAndRun(IDM_ADDDDE, Path("io.dde"));
    for (const auto& r : withProject) ExpectRefusal(r);
}

TEST_F(ProjectCommands, FileDialogsAskAsEachCommandSays) {
    Start();
    // Open has to come before the new project, since it is refused while one is open. Its dialog
    // therefore becomes entry 0, and the loop below supplies entries 1 to 6 in the order of the
    // want table.
    Command(IDM_OPENVORN);
    NewProject();
    for (int id :
         {IDM_SAVEASVORN, IDM_ADDMAIN, IDM_ADDENGINE, IDM_ADDEXTERN, IDM_ADDDDE, IDM_ADDRESULT})
        Command(id);
    // Texts are compared exactly, including the space that starts the second description.
    const FileFilters vrn = {{"VORN Project Files (*.vrn)", "*.vrn"}, {" All Files (*.*)", "*.*"}};
    struct Want {
        bool save;
        FileFilters filters;
        const char *title, *ext;
        DWORD extra;
    };
    const Want want[] = {
        {false, vrn, "Open VORN Project", ".vrn", 0},
        {true, vrn, "Save VORN Project As...", ".vrn", OFN_OVERWRITEPROMPT},
        {false, {{"VORN Main Files (*.cpp)", "*.cpp"}}, "Add VORN Main", ".cpp", 0},
        {false, {{"VORN System Files (*.lse)", "*.lse"}}, "Add VORN System", ".lse", 0},
        {false, {{"VORN Extern Files (*.cpp)", "*.cpp"}}, "Add VORN Extern", ".cpp", 0},
        {false, {{"VORN DDE Files (*.dde)", "*.dde"}}, "Add VORN DDE", ".dde", 0},
        {false,
         {{"VORN Result Files (*.rst)", "*.rst"}, {" All Files (*.*)", "*.*"}},
         "Open VORN Result",
         ".rst",
         0},
    };
    // A fatal check, because the loop indexes want by the position in dialogs.
    ASSERT_EQ(dialogs.size(), std::size(want));
    for (size_t i = 0; i < dialogs.size(); ++i) {
        EXPECT_EQ(dialogs[i].save, want[i].save) << i;
        EXPECT_EQ(dialogs[i].filters, want[i].filters) << i;
        EXPECT_EQ(dialogs[i].title, want[i].title) << i;
        EXPECT_EQ(dialogs[i].defExt, want[i].ext) << i;
        // Only the two prompt flags are compared, so a command may pass other flags without
        // failing here.
        EXPECT_EQ(dialogs[i].flags & (OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT), want[i].extra) << i;
    }
    // Every cancelled dialog changed nothing but the Add Results mark.
    EXPECT_EQ(Lines(Pro().GetHwnd()), (Texts{"VORNName", "\tuntitled.vrn"}));
    EXPECT_EQ(Pro().VORNmod, 1);
    // The cancelled Add Result must stop at its file dialog and not go on to the Add_Box.
    EXPECT_TRUE(opened.empty());
}

TEST_F(ProjectCommands, SystemsAndExternsStopAtTheirLimitsAndDuplicatesCountWithoutCase) {
    Start();
    NewProject();
    // Fills the project with s1.lse to s8.lse, eight being the most it takes.
    for (int i = 1; i <= 8; ++i)
        ChooseAndRun(IDM_ADDENGINE, Path("s" + std::to_string(i) + ".lse"));
    ASSERT_EQ(Pro().EngNum, 8);
    // Only dialogs is cleared. Leaving shown alone means the single box expected next also proves
    // that the eight adds were silent.
    dialogs.clear();
    Command(IDM_ADDENGINE);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There is too much Systems");
    EXPECT_EQ(shown[0].caption, "Add VORN System");
    EXPECT_TRUE(dialogs.empty());

    // The count falls from 8 to 7, so the next add passes the limit and is turned away only for
    // being a duplicate. That happens without a message, and the count stays 7.
    Pro().DeleteSys(Pro().PEng);  // room for one more
    shown.clear();
    ChooseAndRun(IDM_ADDENGINE, Path("S2.LSE"));  // listed as s2.lse
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Pro().EngNum, 7);

    ChooseAndRun(IDM_ADDEXTERN, Path("x1.cpp"));
    // Externs differ from systems here: a duplicate is reported. The list was empty of boxes just
    // before, so the one found belongs to this add.
    ChooseAndRun(IDM_ADDEXTERN, Path("X1.CPP"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Duplicate Extern");
    EXPECT_EQ(shown[0].caption, "Add Externs");
    EXPECT_EQ(Pro().ExtNum, 1);
    // With x1.cpp already listed, these two bring the count to 3, the limit for externs. The next
    // command must then refuse before it asks for a file.
    ChooseAndRun(IDM_ADDEXTERN, Path("x2.cpp"));
    ChooseAndRun(IDM_ADDEXTERN, Path("x3.cpp"));
    shown.clear();
    dialogs.clear();
    Command(IDM_ADDEXTERN);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "There is too much Extern Files");
    EXPECT_EQ(shown[0].caption, "Add VORN Externs");
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(Pro().ExtNum, 3);
}

TEST_F(ProjectCommands, SavingAnUntitledProjectAsksForANameAndACancelKeepsTheMark) {
    Start();
    NewProject();
    ChooseAndRun(IDM_ADDMAIN, Path("main.cpp"));
    ASSERT_EQ(Pro().VORNmod, 1);
    Command(IDM_SAVEVORN);
    // The first dialog was the one for the main file, so the name dialog of the save is entry 1.
    // It had no answer queued and counts as cancelled.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs[1].save);
    EXPECT_EQ(Pro().VORNmod, 1);
    EXPECT_EQ(Pro().VORNName, "untitled.vrn");

    ChooseAndRun(IDM_SAVEVORN, Path("p.vrn"));
    EXPECT_EQ(Pro().VORNmod, 0);
    // Row 0 is the title and row 1 the project's name, shown with a leading tab.
    EXPECT_EQ(Lines(Pro().GetHwnd())[1], "\t" + Path("p.vrn"));
    const std::string stored = ReadFile(Path("p.vrn"));
    // Decoding the bytes on disk shows that the save wrote the project's content and did not just
    // clear the mark.
    EXPECT_EQ(vs::DecodeVrn(vs::Bytes(stored.begin(), stored.end())).MainName, Path("main.cpp"));

    // Unchanged since the save: closing asks nothing.
    shown.clear();
    Command(IDM_CLOSEVORN);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Pro().VORNState, 0);
    EXPECT_FALSE(IsWindow(HWND(Pro().GetHwnd())));
    for (int id : {IDM_REMOVE, IDM_SAVEVORN, IDM_CLOSEVORN, IDM_COMPILE})
        EXPECT_TRUE(Grayed(id)) << id;
}

TEST_F(ProjectCommands, CloseOfAChangedProjectFollowsTheAnswer) {
    Start();
    struct Case {
        int answer;
        bool saveAs;  // a name is given when Yes asks for one
        bool closed;
        bool saved;
    };
    // The order matters: the cancelled case leaves its project open and the second case goes on
    // with it, while the later ones start from a new project.
    const Case cases[] = {
        {IDCANCEL, false, false, false},
        {IDNO, false, true, false},
        {IDYES, false, true, false},  // the name dialog cancelled: closed all the same
        {IDYES, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // A file left by an earlier case would make the exists check below speak for the wrong
        // case.
        std::filesystem::remove(Path("p.vrn"));
        if (Pro().VORNState != 1) NewProject();
        // Adding a DDE file is what marks the project as changed, so that closing has a reason to
        // ask. The answer's number goes into the name.
        ChooseAndRun(IDM_ADDDDE, Path("io" + std::to_string(c.answer) + ".dde"));
        shown.clear();
        answers.push_back(c.answer);
        // Queued only after the DDE file has been chosen, otherwise that earlier dialog would take
        // p.vrn as its answer.
        if (c.saveAs) Choose(Path("p.vrn"));
        Command(IDM_CLOSEVORN);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "VORN Project has been changed. Save before Close?");
        EXPECT_EQ(shown[0].caption, "Close VORN Project");
        EXPECT_EQ(shown[0].type, UINT(MB_YESNOCANCEL));
        EXPECT_EQ(Pro().VORNState, c.closed ? 0 : 1);
        EXPECT_EQ(IsWindow(HWND(Pro().GetHwnd())) != 0, !c.closed);
        EXPECT_EQ(std::filesystem::exists(Path("p.vrn")), c.saved);
        // The project stays open after Cancel and holds one DDE file at most. Without this the
        // next case's add would be refused and leave its path queued for a later dialog.
        if (!c.closed) Pro().DeleteDde();
    }
}

TEST_F(ProjectCommands, OpenBuildsTheWindowAndAFailedOpenLeavesNoProject) {
    vs::VrnFile f;
    f.MainName = "C:\\p\\main.cpp";
    // Names count from index 1: with EngNum at 1, this entry is the one listed under Systems.
    f.EngineNames[1] = "C:\\p\\a.lse";
    f.EngNum = 1;
    WriteVrn("p.vrn", f);
    Start();
    Command(IDM_OPENVORN);  // cancelled: nothing changes
    EXPECT_TRUE(Grayed(IDM_SAVEVORN));

    ChooseAndRun(IDM_OPENVORN, Path("missing.vrn"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Open Error");
    // The failed open leaves no project behind, so the open of p.vrn further down is not refused
    // as a second one.
    EXPECT_EQ(Pro().VORNState, 0);
    EXPECT_FALSE(Grayed(IDM_SAVEVORN));  // enabled after a failed open too
    EXPECT_TRUE(Grayed(IDM_REMOVE));

    ChooseAndRun(IDM_OPENVORN, Path("p.vrn"));
    EXPECT_EQ(Pro().VORNState, 1);
    EXPECT_EQ(Pro().VORNmod, 0);
    EXPECT_EQ(Lines(Pro().GetHwnd()), (Texts{"VORNName", "\t" + Path("p.vrn"), "Main",
                                             "\tC:\\p\\main.cpp", "Systems", "\tC:\\p\\a.lse"}));
    EXPECT_FALSE(Grayed(IDM_REMOVE));
    EXPECT_FALSE(Grayed(IDM_CLOSEVORN));
}

TEST_F(ProjectCommands, RemoveTakesTheSelectedItemAndGraysOnlyWhenNothingWasLeftToRemove) {
    Start();
    NewProject();
    ChooseAndRun(IDM_ADDMAIN, Path("main.cpp"));
    ChooseAndRun(IDM_ADDEXTERN, Path("x.cpp"));
    // Cleared by hand so that the check after the Remove shows the command setting the mark even
    // when it takes nothing away.
    Pro().VORNmod = 0;
    Command(IDM_REMOVE);  // nothing selected, items left: nothing happens
    EXPECT_EQ(Lines(Pro().GetHwnd()).size(), 6u);
    EXPECT_EQ(Pro().VORNmod, 1);
    EXPECT_FALSE(Grayed(IDM_REMOVE));

    Select(Pro().GetHwnd(), 4);  // the extern title takes the whole section
    Command(IDM_REMOVE);
    Select(Pro().GetHwnd(), 3);
    Command(IDM_REMOVE);
    EXPECT_EQ(Lines(Pro().GetHwnd()), (Texts{"VORNName", "\tuntitled.vrn"}));
    EXPECT_FALSE(Grayed(IDM_REMOVE));  // stays until a Remove finds nothing

    Command(IDM_REMOVE);
    EXPECT_TRUE(Grayed(IDM_REMOVE));
}

TEST_F(ProjectCommands, AddResultHandsTheFileToTheOwnerlessAddBox) {
    Start();
    NewProject();
    // Set before the command, because the hook calls it from inside the dialog. The dialog is
    // recorded before the call, so request 0 can already be read there.
    during = [&] {
        EXPECT_EQ(RequestOf<AddResourceRequest>(0).kind, AddResourceRequest::Kind::Results);
        EXPECT_EQ(RequestOf<AddResourceRequest>(0).resultsFile, Path("r.rst"));
        // The working name must be in place before the dialog opens; for untitled.vrn it is
        // untitled.aux in the temp directory.
        EXPECT_EQ(Pro().ResName, Path("temp\\untitled.aux"));
    };
    ChooseAndRun(IDM_ADDRESULT, Path("r.rst"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Add_Box");
    EXPECT_EQ(opened[0].owner, nullptr);
    EXPECT_EQ(Pro().VORNmod, 1);
    EXPECT_FALSE(Grayed(IDM_REMOVE));
}

TEST_F(ProjectCommands, DoubleClickActsOnTheKindOfLine) {
    WriteLse("a.lse", WithFacts({"Temp"}));
    Start();
    NewProject();
    ChooseAndRun(IDM_ADDMAIN, Path("main.cpp"));
    ChooseAndRun(IDM_ADDENGINE, Path("a.lse"));
    ChooseAndRun(IDM_ADDDDE, Path("io.dde"));
    // Puts the results file into the list directly, without an Add_Box that would count in opened.
    Pro().NameRes(Path("r.rst"), 1);
    // 0 VORNName, 2 Main, 4 System, 6 DDE, 8 Results
    const Texts lines = Lines(Pro().GetHwnd());
    // Five sections of a title and one entry make 10 lines, with the titles on even lines and the
    // entries on odd ones.
    ASSERT_EQ(lines.size(), 10u);

    DoubleClick(Pro().GetHwnd(), 0);
    DoubleClick(Pro().GetHwnd(), 4);  // a title
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Systems().EngineState, 0);

    DoubleClick(Pro().GetHwnd(), 3);
    char title[300] = "";
    GetWindowTextA(GetMdi(), title, sizeof title);
    // The main file opens in a child window that becomes the active one and carries the full path
    // as its title.
    EXPECT_EQ(std::string(title), Path("main.cpp"));

    DoubleClick(Pro().GetHwnd(), 7);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Dde_Box");
    EXPECT_EQ(opened[0].owner, nullptr);
    // The request tells the dialog that it works on a file already in the project.
    EXPECT_TRUE(RequestOf<DdeOpen>(0).existing);
    EXPECT_EQ(RequestOf<DdeOpen>(0).file, Path("io.dde"));

    DoubleClick(Pro().GetHwnd(), 9);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].name, "Add_Box");
    EXPECT_EQ(opened[1].owner, nullptr);
    EXPECT_EQ(RequestOf<AddResourceRequest>(1).kind, AddResourceRequest::Kind::Results);
    EXPECT_EQ(RequestOf<AddResourceRequest>(1).resultsFile, Path("r.rst"));

    // The system line comes last because it changes shared state: a.lse becomes the open system,
    // and its window and menu entries come alive.
    DoubleClick(Pro().GetHwnd(), 5);
    ASSERT_EQ(Systems().EngineState, 1);
    EXPECT_EQ(Lines(Systems().GetHwnd()),
              (Texts{"System Name", "\t" + Path("a.lse"), "Facts Base", "\tTemp"}));
    EXPECT_FALSE(Grayed(IDM_SAVEENGINE));
    EXPECT_FALSE(Grayed(IDM_KNOWVALUE));

    // Another system is open now: a system line does nothing.
    vs::WindowRef sys = Systems().GetHwnd();
    // Renaming the open system is enough to make it a different one from a.lse. An unchanged
    // window handle and name then show that the double click loaded nothing.
    Systems().NameSys(Path("other.lse"));
    DoubleClick(Pro().GetHwnd(), 5);
    EXPECT_EQ(Systems().GetHwnd(), sys);
    EXPECT_EQ(Systems().EngineName, Path("other.lse"));
}

TEST_F(ProjectCommands, CommandsWaitForTheOwnerlessDialogEditingTheProject) {
    Start();
    NewProject();
    // With no system open, IDM_ADDKNOW would answer with a refusal box, and the check for silence
    // would fail for another reason than the one tested.
    Command(IDM_NEWENGINE);
    // A changed project would make either way of closing ask its question, so a close that got
    // through would show up in shown.
    Pro().VORNmod = 1;
    during = [&] {
        Command(IDM_CLOSEVORN);
        // The window's own close box is a second way to the same close and has to wait as well.
        SendMessageA(HWND(Pro().GetHwnd()), WM_SYSCOMMAND, SC_CLOSE, 0);
        Command(IDM_SAVEVORN);
        Command(IDM_ADDRESULT);
        Command(IDM_ADDKNOW);  // one Add_Box at a time, whichever object it edits
        Pump();
        EXPECT_TRUE(shown.empty());  // no question: the project stays
        // The one file dialog is the one that chose r.rst; neither the save nor the two adds may
        // reach theirs.
        EXPECT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(opened.size(), 1u);
        EXPECT_EQ(RequestOf<AddResourceRequest>(0).resultsFile, Path("r.rst"));
        EXPECT_EQ(Pro().VORNState, 1);
        EXPECT_TRUE(IsWindow(HWND(Pro().GetHwnd())));
    };
    ChooseAndRun(IDM_ADDRESULT, Path("r.rst"));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(Grayed(IDM_REMOVE));

    // Once it has ended, the system's facts and the project's close go on as usual.
    Command(IDM_ADDKNOW);
    // The facts command now reaches its file dialog, the second one recorded. Nothing is queued,
    // so it is cancelled and no Add_Box follows.
    EXPECT_EQ(dialogs.size(), 2u);
    // The project is still marked as changed, so the close asks; No closes it without a name
    // dialog.
    answers.push_back(IDNO);
    Command(IDM_CLOSEVORN);
    EXPECT_EQ(Pro().VORNState, 0);
}

// Exit would close the project under the dialog and lose its edit: it is
// refused with a word, and the dialog's edit still lands.
TEST_F(ProjectCommands, ExitWhileTheAddBoxIsOpenIsRefused) {
    Start();
    NewProject();
    during = [&] {
        // Only the box of the Exit command may count, so whatever came before is dropped here,
        // inside the dialog.
        shown.clear();
        Command(IDM_EXIT);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Exit VornStudio");
        Pro().ResNum = 1;  // as the dialog's "Ok" would leave it
    };
    ChooseAndRun(IDM_ADDRESULT, Path("r.rst"));
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_EQ(Pro().VORNState, 1);
    // The value set during the dialog must survive the return to the command that opened it.
    EXPECT_EQ(Pro().ResNum, 1);
    EXPECT_EQ(Pro().VORNmod, 1);
}
