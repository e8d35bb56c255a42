// The "VORN &Systems" commands and the system window's double click.
#include <windows.h>

#include <commdlg.h>

#include "commands_fixture.h"
#include "shell/workspace.h"
#include "shell/win32/mdi.h"
#include "shell/workspace.h"

namespace {

using Texts = std::vector<std::string>;

}  // namespace

// Puts the system commands through the same menu, dialog and message recorders as the project
// tests, and reads results from the system object, its list window and the menu. A test usually
// brings a system in with New or by opening an encoded .lse file, then issues commands and
// compares rows by position. Counting the system windows as well shows whether a failed open or a
// close left one behind. Line numbers in the tests depend on which sections the system has, since
// an absent section takes no rows.
class SystemCommands : public Commands {
  protected:
    vs::VSSYSTEMS& Sys() { return Systems(); }
    // Windows of class "Dial" among the MDI children.
    int SystemWindows() const {
        int n = 0;
        // Starts at the top child and follows its siblings, so editor windows are passed over by
        // their class name and a second system window would be counted.
        for (HWND c = GetWindow(hMdiC, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32] = "";
            GetClassNameA(c, cls, sizeof cls);
            if (std::string(cls) == "Dial") ++n;
        }
        return n;
    }
};

TEST_F(SystemCommands, RefusalsNameTheCommandAndAskForNoFile) {
    Start();
    const char* none = "There is not Opened VORN System";
    const Refusal withoutSystem[] = {
        {IDM_SAVEENGINE, none, "Save VORN System"},
        {IDM_SAVEASENGINE, none, "Save VORN System As..."},
        {IDM_CLOSEENGINE, none, "Close VORN System As..."},
        {IDM_ADDLOCALVAR, none, "Add System Local Var"},
        {IDM_ADDHEADER, none, "Add Header"},
        {IDM_ADDOPPOSITE, none, "Add Opposite"},
        {IDM_ADDKNOW, none, "Add Facts Base"},
        {IDM_ADDRULES, none, "Add Rules"},
        {IDM_KNOWVALUE, none, "Init Knowledge Base"},
    };
    // Each row needs its own state: an open system with a header and a rule file, but no facts.
    // The setup below provides exactly that.
    const Refusal withSystem[] = {
        {IDM_NEWENGINE, "There is a Opened VORN System", "New VORN System"},
        {IDM_OPENENGINE, "There is Opened VORN System", "Open VORN System"},
        {IDM_ADDHEADER, "There is An System Header", "Add Header"},
        {IDM_ADDRULES, "There is An Opened Rule File", "Add Rules"},
        // No facts: said before any file is asked for.
        {IDM_KNOWVALUE, "There is not Facts", "Init Knowledge Base"},
    };
    for (const auto& r : withoutSystem) ExpectRefusal(r);
    // Closing with no system returns -1, whereas CloseVORN returns 0 when no project is open.
    EXPECT_EQ(CloseEngine(frame), -1);
    EXPECT_TRUE(opened.empty());

    Command(IDM_NEWENGINE);
    ChooseAndRun(IDM_ADDHEADER, Path("h.cpp"));
    ChooseAndRun(IDM_ADDRULES, Path("r.rul"));
    for (const auto& r : withSystem) ExpectRefusal(r);
}

TEST_F(SystemCommands, FileDialogsAskAsEachCommandSays) {
    // One fact is needed for IDM_KNOWVALUE to get as far as its file dialog; without facts it
    // refuses first.
    WriteLse("f.lse", WithFacts({"Temp"}));
    Start();
    ChooseAndRun(IDM_OPENENGINE, Path("f.lse"));
    // The open above recorded dialog 0, and these six commands add 1 to 6 in the order of the want
    // table. None has a path queued, so all six are cancelled.
    for (int id : {IDM_SAVEASENGINE, IDM_ADDHEADER, IDM_ADDOPPOSITE, IDM_ADDKNOW, IDM_ADDRULES,
                   IDM_KNOWVALUE})
        Command(id);
    const FileFilters all = {{" All Files (*.*)", "*.*"}};
    // Puts one specific filter before the shared one. The DDE row spells out its own pair because
    // the leading space sits on the other description there.
    auto with = [&](const char* d, const char* p) {
        FileFilters f = {{d, p}};
        f.insert(f.end(), all.begin(), all.end());
        return f;
    };
    struct Want {
        bool save;
        FileFilters filters;
        const char *title, *ext;
        DWORD extra;
    };
    const Want want[] = {
        {false, with("VORN Systems Files (*.lse)", "*.lse"), "Open VORN System", ".lse", 0},
        {true, with("VORN System Files (*.lse)", "*.lse"), "Save VORN System As...", ".lse",
         OFN_OVERWRITEPROMPT},
        {false, with("Files (*.cpp)", "*.cpp"), "Add System Header", ".cpp", 0},
        {false, with("VORN Result Files (*.rst)", "*.rst"), "Add Opposites", ".rst", 0},
        {false, with("VORN Know Files (*.fac)", "*.fac"), "Open VORN Facts", ".fac", 0},
        {false, with("VORN Rule Files (*.rul)", "*.rul"), "Open VORN Rules", ".rul", 0},
        {false,
         {{" DDE Files (*.dde)", "*.dde"}, {"All Files (*.*)", "*.*"}},
         "Open DDE File",
         ".dde",
         OFN_CREATEPROMPT},
    };
    // A fatal check that keeps the index into want within its seven rows.
    ASSERT_EQ(dialogs.size(), std::size(want));
    for (size_t i = 0; i < dialogs.size(); ++i) {
        EXPECT_EQ(dialogs[i].save, want[i].save) << i;
        EXPECT_EQ(dialogs[i].filters, want[i].filters) << i;
        EXPECT_EQ(dialogs[i].title, want[i].title) << i;
        EXPECT_EQ(dialogs[i].defExt, want[i].ext) << i;
        EXPECT_EQ(dialogs[i].flags & (OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT), want[i].extra) << i;
    }
    EXPECT_TRUE(opened.empty());
    // Cancelling leaves the system unmarked throughout, unlike Add Result in a project.
    EXPECT_EQ(Sys().Engmod, 0);
}

TEST_F(SystemCommands, AnUntitledSystemWhoseSaveWasCancelledStillAsksOnClose) {
    Start();
    Command(IDM_NEWENGINE);
    EXPECT_FALSE(Grayed(IDM_SAVEENGINE));
    shown.clear();
    Command(IDM_CLOSEENGINE);  // unchanged: nothing asked
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Sys().EngineState, 0);
    EXPECT_TRUE(Grayed(IDM_SAVEENGINE));

    Command(IDM_NEWENGINE);
    // A rule file marks the new system as changed, which the earlier empty one was not.
    ChooseAndRun(IDM_ADDRULES, Path("r.rul"));
    // No path is queued, so the name dialog is cancelled and the mark has to stay at 1.
    Command(IDM_SAVEENGINE);
    EXPECT_TRUE(dialogs.back().save);
    EXPECT_EQ(Sys().Engmod, 1);

    // One answer for each of the two closes that follow: the first keeps the system open, the
    // second drops it unsaved.
    answers = {IDCANCEL, IDNO};
    Command(IDM_CLOSEENGINE);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "   Save Current VORN System");
    EXPECT_EQ(shown[0].caption, "Close VORN System");
    EXPECT_EQ(shown[0].type, UINT(MB_YESNOCANCEL));
    EXPECT_EQ(Sys().EngineState, 1);
    Command(IDM_CLOSEENGINE);
    EXPECT_EQ(Sys().EngineState, 0);
    EXPECT_EQ(SystemWindows(), 0);
    EXPECT_TRUE(Grayed(IDM_RESREMOVE));

    // Yes saves under the name asked for, then closes.
    Command(IDM_NEWENGINE);
    ChooseAndRun(IDM_ADDRULES, Path("r.rul"));
    answers = {IDYES};
    // The rules dialog has already taken r.rul, so this path is left for the name dialog that Yes
    // brings up.
    Choose(Path("s.lse"));
    Command(IDM_CLOSEENGINE);
    EXPECT_EQ(Sys().EngineState, 0);
    // Read back from disk after the close, so the rule name can only come from what was saved.
    const std::string stored = ReadFile(Path("s.lse"));
    EXPECT_EQ(vs::DecodeLse(vs::Bytes(stored.begin(), stored.end())).RuleName, Path("r.rul"));
}

TEST_F(SystemCommands, AnUnreadableSystemLeavesOneEmptyWindowAndNoSystem) {
    WriteLse("good.lse", WithFacts({"Temp"}));
    Start();
    ChooseAndRun(IDM_OPENENGINE, Path("missing.lse"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Open Error");
    EXPECT_EQ(shown[0].caption, "Open Engine");
    EXPECT_EQ(Sys().EngineState, 0);
    // A failed open still leaves a window with the name that was tried, while EngineState says
    // that no system is open. The two must not be taken for the same thing.
    EXPECT_EQ(SystemWindows(), 1);
    EXPECT_EQ(Lines(Sys().GetHwnd()), (Texts{"System Name", "\t" + Path("missing.lse")}));
    EXPECT_TRUE(Grayed(IDM_RESREMOVE));

    ChooseAndRun(IDM_OPENENGINE, Path("missing.lse"));
    // A second failure must replace the empty window and not add another.
    EXPECT_EQ(SystemWindows(), 1);
    ChooseAndRun(IDM_OPENENGINE, Path("good.lse"));
    EXPECT_EQ(Sys().EngineState, 1);
    EXPECT_EQ(SystemWindows(), 1);  // the empty window made way
    EXPECT_FALSE(Grayed(IDM_RESREMOVE));
    EXPECT_FALSE(Grayed(IDM_KNOWVALUE));
}

TEST_F(SystemCommands, ClosingASystemWithRulesThenOpeningOneWithout) {
    vs::LseFile withRules = WithFacts({"Temp"});
    // Only a.lse has rules. If closing it left the rule state behind, b.lse would show a Rules
    // section or refuse a new rule file.
    withRules.RuleName = "C:\\k\\r.rul";
    WriteLse("a.lse", withRules);
    WriteLse("b.lse", WithFacts({"Alpha", "Beta"}));
    Start();
    ChooseAndRun(IDM_OPENENGINE, Path("a.lse"));
    Command(IDM_CLOSEENGINE);
    ChooseAndRun(IDM_OPENENGINE, Path("b.lse"));
    EXPECT_EQ(Lines(Sys().GetHwnd()),
              (Texts{"System Name", "\t" + Path("b.lse"), "Facts Base", "\tAlpha", "\tBeta"}));

    Select(Sys().GetHwnd(), 3);
    Command(IDM_RESREMOVE);
    EXPECT_EQ(Lines(Sys().GetHwnd()),
              (Texts{"System Name", "\t" + Path("b.lse"), "Facts Base", "\tBeta"}));
    EXPECT_EQ(Sys().Engmod, 1);

    shown.clear();
    ChooseAndRun(IDM_ADDRULES, Path("r.rul"));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Lines(Sys().GetHwnd())[3], "\t" + Path("r.rul"));
}

TEST_F(SystemCommands, RemoveWithNothingSelectedRemovesNothingAndGraysWhatIsEmpty) {
    vs::LseFile f;
    f.HeaderName = "C:\\k\\h.cpp";
    WriteLse("h.lse", f);
    Start();
    ChooseAndRun(IDM_OPENENGINE, Path("h.lse"));
    // Without a selection the system stays unmarked, while the same command on a project sets its
    // mark.
    Command(IDM_RESREMOVE);
    EXPECT_EQ(Lines(Sys().GetHwnd()).size(), 4u);
    EXPECT_EQ(Sys().Engmod, 0);
    EXPECT_FALSE(Grayed(IDM_RESREMOVE));

    Select(Sys().GetHwnd(), 2);
    Command(IDM_RESREMOVE);
    EXPECT_EQ(Lines(Sys().GetHwnd()).size(), 2u);
    EXPECT_EQ(Sys().Engmod, 1);
    // Grayed at once when the last item goes; the project's Remove waits for one more attempt that
    // finds nothing.
    EXPECT_TRUE(Grayed(IDM_RESREMOVE));
    EXPECT_TRUE(Grayed(IDM_KNOWVALUE));
}

TEST_F(SystemCommands, ResourceDialogsGetTheirInputsAndOwners) {
    Start();
    Command(IDM_NEWENGINE);
    // The hook closes dialogs without editing anything, so the fact is entered by hand.
    // IDM_KNOWVALUE would refuse without it.
    Sys().NameKnw("Temp");  // as the Add Resource dialog leaves it
    ++Sys().DatNum;
    Sys().TitleKnw();

    ChooseAndRun(IDM_ADDKNOW, Path("kb.fac"));
    EXPECT_EQ(Sys().KnowName, Path("kb.fac"));
    // The type file takes its name from the facts file with the extension changed: kb.fac gives
    // kb.typ.
    EXPECT_EQ(Sys().KTypeName, Path("kb.typ"));
    ChooseAndRun(IDM_ADDOPPOSITE, Path("o.rst"));
    Command(IDM_ADDLOCALVAR);
    // The working file is named after the system, here still untitled, and lies in the temp
    // directory.
    EXPECT_EQ(Sys().VarFile, Path("temp\\untitled.var"));
    ChooseAndRun(IDM_KNOWVALUE, Path("io.dde"));
    EXPECT_EQ(Sys().IKWFile, Path("temp\\untitled.ikw"));

    // Local variables need no file dialog, but the command still opens its box. That makes it
    // entry 2 and the initial facts entry 3.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(RequestOf<AddResourceRequest>(0).kind, AddResourceRequest::Kind::Facts);
    EXPECT_EQ(RequestOf<OppositesRequest>(1).resultsFile, Path("o.rst"));
    EXPECT_EQ(RequestOf<InitFactsRequest>(3).ddeFile, Path("io.dde"));
    const struct {
        const char* name;
        HWND owner;
    } want[] = {
        {"Add_Box", nullptr}, {"Result_Box", nullptr}, {"Var_Box", frame}, {"Init_Box", frame}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(opened[i].name, want[i].name);
        EXPECT_EQ(opened[i].owner, want[i].owner) << want[i].name;
    }
    EXPECT_FALSE(Grayed(IDM_RESREMOVE));
    EXPECT_FALSE(Grayed(IDM_KNOWVALUE));
}

TEST_F(SystemCommands, DoubleClickActsOnTheKindOfLine) {
    // Fills every section the window can show here, so that each kind of line has a fixed
    // position.
    vs::LseFile f = WithFacts({"Temp"});
    f.RuleName = Path("r.rul");
    f.Opposites = {"Hot\tCold"};
    f.HeaderName = Path("h.cpp");
    f.VarName = Path("s.var");
    WriteLse("s.lse", f);
    Start();
    ChooseAndRun(IDM_OPENENGINE, Path("s.lse"));
    // 2 Rules, 4 Facts Base, 6 Opposites, 8 System Header, 10 System Local Var
    ASSERT_EQ(Lines(Sys().GetHwnd()).size(), 12u);
    // Titles, a fact and an opposite: none of them opens anything or takes the focus from the
    // system window.
    for (int line : {0, 2, 5, 7}) DoubleClick(Sys().GetHwnd(), line);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(GetMdi(), HWND(Sys().GetHwnd()));

    DoubleClick(Sys().GetHwnd(), 3);
    char title[300] = "";
    GetWindowTextA(GetMdi(), title, sizeof title);
    EXPECT_EQ(std::string(title), Path("r.rul"));
    EXPECT_EQ(vs::Ws().Rules.RuleFile, Path("r.rul"));
    // The size file sits beside the rule file under the same base name, so r.rul gives r.siz.
    EXPECT_EQ(vs::Ws().Rules.RuleSize, Path("r.siz"));

    DoubleClick(Sys().GetHwnd(), 9);
    GetWindowTextA(GetMdi(), title, sizeof title);
    EXPECT_EQ(std::string(title), Path("h.cpp"));

    DoubleClick(Sys().GetHwnd(), 11);
    // Both names are kept: OldVarName is the file the system refers to, and VarFile the working
    // name in the temp directory.
    EXPECT_EQ(Sys().OldVarName, Path("s.var"));
    EXPECT_EQ(Sys().VarFile, Path("temp\\s.var"));

    // The header line opened only an editor window, so two dialogs are recorded for the three
    // double clicks.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].name, "Rule_Box");
    EXPECT_EQ(opened[0].owner, frame);  // above the frame, which stays usable
    EXPECT_EQ(opened[1].name, "Var_Box");
    // Opened from the list, the variable box has no owner; opened by IDM_ADDLOCALVAR it belongs to
    // the frame.
    EXPECT_EQ(opened[1].owner, nullptr);
}

TEST_F(SystemCommands, CommandsWaitForTheOwnerlessDialogEditingTheSystem) {
    vs::LseFile f;
    f.VarName = Path("s.var");
    WriteLse("s.lse", f);
    Start();
    ChooseAndRun(IDM_OPENENGINE, Path("s.lse"));
    // Makes any close that gets through ask its question, which the check on shown would catch.
    Sys().Engmod = 1;
    during = [&] {
        Command(IDM_CLOSEENGINE);
        SendMessageA(HWND(Sys().GetHwnd()), WM_SYSCOMMAND, SC_CLOSE, 0);
        Select(Sys().GetHwnd(), 3);
        Command(IDM_RESREMOVE);
        Command(IDM_SAVEENGINE);
        Pump();
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(Sys().EngineState, 1);
        EXPECT_EQ(Sys().VarState, 1);
        // Neither the remove nor the save may disturb the working file name while the box is open.
        EXPECT_EQ(Sys().VarFile, Path("temp\\s.var"));
    };
    DoubleClick(Sys().GetHwnd(), 3);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Var_Box");

    // The mark set earlier is still there, so this close asks again, and No lets it finish without
    // saving.
    answers.push_back(IDNO);
    Command(IDM_CLOSEENGINE);
    EXPECT_EQ(Sys().EngineState, 0);
    EXPECT_EQ(SystemWindows(), 0);
}
