// The rule editor: the "Rules" command, the "Rule_Box" dialog and its rules
// text window, driven through their controls.
#include <windows.h>
#include <commdlg.h>

#include "core/fixed.h"
#include "knowledge_driver.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/editor.h"
#include "shell/win32/mdi.h"
#include "shell/win32/resource.h"
#include "shell/workspace.h"
#include "workbench.h"

namespace {

using Rows_ = std::vector<std::string>;

// Each rule is 20 characters long: 8 for its number line, 3 for its body and 9 for "EndRule", line
// breaks included. The bodies A, B and C differ so that a test can tell which rule is left after
// the numbers have been rewritten.
const std::string kThree =
    "Rule 1\r\nA\r\nEndRule\r\n"
    "Rule 2\r\nB\r\nEndRule\r\n"
    "Rule 3\r\nC\r\nEndRule\r\n";

const FileFilters kRulesFilters = {{"VORN Rules Files (*.rul)", "*.rul"},
                                   {" All Files (*.*)", "*.*"}};

class RuleBox : public Workbench {
  protected:
    // Start runs here, so the files a test writes in its body come after the frame is up but
    // before "Rules" reads them.
    void SetUp() override {
        Workbench::SetUp();
        Start();
    }
    // Most expectations sit inside a dialog's script and would be skipped silently if that dialog
    // never showed. The list has to be read before the base tears the workbench down.
    void TearDown() override {
        EXPECT_EQ(UndrivenDialogs(), Rows_{});
        Workbench::TearDown();
    }

    // Runs "Rules" with the script driving its dialog.
    void RunRules(std::function<void(HWND dlg)> script) {
        // The script has to be in place before the command brings the dialog up. The tests read
        // the results as soon as this returns, so scripts may capture locals by reference.
        OnDialog("Rules", std::move(script));
        Command(IDM_RULES);
    }
    // An index whose records carry these names and `bor` values.
    void WriteIndex(const std::string& name,
                    std::initializer_list<std::pair<const char*, int>> records) const {
        // Only the name and `bor` are set and the other fields keep their defaults. The sizes in
        // such an index are therefore not those of the rules text; a test that checks sizes must
        // first let the editor rewrite the index.
        vs::ByteWriter w;
        for (const auto& [n, bor] : records) {
            vs::rule_type r;
            r.name = n;
            r.bor = bor;
            vs::PutRuleType(w, r);
        }
        const vs::Bytes& b = w.bytes();
        WriteFile(name, std::string(b.begin(), b.end()));
    }
    // The counterpart of WriteIndex. ReadFile is given a full path here, while WriteFile is given
    // a bare name.
    std::vector<vs::rule_type> Index(const std::string& name) const {
        std::string s = ReadFile(Path(name));
        return vs::ReadRuleIndex(vs::Bytes(s.begin(), s.end()));
    }
    bool Exists(const std::string& name) const {
        return GetFileAttributesA(Path(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

// Takes the window's topmost child, so it holds only while the edit control is the first one. A
// window without children gives null.
HWND EditOf(HWND window) {
    return GetWindow(window, GW_CHILD);
}
std::string EditText(HWND window) {
    // Longer texts come back cut to 1,023 characters, so compare only short ones with this.
    char buf[1024] = "";
    GetWindowTextA(EditOf(window), buf, sizeof buf);
    return buf;
}
// As if the user had typed the whole text.
void Typed(HWND window, const std::string& text) {
    SetWindowTextA(EditOf(window), text.c_str());
    // Setting the text clears an edit control's modified flag, so the flag has to be set
    // afterwards. In the other order the editor would see an unchanged text and close without
    // asking.
    SendMessageA(EditOf(window), EM_SETMODIFY, TRUE, 0);
}
// A command of the dialog's menu, which must hold it.
void Menu(HWND dlg, int id) {
    // WM_COMMAND would reach the dialog even if its menu lacked the item, so the item is looked up
    // first. A failed ASSERT leaves only this helper: the command is not sent and the calling test
    // goes on.
    ASSERT_NE(GetMenuState(GetMenu(dlg), id, MF_BYCOMMAND), UINT(-1)) << id;
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Runs the command twice over the same changed editor. Cancel must leave everything as it was, and
// No must close that editor but spare the system window.
TEST_F(RuleBox, OpensBesideAnUntitledTextOnceTheOtherEditorsAreClosed) {
    vs::VSSYSTEMS& sys = Systems();
    sys.Init();
    sys.NameSys(Path("boiler.lse"));
    ASSERT_EQ(sys.CreateSys(), 0);
    // Set by hand, as no system file is read here. The open system window is there to show that
    // "Rules" closes text editors and not every child.
    sys.EngineState = 1;
    HWND typed = MakeEditor("notes.cpp", "text", true);
    answers = {IDCANCEL};
    Command(IDM_RULES);  // cancelled: no rule editor
    EXPECT_TRUE(IsWindow(typed));
    EXPECT_EQ(vs::Ws().EditRule, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "File Has been change. Save before Closing?");

    answers = {IDNO};
    RunRules([&](HWND dlg) {
        EXPECT_FALSE(IsWindow(typed));
        EXPECT_TRUE(IsWindow(HWND(sys.GetHwnd())));
        HWND w = GetMdi();
        EXPECT_EQ(WindowTitle(w), "untitled.rul");
        EXPECT_EQ(EditText(w), "");
        EXPECT_EQ(vs::Ws().EditRule, 1);
        // No owner: the frame and the rules text stay usable.
        EXPECT_EQ(Owner(dlg), nullptr);
        EXPECT_TRUE(IsWindowEnabled(frame));
        EXPECT_TRUE(IsWindowEnabled(w));
        EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_TRUE(LightGray(dlg));
        // Sorting compares text, which would put "Rule 10" before "Rule 2". The rules have to stay
        // in the order of the text, while tags may be sorted.
        EXPECT_FALSE(HasStyle(dlg, IDC_RB_RULES, LBS_SORT));
        EXPECT_TRUE(HasStyle(dlg, IDC_RB_TAGS, LBS_SORT));
        EXPECT_EQ(Text(dlg, IDC_RB_RULENUM), "");
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), Rows_{});
        EXPECT_EQ(MenuItems(GetMenu(dlg)), (Rows_{
                                               "Rules File",
                                               "Rules File > Open Rules = 207",
                                               "Rules File > New File = 204",
                                               "Rules File > Save File = 209",
                                               "Rules File > Save File As .. = 203",
                                               "Rules File > Close = 201",
                                               "Rules",
                                               "Rules > Move Rule = 205",
                                               "Rules > Remove Rule = 200",
                                               "&Tags",
                                               "&Tags > Open Tags = 202",
                                               "&Tags > Close Tags = 206",
                                           }));
        Menu(dlg, IDM_RB_CLOSE);  // nothing typed: nothing asked
    });
    // Both questions were about notes.cpp, one for each run of the command. Closing the untouched
    // rules text added none.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(vs::Ws().EditRule, 0);
    EXPECT_EQ(GetMdi(), HWND(sys.GetHwnd()));
    EXPECT_FALSE(Exists("untitled.rul"));
}

TEST_F(RuleBox, ButtonsAndTagsWriteAtTheVeryEndOfTheText) {
    // The tags are stored out of alphabetical order, so the rows expected below also show that the
    // list sorts them.
    WriteFile("words.tag", [] {
        vs::Bytes b = vs::WriteNameRecords({"Temp", "Alarm"});
        return std::string(b.begin(), b.end());
    }());
    RunRules([&](HWND dlg) {
        HWND w = GetMdi();
        // The button writes the header without a line break, and the number shown follows it.
        Click(dlg, IDC_RB_RULE);
        EXPECT_EQ(EditText(w), "Rule 1");
        EXPECT_EQ(Text(dlg, IDC_RB_RULENUM), "Rule 1");
        Typed(w, "Rule 1\r\nIf a Then b EndIf\r\n");
        Click(dlg, IDC_RB_ENDRULE);
        EXPECT_EQ(EditText(w), "Rule 1\r\nIf a Then b EndIf\r\nEndRule\r\n");

        // A header glued to the last "EndRule" is still a rule of its own.
        Typed(w, "Rule 1\r\nA\r\nEndRule");
        Click(dlg, IDC_RB_RULE);
        EXPECT_EQ(EditText(w), "Rule 1\r\nA\r\nEndRuleRule 2");
        Click(dlg, IDC_RB_ENDRULE);
        const std::string two = "Rule 1\r\nA\r\nEndRuleRule 2EndRule\r\n";
        EXPECT_EQ(EditText(w), two);
        // The list is filled from the text, so the second header counts although it does not start
        // a line.
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), (Rows_{"Rule 1", "Rule 2"}));

        // The same file is opened twice: the second load adds to the list, and duplicates are
        // kept.
        for (int i = 0; i < 2; ++i) {
            dialogAnswers.push_back({true, Path("words.tag"), 0});
            Menu(dlg, IDM_RB_OPENTAGS);
        }
        EXPECT_EQ(Rows(dlg, IDC_RB_TAGS), (Rows_{"Alarm", "Alarm", "Temp", "Temp"}));
        // Rows count from 0, so row 2 of Alarm, Alarm, Temp, Temp is the first "Temp". It is
        // written at the end of the text with no line break around it.
        DoubleClick(dlg, IDC_RB_TAGS, 2);
        EXPECT_EQ(EditText(w), two + "Temp");
        Menu(dlg, IDM_RB_CLOSETAGS);
        EXPECT_EQ(Rows(dlg, IDC_RB_TAGS), Rows_{});
        // The list is empty and nothing is selected, so the double click must write nothing.
        DoubleClick(dlg, IDC_RB_TAGS, -1);
        EXPECT_EQ(EditText(w), two + "Temp");

        // A header far down is scrolled into view.
        std::string lines;
        for (int i = 0; i < 200; ++i) lines += "x\r\n";
        Typed(w, lines);
        Click(dlg, IDC_RB_RULE);
        EXPECT_GT(SendMessageA(EditOf(w), EM_GETFIRSTVISIBLELINE, 0, 0), 150);

        answers = {IDNO};
        Menu(dlg, IDM_RB_CLOSE);
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Rules File has been changed. Save before Close?");
    EXPECT_EQ(shown[0].caption, "Rules");
    EXPECT_EQ(shown[0].type, UINT(MB_YESNOCANCEL));
    EXPECT_FALSE(Exists("untitled.rul"));
    // Both are the tags dialogs. Answering No at the close asked for no file name.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].title, "Open Tags Files");
    EXPECT_EQ(dialogs[0].defExt, ".tag");
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].filters,
              (FileFilters{{"VORN Tags Files (*.tag)", "*.tag"}, {" All Files (*.*)", "*.*"}}));
}

// Removing a rule changes the window's text and the index file at once, but not the rules file.
// Until a save or a No at the close, the two files on disk disagree.
TEST_F(RuleBox, RemoveRuleRewritesTheIndexAtOnceAndNoAtTheCloseTakesItBack) {
    // An untitled rules file and index left in the current directory are
    // what the editor starts with.
    WriteFile("untitled.rul", kThree);
    WriteIndex("untitled.siz", {{"Rule 1", 0}, {"Rule 2", 0}, {"Rule 3", 0}});
    // Kept as raw bytes, so the last check asks for the very same file and not just for equal
    // records.
    const std::string oldIndex = ReadFile(Path("untitled.siz"));
    RunRules([&](HWND dlg) {
        HWND w = GetMdi();
        EXPECT_EQ(EditText(w), kThree);
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), (Rows_{"Rule 1", "Rule 2", "Rule 3"}));
        Menu(dlg, IDM_RB_REMOVE);  // nothing selected
        EXPECT_EQ(EditText(w), kThree);
        EXPECT_EQ(ReadFile(Path("untitled.siz")), oldIndex);

        // Row 1 is "Rule 2", the rule with body B.
        SelectRow(dlg, IDC_RB_RULES, 1);
        Menu(dlg, IDM_RB_REMOVE);
        // The rule with body C moves up and is renumbered from 3 to 2.
        EXPECT_EQ(EditText(w), "Rule 1\r\nA\r\nEndRule\r\nRule 2\r\nC\r\nEndRule\r\n");
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), (Rows_{"Rule 1", "Rule 2"}));
        auto index = Index("untitled.siz");
        ASSERT_EQ(index.size(), 2u);
        // The first size reaches up to the next header: 8 + 3 + 9 = 20. The last one stops right
        // after "EndRule" and leaves out the final line break: 8 + 3 + 7 = 18.
        EXPECT_EQ(index[0].size, 20);
        EXPECT_EQ(index[1].name, "Rule 2");
        EXPECT_EQ(index[1].size, 18);
        EXPECT_EQ(ReadFile(Path("untitled.rul")), kThree);

        // Cancel has to keep both the dialog and its text window, or the second close would have
        // nothing to act on.
        answers = {IDCANCEL};
        Menu(dlg, IDM_RB_CLOSE);
        EXPECT_TRUE(IsWindowVisible(dlg));
        EXPECT_TRUE(IsWindow(w));
        answers = {IDNO};
        Menu(dlg, IDM_RB_CLOSE);
    });
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(ReadFile(Path("untitled.rul")), kThree);
    // Given up: the index agrees with the rules file again.
    EXPECT_EQ(ReadFile(Path("untitled.siz")), oldIndex);
}

// Despite its name the command copies: the rule is added to the chosen file and stays in the
// editor's text, as the check against kThree shows after all the moves.
TEST_F(RuleBox, MoveRuleAddsTheRuleToTheOtherFileOnALineOfItsOwn) {
    WriteFile("untitled.rul", kThree);
    WriteIndex("untitled.siz", {{"Rule 1", 0}, {"Rule 2", 0}, {"Rule 3", 0}});
    // The rule arrives with the number it had. Even in the empty file it stays "Rule 2", since the
    // other file is not renumbered.
    const std::string rule2 = "Rule 2\r\nB\r\nEndRule\r\n";
    // The three ways a file can end. A line break is put in only where the last line lacks one,
    // and an empty file gets none in front.
    struct {
        const char *what, *file, *before;
        std::string after;
    } cases[] = {
        {"ends with a line break", "crlf.rul", "Rule 1\r\nX\r\nEndRule\r\n",
         "Rule 1\r\nX\r\nEndRule\r\n" + rule2},
        {"ends without one", "bare.rul", "Rule 1\r\nX\r\nEndRule",
         "Rule 1\r\nX\r\nEndRule\r\n" + rule2},
        {"empty", "empty.rul", "", rule2},
    };
    for (const auto& c : cases) WriteFile(c.file, c.before);
    WriteFile("ro.rul", "Rule 1\r\nX\r\nEndRule\r\n");
    SetFileAttributesA(Path("ro.rul").c_str(), FILE_ATTRIBUTE_READONLY);
    RunRules([&](HWND dlg) {
        HWND w = GetMdi();
        SelectRow(dlg, IDC_RB_RULES, 1);
        Menu(dlg, IDM_RB_MOVE);  // the file dialog cancelled
        for (const auto& c : cases) {
            // Selected afresh each time, so no case rests on the selection the move before it left
            // behind.
            SelectRow(dlg, IDC_RB_RULES, 1);
            dialogAnswers.push_back({true, Path(c.file), 0});
            Menu(dlg, IDM_RB_MOVE);
            EXPECT_EQ(ReadFile(Path(c.file)), c.after) << c.what;
        }
        EXPECT_TRUE(shown.empty());
        SelectRow(dlg, IDC_RB_RULES, 1);
        dialogAnswers.push_back({true, Path("ro.rul"), 0});
        Menu(dlg, IDM_RB_MOVE);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Permison denied");
        EXPECT_EQ(shown[0].caption, "WARNING");
        EXPECT_EQ(EditText(w), kThree);

        // What was typed stays unsaved through the numbering's rewrite.
        Typed(w, kThree);
        SelectRow(dlg, IDC_RB_RULES, 1);
        Menu(dlg, IDM_RB_MOVE);  // the file dialog cancelled
        answers = {IDNO};
        Menu(dlg, IDM_RB_CLOSE);
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "Rules File has been changed. Save before Close?");
    EXPECT_EQ(ReadFile(Path("ro.rul")), "Rule 1\r\nX\r\nEndRule\r\n");
    // Only the rules file is added to; no index is made beside it.
    for (const char* siz : {"crlf.siz", "bare.siz", "empty.siz"}) EXPECT_FALSE(Exists(siz));
    // One cancelled dialog, three cases, the read-only file and one more cancelled dialog make
    // six.
    ASSERT_EQ(dialogs.size(), 6u);
    EXPECT_EQ(dialogs[0].title, "Save VORN Rules As...");
    EXPECT_EQ(dialogs[0].filters, kRulesFilters);
    // The title speaks of saving, but this is the dialog for opening a file.
    EXPECT_FALSE(dialogs[0].save);
    // Windows refuses to delete a read-only file, so the attribute is taken off again to let the
    // test's directory be cleared.
    SetFileAttributesA(Path("ro.rul").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// "New File" and "Close" both offer to save first. Here a cancelled name falls back to
// untitled.rul, whereas "Save File" with a cancelled name writes nothing, as the next test shows.
TEST_F(RuleBox, ACancelledNameStillSavesAsUntitledHere) {
    RunRules([&](HWND dlg) {
        HWND first = GetMdi();
        Click(dlg, IDC_RB_RULE);
        answers = {IDYES};
        Menu(dlg, IDM_RB_NEW);  // the name dialog is cancelled
        // The text was only "Rule 1". Saving closes the open rule by adding "EndRule" and a line
        // break, and the index gets its one record.
        EXPECT_EQ(ReadFile(Path("untitled.rul")), "Rule 1EndRule\r\n");
        EXPECT_EQ(Index("untitled.siz").size(), 1u);
        // The fresh rules text window loads the file of that name.
        EXPECT_FALSE(IsWindow(first));
        HWND w = GetMdi();
        EXPECT_EQ(WindowTitle(w), "untitled.rul");
        EXPECT_EQ(EditText(w), "Rule 1EndRule\r\n");
        // The count starts from 0 and the list is empty, although the loaded text already holds a
        // rule.
        EXPECT_EQ(Text(dlg, IDC_RB_RULENUM), "Rule 0");
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), Rows_{});
        EXPECT_EQ(vs::Ws().EditRule, 1);

        Click(dlg, IDC_RB_RULE);
        answers = {IDYES};
        dialogAnswers.push_back({true, Path("heat.rul"), 0});
        Menu(dlg, IDM_RB_CLOSE);
    });
    // Saving numbers the rules from the top, so the second one is "Rule 2" whatever number its
    // header got from the count of 0.
    EXPECT_EQ(ReadFile(Path("heat.rul")), "Rule 1EndRule\r\nRule 2EndRule\r\n");
    EXPECT_EQ(Index("heat.siz").size(), 2u);
    EXPECT_EQ(ReadFile(Path("untitled.rul")), "Rule 1EndRule\r\n");
    EXPECT_EQ(vs::Ws().EditRule, 0);
    EXPECT_EQ(GetMdi(), nullptr);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].title, "Save VORN Rules As...");
    EXPECT_EQ(dialogs[0].defExt, ".rul");
    EXPECT_EQ(dialogs[0].filters, kRulesFilters);
}

TEST_F(RuleBox, SaveFileAndSaveAsNameTheRulesTextWindow) {
    RunRules([&](HWND dlg) {
        HWND w = GetMdi();
        // A lone rule numbered 4, so that the save below has to renumber it to 1.
        Typed(w, "Rule 4\r\nA\r\nEndRule\r\n");
        Menu(dlg, IDM_RB_SAVE);  // untitled, and no name given: nothing saved
        EXPECT_FALSE(Exists("untitled.rul"));
        EXPECT_EQ(WindowTitle(w), "untitled.rul");

        dialogAnswers.push_back({true, Path("a.rul"), 0});
        Menu(dlg, IDM_RB_SAVE);
        EXPECT_EQ(ReadFile(Path("a.rul")), "Rule 1\r\nA\r\nEndRule\r\n");
        EXPECT_EQ(Index("a.siz").size(), 1u);
        EXPECT_EQ(WindowTitle(w), Path("a.rul"));
        EXPECT_EQ(Text(dlg, IDC_RB_RULENUM), "Rule 1");
        // The save rewrites the numbers in the window as well, and must still leave the text
        // marked as unchanged.
        EXPECT_FALSE(SendMessageA(EditOf(w), EM_GETMODIFY, 0, 0));

        // Two rules with the same number. The save tells them apart by position, so the index has
        // two records and the count shows 2.
        Typed(w, "Rule 1\r\nB\r\nEndRule\r\nRule 1\r\nC\r\nEndRule\r\n");
        Menu(dlg, IDM_RB_SAVE);  // named now: no dialog
        EXPECT_EQ(Index("a.siz").size(), 2u);
        EXPECT_EQ(Text(dlg, IDC_RB_RULENUM), "Rule 2");

        dialogAnswers.push_back({true, Path("b.rul"), 0});
        Menu(dlg, IDM_RB_SAVEAS);
        EXPECT_EQ(ReadFile(Path("b.rul")), ReadFile(Path("a.rul")));
        EXPECT_EQ(WindowTitle(w), Path("b.rul"));
        EXPECT_TRUE(shown.empty());

        // A save that fails keeps the changes: closing asks, and a Yes
        // that cannot save keeps the editor open.
        Typed(w, "Rule 1\r\nD\r\nEndRule\r\n");
        dialogAnswers.push_back({true, Path("gone\\c.rul"), 0});
        Menu(dlg, IDM_RB_SAVEAS);
        // The index fails first, so neither file is written: one message.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "No such file or directory");
        answers = {IDYES};
        Menu(dlg, IDM_RB_CLOSE);
        // The failed "Save As", the question and the failed save behind the Yes.
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(shown[1].text, "Rules File has been changed. Save before Close?");
        EXPECT_TRUE(IsWindowVisible(dlg));
        EXPECT_EQ(EditText(w), "Rule 1\r\nD\r\nEndRule\r\n");
        answers = {IDNO};
        Menu(dlg, IDM_RB_CLOSE);
    });
    EXPECT_EQ(shown.size(), 4u);
    // The cancelled name, a.rul, b.rul and the path in the absent folder. The Yes at the close
    // asked for no new name.
    EXPECT_EQ(dialogs.size(), 4u);
    // Still the rules saved before, so the text with body D reached neither file.
    EXPECT_EQ(ReadFile(Path("b.rul")), ReadFile(Path("a.rul")));
}

// A record with `bor` 1 is left out of the list when the editor starts but listed by "Open Rules".
// It is counted in both cases.
TEST_F(RuleBox, TheStartSkipsBorneRecordsThatOpenRulesLists) {
    WriteIndex("untitled.siz", {{"Rule 1", 0}, {"Rule 2", 1}, {"Rule 3", 0}});
    WriteFile("heat.rul", kThree);
    WriteIndex("heat.siz", {{"Rule 1", 0}, {"Rule 2", 1}, {"Rule 3", 0}});
    RunRules([&](HWND dlg) {
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), (Rows_{"Rule 1", "Rule 3"}));
        Click(dlg, IDC_RB_RULE);  // every record was counted
        EXPECT_EQ(Text(dlg, IDC_RB_RULENUM), "Rule 4");

        // The click above changed the text, so opening another file asks about it first.
        answers = {IDNO};
        dialogAnswers.push_back({true, Path("heat.rul"), 0});
        Menu(dlg, IDM_RB_OPEN);
        HWND w = GetMdi();
        EXPECT_EQ(WindowTitle(w), Path("heat.rul"));
        EXPECT_EQ(EditText(w), kThree);
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), (Rows_{"Rule 1", "Rule 2", "Rule 3"}));
        EXPECT_EQ(Text(dlg, IDC_RB_RULENUM), "Rule 3");

        // A file that cannot be read is reported and replaces nothing.
        WriteFile("locked.rul", "Rule 1\r\nEndRule\r\n");
        // A share mode of 0 keeps everyone else from opening the file while the handle is held, so
        // the editor's read fails although the file exists.
        HANDLE lock = CreateFileA(Path("locked.rul").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        dialogAnswers.push_back({true, Path("locked.rul"), 0});
        Menu(dlg, IDM_RB_OPEN);
        // Released before the checks, so a failing ASSERT cannot leave the file locked.
        CloseHandle(lock);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].caption, "WARNING");
        EXPECT_EQ(WindowTitle(w), Path("heat.rul"));
        EXPECT_EQ(EditText(w), kThree);
        EXPECT_EQ(vs::Ws().Hand.Rules.RuleFile, Path("heat.rul"));
        Menu(dlg, IDM_RB_CLOSE);  // just opened: nothing asked
    });
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(RuleBox, TheFrameWorksMeanwhileWithoutLosingTheRules) {
    // Declared outside the script because both windows are checked again once the dialog is gone.
    HWND w = nullptr, other = nullptr;
    const std::string closed = "Rule 1\r\nA\r\nEndRule\r\n";
    RunRules([&](HWND dlg) {
        w = GetMdi();
        Typed(w, "Rule 1\r\nA\r\n");
        // The new file becomes the active child, so an editor that wrote to the active window
        // would now hit the wrong text.
        Command(IDM_NEWFILE);
        other = GetMdi();
        ASSERT_NE(other, w);
        Typed(other, "other");
        // The editor keeps to its own rules text window.
        Click(dlg, IDC_RB_ENDRULE);
        EXPECT_EQ(EditText(w), closed);
        EXPECT_EQ(EditText(other), "other");

        // "Rules" again only brings the open editor forward.
        Command(IDM_RULES);
        EXPECT_EQ(GetMdi(), w);
        EXPECT_EQ(EditText(w), closed);
        EXPECT_TRUE(IsWindow(other));
        EXPECT_TRUE(shown.empty());

        // The rules text window closes with the rule editor only.
        SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
        Command(IDM_CLOSEFILE);
        EXPECT_TRUE(IsWindow(w));
        Command(IDM_EXIT);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "The rule editor is still open. Close it first.");
        EXPECT_TRUE(IsWindow(frame));

        answers = {IDNO};
        // The dialog's close box takes the same path as its "Close" command, question included.
        SendMessageA(dlg, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(IsWindow(other));
    EXPECT_EQ(vs::Ws().EditRule, 0);
}

TEST_F(RuleBox, TheSystemsRulesOpenInTheEditor) {
    WriteFile("r.rul", kThree);
    WriteIndex("r.siz", {{"Rule 1", 0}, {"Rule 2", 0}, {"Rule 3", 0}});
    // A system file that holds nothing but the name of its rules file is enough to fill the line
    // double-clicked below.
    vs::LseFile f;
    f.RuleName = Path("r.rul");
    vs::Bytes b = vs::EncodeLse(f);
    WriteFile("s.lse", std::string(b.begin(), b.end()));
    dialogAnswers.push_back({true, Path("s.lse"), 0});
    Command(IDM_OPENENGINE);
    HWND sys = HWND(Systems().GetHwnd());
    ASSERT_NE(sys, nullptr);
    // Registered directly and not through RunRules, because a double click in the system window
    // opens the editor here, not the menu command.
    OnDialog("Rules", [&](HWND dlg) {
        HWND w = GetMdi();
        EXPECT_EQ(WindowTitle(w), Path("r.rul"));
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), (Rows_{"Rule 1", "Rule 2", "Rule 3"}));
        Typed(w, "Rule 1\r\nX\r\nEndRule\r\n");
        Menu(dlg, IDM_RB_SAVE);
        EXPECT_EQ(ReadFile(Path("r.rul")), "Rule 1\r\nX\r\nEndRule\r\n");
        EXPECT_EQ(Index("r.siz").size(), 1u);
        Menu(dlg, IDM_RB_CLOSE);
    });
    HWND list = GetWindow(sys, GW_CHILD);
    // The lines are "System Name", its path, "Rules" and the rules file's path, so counting from 0
    // the path is row 3.
    SendMessageA(list, LB_SETCURSEL, 3, 0);  // the rules file's line
    // Selecting a row by message sends no notification, so the double click is sent by hand, as
    // the list box would report it to its parent.
    SendMessageA(sys, WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), LPARAM(list));
    Pump();
    EXPECT_EQ(vs::Ws().EditRule, 0);
    // The one dialog opened the system. The rules already had a file name, so saving asked for
    // none.
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(shown.empty());  // saved: closing asked nothing
}

}  // namespace
