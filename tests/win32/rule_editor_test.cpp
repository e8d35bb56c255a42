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
#include "rules/win32/edit_rules_text.h"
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

HWND EditOf(HWND window) {
    return GetWindow(window, GW_CHILD);
}
std::string EditText(HWND window) {
    char buf[1024] = "";
    GetWindowTextA(EditOf(window), buf, sizeof buf);
    return buf;
}
// As if the user had typed the whole text: the caret at its end.
void Typed(HWND window, const std::string& text) {
    SetWindowTextA(EditOf(window), text.c_str());
    SendMessageA(EditOf(window), EM_SETSEL, text.size(), text.size());
    SendMessageA(EditOf(window), EM_SETMODIFY, TRUE, 0);
}
// Typed at the caret.
void TypeAtCaret(HWND window, const char* text) {
    SendMessageA(EditOf(window), EM_REPLACESEL, TRUE, LPARAM(text));
}
// As an offset into the text (the coloured control counts a line end as one
// position).
size_t CaretOf(HWND window) {
    return EditRulesText(window).Caret();
}
int FirstVisibleLine(HWND window) {
    return int(SendMessageA(EditOf(window), EM_GETFIRSTVISIBLELINE, 0, 0));
}
// a stands above b among the top-level windows.
bool Above(HWND a, HWND b) {
    for (HWND w = GetWindow(a, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == b) return true;
    return false;
}
// A command of the dialog's menu, which must hold it.
void Menu(HWND dlg, int id) {
    ASSERT_NE(GetMenuState(GetMenu(dlg), id, MF_BYCOMMAND), UINT(-1)) << id;
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// "Rules" closes nothing: the other editors, typed or not, and the "Debug
// Errors" window stay. The dialog is owned by the frame, so it stays above it
// while the frame and the rules text stay usable, and it sits beside its text
// window, clear of the menu bar and of the text's first line.
TEST_F(RuleBox, OpensBesideAnUntitledTextClosingNothing) {
    vs::VSSYSTEMS& sys = Systems();
    sys.Init();
    sys.NameSys(Path("boiler.lse"));
    ASSERT_EQ(sys.CreateSys(), 0);
    sys.EngineState = 1;
    const std::vector<HWND> others = {
        MakeEditor("notes.cpp", "text", true),
        MakeEditor("clean.cpp", "", false),
        CrearMdiCh("Message", "Debug Errors"),
        HWND(sys.GetHwnd()),
    };
    RunRules([&](HWND dlg) {
        for (HWND o : others) EXPECT_TRUE(IsWindow(o)) << WindowTitle(o);
        HWND w = GetMdi();
        EXPECT_EQ(WindowTitle(w), "untitled.rul");
        EXPECT_EQ(EditText(w), "");
        EXPECT_EQ(vs::Ws().EditRule, 1);
        EXPECT_EQ(Owner(dlg), frame);
        EXPECT_TRUE(IsWindowEnabled(frame));
        EXPECT_TRUE(IsWindowEnabled(w));

        RECT box, text, client, overlap;
        GetWindowRect(dlg, &box);
        GetWindowRect(w, &text);
        GetWindowRect(hMdiC, &client);
        EXPECT_FALSE(IntersectRect(&overlap, &box, &text));
        EXPECT_GE(box.top, client.top);  // below the menu bar
        EXPECT_GE(box.left, client.left);
        EXPECT_LE(box.right, client.right);

        // A click in the frame leaves the dialog above it.
        SetActiveWindow(frame);
        Pump();
        EXPECT_TRUE(Above(dlg, frame));
        // And Rules brings it and its text forward.
        SendMessageA(hMdiC, WM_MDIACTIVATE, WPARAM(others[0]), 0);
        Command(IDM_RULES);
        EXPECT_EQ(GetMdi(), w);
        EXPECT_EQ(GetActiveWindow(), dlg);
        EXPECT_TRUE(Above(dlg, frame));

        EXPECT_TRUE(LightGray(dlg));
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
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(vs::Ws().EditRule, 0);
    for (HWND o : others) EXPECT_TRUE(IsWindow(o)) << WindowTitle(o);
    EXPECT_FALSE(Exists("untitled.rul"));
}

// "Rule", "EndRule" and a tag each take a line of their own at the caret,
// the caret after them and the focus back in the text, the view where the
// user works.
TEST_F(RuleBox, ButtonsAndTagsPutTheirLineAtTheCaret) {
    WriteFile("words.tag", [] {
        vs::Bytes b = vs::WriteNameRecords({"Temp", "Alarm"});
        return std::string(b.begin(), b.end());
    }());
    RunRules([&](HWND dlg) {
        HWND w = GetMdi();
        Click(dlg, IDC_RB_RULE);
        EXPECT_EQ(EditText(w), "Rule 1\r\n");
        EXPECT_EQ(Text(dlg, IDC_RB_RULENUM), "Rule 1");
        EXPECT_EQ(GetFocus(), EditOf(w));
        TypeAtCaret(w, "If a Then b EndIf");
        Click(dlg, IDC_RB_ENDRULE);
        const std::string one = "Rule 1\r\nIf a Then b EndIf\r\nEndRule\r\n";
        EXPECT_EQ(EditText(w), one);
        EXPECT_EQ(CaretOf(w), one.size());
        EXPECT_EQ(GetFocus(), EditOf(w));
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), Rows_{"Rule 1"});

        Click(dlg, IDC_RB_RULE);
        TypeAtCaret(w, "If ");
        for (int i = 0; i < 2; ++i) {
            dialogAnswers.push_back({true, Path("words.tag"), 0});
            Menu(dlg, IDM_RB_OPENTAGS);
        }
        EXPECT_EQ(Rows(dlg, IDC_RB_TAGS), (Rows_{"Alarm", "Alarm", "Temp", "Temp"}));
        DoubleClick(dlg, IDC_RB_TAGS, 2);
        const std::string two = one + "Rule 2\r\nIf \r\nTemp\r\n";
        EXPECT_EQ(EditText(w), two);
        EXPECT_EQ(CaretOf(w), two.size());
        EXPECT_EQ(GetFocus(), EditOf(w));
        Menu(dlg, IDM_RB_CLOSETAGS);
        EXPECT_EQ(Rows(dlg, IDC_RB_TAGS), Rows_{});
        DoubleClick(dlg, IDC_RB_TAGS, -1);
        EXPECT_EQ(EditText(w), two);

        // Far down a long text the view stays at the caret, through the
        // renumbering's rewrite too.
        std::string lines;
        for (int i = 0; i < 200; ++i) lines += "x\r\n";
        Typed(w, "Rule 1\r\n" + lines);
        Click(dlg, IDC_RB_ENDRULE);
        EXPECT_GT(FirstVisibleLine(w), 100);
        Click(dlg, IDC_RB_RULE);
        EXPECT_GT(FirstVisibleLine(w), 100);

        answers = {IDNO};
        Menu(dlg, IDM_RB_CLOSE);
    });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Rules File has been changed. Save before Close?");
    EXPECT_EQ(shown[0].caption, "Rules");
    EXPECT_EQ(shown[0].type, UINT(MB_YESNOCANCEL));
    EXPECT_FALSE(Exists("untitled.rul"));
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

// The moved rule is numbered in the other file, whose index is written with
// it, so that Debug and the build see the same rules there.
TEST_F(RuleBox, MoveRuleAddsTheRuleToTheOtherFileNumberedAndIndexed) {
    WriteFile("untitled.rul", kThree);
    WriteIndex("untitled.siz", {{"Rule 1", 0}, {"Rule 2", 0}, {"Rule 3", 0}});
    struct {
        const char *what, *file, *index, *before;
        std::string after;
        size_t rules;
    } cases[] = {
        {"two rules already", "two.rul", "two.siz",
         "Rule 1\r\nX\r\nEndRule\r\nRule 2\r\nY\r\nEndRule\r\n",
         "Rule 1\r\nX\r\nEndRule\r\nRule 2\r\nY\r\nEndRule\r\nRule 3\r\nB\r\nEndRule\r\n", 3},
        {"ends without a line break", "bare.rul", "bare.siz", "Rule 1\r\nX\r\nEndRule",
         "Rule 1\r\nX\r\nEndRule\r\nRule 2\r\nB\r\nEndRule\r\n", 2},
        {"empty", "empty.rul", "empty.siz", "", "Rule 1\r\nB\r\nEndRule\r\n", 1},
    };
    for (const auto& c : cases) WriteFile(c.file, c.before);
    WriteFile("ro.rul", "Rule 1\r\nX\r\nEndRule\r\n");
    SetFileAttributesA(Path("ro.rul").c_str(), FILE_ATTRIBUTE_READONLY);
    RunRules([&](HWND dlg) {
        HWND w = GetMdi();
        SelectRow(dlg, IDC_RB_RULES, 1);
        Menu(dlg, IDM_RB_MOVE);  // the file dialog cancelled
        for (const auto& c : cases) {
            SelectRow(dlg, IDC_RB_RULES, 1);
            dialogAnswers.push_back({true, Path(c.file), 0});
            Menu(dlg, IDM_RB_MOVE);
            EXPECT_EQ(ReadFile(Path(c.file)), c.after) << c.what;
            auto index = Index(c.index);
            ASSERT_EQ(index.size(), c.rules) << c.what;
            EXPECT_EQ(index.back().name, "Rule " + std::to_string(c.rules)) << c.what;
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
    EXPECT_FALSE(Exists("ro.siz"));
    ASSERT_EQ(dialogs.size(), 6u);
    // A title of its own: it does not save anything as.
    EXPECT_EQ(dialogs[0].title, "Move Rule To");
    EXPECT_EQ(dialogs[0].filters, kRulesFilters);
    EXPECT_FALSE(dialogs[0].save);
    SetFileAttributesA(Path("ro.rul").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Yes, then Cancel in the name dialog, writes nothing anywhere and stops the
// command: the text stays as it was, still unsaved.
TEST_F(RuleBox, ACancelledNameWritesNothing) {
    RunRules([&](HWND dlg) {
        HWND first = GetMdi();
        Click(dlg, IDC_RB_RULE);
        for (int command : {IDM_RB_NEW, IDM_RB_CLOSE}) {
            answers = {IDYES};
            Menu(dlg, command);  // the name dialog is cancelled
            EXPECT_FALSE(Exists("untitled.rul")) << command;
            EXPECT_FALSE(Exists("untitled.siz")) << command;
            EXPECT_TRUE(IsWindowVisible(dlg));
            EXPECT_EQ(GetMdi(), first);
            EXPECT_EQ(EditText(first), "Rule 1\r\n");
            EXPECT_EQ(vs::Ws().EditRule, 1);
        }

        Click(dlg, IDC_RB_ENDRULE);
        answers = {IDYES};
        dialogAnswers.push_back({true, Path("heat.rul"), 0});
        Menu(dlg, IDM_RB_CLOSE);
    });
    EXPECT_EQ(ReadFile(Path("heat.rul")), "Rule 1\r\nEndRule\r\n");
    EXPECT_EQ(Index("heat.siz").size(), 1u);
    EXPECT_FALSE(Exists("untitled.rul"));
    EXPECT_EQ(vs::Ws().EditRule, 0);
    EXPECT_EQ(GetMdi(), nullptr);
    ASSERT_EQ(dialogs.size(), 3u);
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

TEST_F(RuleBox, TheStartSkipsBorneRecordsThatOpenRulesLists) {
    WriteIndex("untitled.siz", {{"Rule 1", 0}, {"Rule 2", 1}, {"Rule 3", 0}});
    WriteFile("heat.rul", kThree);
    WriteIndex("heat.siz", {{"Rule 1", 0}, {"Rule 2", 1}, {"Rule 3", 0}});
    RunRules([&](HWND dlg) {
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), (Rows_{"Rule 1", "Rule 3"}));
        Click(dlg, IDC_RB_RULE);  // every record was counted
        EXPECT_EQ(Text(dlg, IDC_RB_RULENUM), "Rule 4");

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
        HANDLE lock = CreateFileA(Path("locked.rul").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        dialogAnswers.push_back({true, Path("locked.rul"), 0});
        Menu(dlg, IDM_RB_OPEN);
        CloseHandle(lock);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].caption, "WARNING");
        EXPECT_EQ(WindowTitle(w), Path("heat.rul"));
        EXPECT_EQ(EditText(w), kThree);
        EXPECT_EQ(vs::Ws().Rules.RuleFile, Path("heat.rul"));
        Menu(dlg, IDM_RB_CLOSE);  // just opened: nothing asked
    });
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(RuleBox, TheFrameWorksMeanwhileWithoutLosingTheRules) {
    HWND w = nullptr, other = nullptr;
    const std::string closed = "Rule 1\r\nA\r\nEndRule\r\n";
    RunRules([&](HWND dlg) {
        w = GetMdi();
        Typed(w, "Rule 1\r\nA\r\n");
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
        Command(IDM_SAVEFILE);
        EXPECT_TRUE(IsWindow(w));
        EXPECT_TRUE(dialogs.empty());
        Command(IDM_EXIT);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "The rule editor is still open. Close it first.");
        EXPECT_TRUE(IsWindow(frame));
        EXPECT_EQ(GetActiveWindow(), dlg);  // brought forward to be closed

        // Any other editor saves and closes as ever meanwhile.
        RestoreMdiCh(other);
        answers = {IDNO};
        Command(IDM_CLOSEFILE);
        EXPECT_FALSE(IsWindow(other));
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].text, "File Has been change. Save before Closing?\n\nuntitled");

        answers = {IDNO};
        SendMessageA(dlg, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(vs::Ws().EditRule, 0);
}

TEST_F(RuleBox, TheSystemsRulesOpenInTheEditor) {
    WriteFile("r.rul", kThree);
    WriteIndex("r.siz", {{"Rule 1", 0}, {"Rule 2", 0}, {"Rule 3", 0}});
    vs::LseFile f;
    f.RuleName = Path("r.rul");
    vs::Bytes b = vs::EncodeLse(f);
    WriteFile("s.lse", std::string(b.begin(), b.end()));
    dialogAnswers.push_back({true, Path("s.lse"), 0});
    Command(IDM_OPENENGINE);
    HWND sys = HWND(Systems().GetHwnd());
    ASSERT_NE(sys, nullptr);
    HWND list = GetWindow(sys, GW_CHILD);
    auto openRules = [&] {
        SendMessageA(list, LB_SETCURSEL, 3, 0);  // the rules file's line
        SendMessageA(sys, WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK), LPARAM(list));
        Pump();
    };
    OnDialog("Rules", [&](HWND dlg) {
        HWND w = GetMdi();
        EXPECT_EQ(WindowTitle(w), Path("r.rul"));
        EXPECT_EQ(Owner(dlg), frame);
        // The rules line again brings this editor forward, opening nothing.
        RestoreMdiCh(sys);
        int windows = 0;
        for (HWND c = GetWindow(hMdiC, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++windows;
        openRules();
        EXPECT_EQ(GetMdi(), w);
        EXPECT_EQ(GetActiveWindow(), dlg);
        int after = 0;
        for (HWND c = GetWindow(hMdiC, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++after;
        EXPECT_EQ(after, windows);
        EXPECT_EQ(Rows(dlg, IDC_RB_RULES), (Rows_{"Rule 1", "Rule 2", "Rule 3"}));
        Typed(w, "Rule 1\r\nX\r\nEndRule\r\n");
        Menu(dlg, IDM_RB_SAVE);
        EXPECT_EQ(ReadFile(Path("r.rul")), "Rule 1\r\nX\r\nEndRule\r\n");
        EXPECT_EQ(Index("r.siz").size(), 1u);
        Menu(dlg, IDM_RB_CLOSE);
    });
    openRules();
    EXPECT_EQ(vs::Ws().EditRule, 0);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(shown.empty());  // saved: closing asked nothing
}

}  // namespace
