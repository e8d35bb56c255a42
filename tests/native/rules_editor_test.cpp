/*
 * Drives vs::RuleEditor, and the free functions for finding, appending, moving and listing rules,
 * over a text in memory and real files in a scratch directory. The Editor fixture ties the text,
 * the rules list, the RulesState and a reporter that records messages to one RuleEditor, and the
 * tests look at those parts after each command. The list is filled by Begin from the index file or
 * by ReNumRules from the text, and it has to be filled before a rule can be selected for Remove or
 * Move. Much of the checking is about which of the two files on disk, the rules file and its .siz
 * index, a command may change, and when mod is set or cleared.
 */
#include <gtest/gtest.h>

#include "core/fileio.h"
#include "rules/ruleeditor.h"
#include "scratch_dir.h"

namespace {

using Strings = std::vector<std::string>;

// Each rule is 20 bytes long: 8 for the header line, 3 for the body and 9 for "EndRule" with its
// CR LF. The rules thus start at 0, 20 and 40, which the expected spans and carets rely on.
const std::string kThree =
    "Rule 1\r\nA\r\nEndRule\r\n"
    "Rule 2\r\nB\r\nEndRule\r\n"
    "Rule 3\r\nC\r\nEndRule\r\n";

std::string Slurp(const std::string& path) {
    vs::Bytes b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

// An index whose records carry these names and `bor` values.
vs::Bytes Index(std::initializer_list<std::pair<const char*, int>> records) {
    // The size is the same 10 in each record, which is not what numbering writes for the 20-byte
    // rules used here. An index made by this helper can so be told from one the editor wrote.
    vs::ByteWriter w;
    for (const auto& [name, bor] : records) {
        vs::rule_type r;
        r.size = 10;
        r.name = name;
        r.bor = bor;
        vs::PutRuleType(w, r);
    }
    return w.take();
}

// The editor over a text in memory, on the rules file "r.rul" of a scratch
// directory.
struct Editor {
    // Rename gives the editor its rules file, and the index name follows from it: r.rul goes with
    // r.siz. Neither file is created here, so a test that needs one writes it itself.
    explicit Editor(const ScratchDir& dir, std::string text = {}) : text(std::move(text)) {
        ed.Rename(dir.Path("r.rul"));
    }
    vs::MemoryRulesText text;
    vs::VectorLines list;
    vs::RulesState st;
    vs::ScriptedReporter rep;
    // Must stay the last member: it is built from the four above, and members are initialised in
    // the order they are declared.
    vs::RuleEditor ed{text, list, st, rep};
};

// The index counts from 0 and a span runs from begin up to but not including end. The second rule
// of kThree is index 1 and gives 20 to 40, its CR LF included.
TEST(FindRule, TakesTheRuleWithItsLineEndOnly) {
    struct {
        const char* what;
        std::string text;
        int index;
        std::optional<std::pair<size_t, size_t>> span;
    } cases[] = {
        {"the second of three", kThree, 1, {{20, 40}}},
        {"the first", kThree, 0, {{0, 20}}},
        {"past the last", kThree, 3, std::nullopt},
        {"no selection", kThree, -1, std::nullopt},
        {"last without a line end", "Rule 1\r\nA\r\nEndRule", 0, {{0, 18}}},
        {"a lone LF", "Rule 1\nA\nEndRule\nRule 2\nEndRule", 0, {{0, 17}}},
        // The next header is not eaten as if it were a line end.
        {"header glued to EndRule", "Rule 1\r\nEndRuleRule 2EndRule\r\n", 0, {{0, 15}}},
        {"glued header found", "Rule 1\r\nEndRuleRule 2EndRule\r\n", 1, {{15, 30}}},
        {"text before the first rule", "// x\r\nRule 1\r\nEndRule\r\n", 0, {{6, 23}}},
        {"no EndRule", "Rule 1\r\nA", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = vs::FindRule(c.text, c.index);
        // Both must agree on whether there is a span, so that the expected one can be read below
        // whenever r holds a value.
        ASSERT_EQ(r.has_value(), c.span.has_value());
        if (!r) continue;
        EXPECT_EQ(r->begin, c.span->first);
        EXPECT_EQ(r->end, c.span->second);
    }
}

// A CR LF is put in between only when the file has some text that does not end in a line feed. A
// lone LF counts as a line end and gets no second one.
TEST(AppendRule, PutsTheRuleOnALineOfItsOwn) {
    const std::string rule = "Rule 1\r\nA\r\nEndRule\r\n";
    struct {
        const char* what;
        std::string file, after;
    } cases[] = {
        {"empty file", "", rule},
        {"ends with CR LF", "Rule 1\r\nB\r\nEndRule\r\n", "Rule 1\r\nB\r\nEndRule\r\n" + rule},
        {"ends with a lone LF", "X\n", "X\n" + rule},
        {"no line break at the end", "Rule 1\r\nEndRule", "Rule 1\r\nEndRule\r\n" + rule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vs::Bytes out = vs::AppendRule(vs::Bytes(c.file.begin(), c.file.end()), rule);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.after);
    }
}

TEST(MoveRuleInto, AFileThatCannotTakeItIsLeftAsItWas) {
    ScratchDir d;
    WriteText(d.Path("ro.rul"), "Rule 1\r\nEndRule\r\n");
    MakeReadOnly(d.Path("ro.rul"));
    struct {
        std::string path, message;
    } cases[] = {
        {d.Path("ro.rul"), "Permison denied"},
        {d.Path("missing.rul"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        vs::ScriptedReporter rep;
        // Each failure gives a nonzero result and exactly one message, whose wording is compared
        // letter for letter.
        EXPECT_NE(vs::MoveRuleInto(c.path, "Rule 1\r\nA\r\nEndRule\r\n", rep), 0);
        ASSERT_EQ(rep.shown.size(), 1u);
        EXPECT_EQ(rep.shown[0].text, c.message);
        EXPECT_EQ(rep.shown[0].caption, "WARNING");
    }
    EXPECT_EQ(Slurp(d.Path("ro.rul")), "Rule 1\r\nEndRule\r\n");
    // The target has to exist already: a failed move must not leave a new file behind.
    EXPECT_FALSE(vs::FileExists(d.Path("missing.rul")));
}

TEST(RuleListNames, ABorneRecordIsOnlyLeftOutAfterTheFirst) {
    // Rule 1 and Rule 2 both have a bor of 1, yet the first record is still listed and the second
    // is not. Passing true lists them all.
    vs::Bytes b = Index({{"Rule 1", 1}, {"Rule 2", 1}, {"Rule 3", 0}});
    auto index = vs::ReadRuleIndex(b);
    EXPECT_EQ(vs::RuleListNames(index, false), (Strings{"Rule 1", "Rule 3"}));
    EXPECT_EQ(vs::RuleListNames(index, true), (Strings{"Rule 1", "Rule 2", "Rule 3"}));
}

TEST(RuleEditor, BeginListsTheIndexAndCountsEveryRecord) {
    ScratchDir d;
    Editor e(d);
    e.ed.Begin();
    // Without an index file Begin gives an empty list and a count of 0.
    EXPECT_EQ(e.list.Count(), 0);
    EXPECT_EQ(e.st.RuleNum, 0);

    // The value 7 shows that any nonzero bor hides a record, not just 1.
    WriteBytes(d.Path("r.siz"), Index({{"Rule 1", 0}, {"Rule 2", 7}, {"Rule 3", 0}}));
    e.ed.mod = 1;
    e.ed.Begin();
    EXPECT_EQ(e.list.All(), (Strings{"Rule 1", "Rule 3"}));
    // The hidden record counts too, so the next rule added is "Rule 4". A count taken from the two
    // listed names would give "Rule 3" a second time.
    EXPECT_EQ(e.st.RuleNum, 3);
    EXPECT_EQ(e.ed.mod, 0);
    EXPECT_EQ(e.ed.AddRule(), "Rule 4");
}

// "Rule", "EndRule" and a tag each take a line of their own at the caret,
// whatever the caret's line holds, and the caret starts the next line.
TEST(RuleEditor, HeadersEndsAndTagsGoOnALineOfTheirOwnAtTheCaret) {
    // Stands for the end of the text, both as the caret set before the button and as the one
    // expected after it.
    const size_t end = std::string::npos;
    struct {
        const char* what;
        std::string text;
        size_t caret;
        char button;  // 'R' Rule, 'E' EndRule, 'T' the tag Temp
        std::string after;
        size_t caretAfter;  // end: the end of the text
    } cases[] = {
        {"Rule on an empty text", "", end, 'R', "Rule 1\r\n", end},
        {"EndRule after EndIf", "Rule 1\r\nIf a Then b EndIf", end, 'E',
         "Rule 1\r\nIf a Then b EndIf\r\nEndRule\r\n", end},
        {"EndRule on an empty line", "Rule 1\r\nA\r\n", end, 'E', "Rule 1\r\nA\r\nEndRule\r\n",
         end},
        {"Rule after a glued EndRule", "Rule 1\r\nA\r\nEndRule", end, 'R',
         "Rule 1\r\nA\r\nEndRule\r\nRule 1\r\n", end},  // numbered at EndRule
        {"a tag mid-line splits it", "If  Then", 3, 'T', "If \r\nTemp\r\n Then", 11},
        {"before a line end, which it takes", "If a\r\nB", 4, 'T', "If a\r\nTemp\r\nB", 12},
        // The caret stays after the EndRule put there, however the
        // renumbering rewrote the headers before it.
        {"EndRule in the middle, headers renumbered", "Rule 5\r\nA\r\nRule 9\r\nB\r\nEndRule\r\n",
         11, 'E', "Rule 1\r\nA\r\nEndRule\r\nRule 2\r\nB\r\nEndRule\r\n", 20},
    };
    // Each case has an editor of its own whose RuleNum starts at 0. AddRule does not renumber, so
    // it puts in "Rule 1" whatever the text already holds; EndRule does renumber.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir d;
        Editor e(d, c.text);
        e.text.caret = c.caret;
        if (c.button == 'R')
            e.ed.AddRule();
        else if (c.button == 'E')
            e.ed.EndRule();
        else
            e.ed.AddTag("Temp");
        EXPECT_EQ(e.text.text(), c.after);
        // For the tag in "If  Then" the caret is 3 plus the line break, "Temp" and another line
        // break: 3 + 2 + 4 + 2 = 11. Before a line end, the break already there serves as the
        // second one, so "If a" gives 4 + 2 + 4 + 2 = 12.
        EXPECT_EQ(e.text.Caret(), c.caretAfter == end ? c.after.size() : c.caretAfter);
        EXPECT_EQ(e.ed.mod, 1);
    }
}

TEST(RuleEditor, AHeaderFarDownIsShownAsTheFourthLine) {
    ScratchDir d;
    Editor e(d, "a\r\nb\r\nc\r\nd\r\ne\r\n");
    e.ed.AddRule();
    EXPECT_EQ(e.text.TopLine, 2);  // the header is on line 5
    Editor near(d, "a\r\n");
    near.ed.AddRule();
    EXPECT_EQ(near.text.TopLine, 0);
}

TEST(RuleEditor, RemoveRuleRewritesTheIndexButNotTheRulesFile) {
    ScratchDir d;
    WriteText(d.Path("r.rul"), kThree);
    Editor e(d, kThree);
    e.ed.Begin();
    // The 0 asks for no index, so any r.siz found later was written by RemoveRule.
    vs::ReNumRules(e.text, e.list, 0, e.st, e.rep);  // lists the rules
    e.ed.mod = 0;
    e.list.Select(1);
    e.ed.RemoveRule();
    EXPECT_EQ(e.text.text(), "Rule 1\r\nA\r\nEndRule\r\nRule 2\r\nC\r\nEndRule\r\n");
    EXPECT_EQ(e.list.All(), (Strings{"Rule 1", "Rule 2"}));
    EXPECT_EQ(e.st.RuleNum, 2);
    EXPECT_EQ(e.ed.mod, 1);
    // The index is already rewritten although nothing was saved. Until a Save it describes the
    // text in the window and not the rules file, which still holds three rules.
    auto index = vs::ReadRuleIndex(ReadBytes(d.Path("r.siz")));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[1].name, "Rule 2");
    EXPECT_EQ(Slurp(d.Path("r.rul")), kThree);
}

// Remove Rule rewrites the index at once; when the text is then given up
// or saved under another name, the old name's index agrees again with its
// rules file, which the editor never touched.
TEST(RuleEditor, AnIndexRewrittenByRemoveRuleIsPutBackWhenTheTextIsNotSavedThere) {
    // The sizes of 10 make the comparison below strict: an index built anew from the three rules
    // would have other sizes, so equal bytes mean the old content came back.
    const vs::Bytes oldIndex = Index({{"Rule 1", 0}, {"Rule 2", 0}, {"Rule 3", 0}});
    struct {
        const char* what;
        bool indexBefore;
        int removes;
        const char* then;  // "discard", "save", "save as", "save then discard"
        // When false, the result depends on indexBefore: with an earlier index the saved one with
        // two records stays, and without one no index may be left.
        bool oldIndexAfter;
    } cases[] = {
        {"given up", true, 1, "discard", true},
        {"two removes given up", true, 2, "discard", true},
        {"no index before, given up", false, 1, "discard", false},
        {"saved under another name", true, 1, "save as", true},
        {"saved in place, then given up", true, 1, "save then discard", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir d;
        WriteText(d.Path("r.rul"), kThree);
        if (c.indexBefore) WriteBytes(d.Path("r.siz"), oldIndex);
        Editor e(d, kThree);
        vs::ReNumRules(e.text, e.list, 0, e.st, e.rep);
        // With two removes, the second finds the index the first one wrote. What is put back must
        // still be the content from before the first.
        for (int i = 0; i < c.removes; ++i) {
            e.list.Select(0);
            e.ed.RemoveRule();
        }
        ASSERT_TRUE(vs::FileExists(d.Path("r.siz")));
        const std::string then = c.then;
        if (then == "save as") {
            // The text goes to s.rul with an index of 3 - 1 = 2 records, while r.rul keeps three
            // rules and so needs its old index again. No Discard is called on this path.
            e.ed.Rename(d.Path("s.rul"));
            ASSERT_EQ(e.ed.Save(), 0);
            EXPECT_EQ(vs::ReadRuleIndex(ReadBytes(d.Path("s.siz"))).size(), size_t(3 - c.removes));
        } else if (then == "save then discard") {
            // After a save in place r.rul itself holds two rules, so the Discard that follows must
            // leave the new index alone.
            ASSERT_EQ(e.ed.Save(), 0);
        }
        if (then != "save as") {
            EXPECT_EQ(e.ed.Discard(), 0);
        }
        if (c.oldIndexAfter)
            EXPECT_EQ(ReadBytes(d.Path("r.siz")), oldIndex);
        else if (c.indexBefore)
            EXPECT_EQ(vs::ReadRuleIndex(ReadBytes(d.Path("r.siz"))).size(), 2u);
        else
            EXPECT_FALSE(vs::FileExists(d.Path("r.siz")));
        EXPECT_TRUE(e.rep.shown.empty());
    }
}

TEST(RuleEditor, RemoveAndMoveDoNothingWithoutASelectionThatStands) {
    ScratchDir d;
    WriteText(d.Path("other.rul"), "X\r\n");
    struct {
        const char* what;
        std::string text;
        int sel;
    } cases[] = {
        {"nothing selected", kThree, -1},
        {"a number rewritten", "Rule 1\r\nEndRule\r\nRule 7\r\nEndRule\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both commands run on each case with a new editor, because they have to turn down the
        // same selections.
        for (bool move : {false, true}) {
            Editor e(d, c.text);
            vs::ReNumRules(e.text, e.list, 0, e.st, e.rep);
            // ReNumRules has rewritten the numbers, so the starting text is put back while the
            // list stays filled. In the second case "Rule 7" is then wrong again, and renumbering
            // it drops the selection although the selected "Rule 1" is right.
            e.text.SetText(c.text);
            e.list.Select(c.sel);
            bool asked = false;
            if (move)
                e.ed.MoveRule([&](std::string&) { return asked = true; });
            else
                e.ed.RemoveRule();
            // The selection is checked before the callback that asks for a target, so the user is
            // not asked for a file that would go unused.
            EXPECT_FALSE(asked);
            EXPECT_EQ(e.ed.mod, 0);
            EXPECT_FALSE(vs::FileExists(d.Path("r.siz")));
            EXPECT_EQ(Slurp(d.Path("other.rul")), "X\r\n");
        }
    }
}

TEST(RuleEditor, MoveRuleCopiesTheRuleAndNumbersTheTarget) {
    ScratchDir d;
    WriteText(d.Path("other.rul"), "Rule 1\r\nB\r\nEndRule\r\n");
    Editor e(d, kThree);
    vs::ReNumRules(e.text, e.list, 0, e.st, e.rep);
    e.ed.mod = 0;
    e.list.Select(2);
    // The callback fills in the target's path and returns true to go ahead.
    e.ed.MoveRule([&](std::string& path) {
        path = d.Path("other.rul");
        return true;
    });
    // Renumbered and indexed there: the build and the check see two rules.
    EXPECT_EQ(Slurp(d.Path("other.rul")), "Rule 1\r\nB\r\nEndRule\r\nRule 2\r\nC\r\nEndRule\r\n");
    auto index = vs::ReadRuleIndex(ReadBytes(d.Path("other.siz")));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[1].name, "Rule 2");
    // The rule stays in the source text: moving copies it to the target, and mod stays 0 because
    // nothing changed here.
    EXPECT_EQ(e.text.text(), kThree);
    EXPECT_EQ(e.ed.mod, 0);
    EXPECT_FALSE(vs::FileExists(d.Path("r.siz")));
    EXPECT_TRUE(e.rep.shown.empty());
}

TEST(RuleEditor, ChangedTakesTheWindowsFlagOnlyWhenItKnowsOfNoChange) {
    ScratchDir d;
    Editor e(d);
    EXPECT_FALSE(e.ed.Changed(false));
    EXPECT_TRUE(e.ed.Changed(true));
    // The true passed just before was taken over into mod, so the change is remembered when the
    // window's flag reads false again. It lasts until mod is cleared.
    EXPECT_TRUE(e.ed.Changed(false));  // still unsaved
    e.ed.mod = 0;
    EXPECT_FALSE(e.ed.Changed(false));
}

TEST(RuleEditor, SaveClearsTheChangesOnlyWhenBothFilesWereWritten) {
    ScratchDir d;
    Editor e(d, "Rule 5\r\nA\r\nEndRule\r\n");
    e.ed.mod = 1;
    EXPECT_EQ(e.ed.Save(), 0);
    EXPECT_EQ(e.ed.mod, 0);
    // Saving numbers the text first, so "Rule 5" is written as "Rule 1" to the file and counted in
    // RuleNum.
    EXPECT_EQ(e.st.RuleNum, 1);
    EXPECT_EQ(Slurp(d.Path("r.rul")), "Rule 1\r\nA\r\nEndRule\r\n");
    EXPECT_EQ(vs::ReadRuleIndex(ReadBytes(d.Path("r.siz"))).size(), 1u);

    // The directory does not exist, so neither file can be written. mod has to stay 1, or the
    // unsaved text would pass for saved.
    e.ed.Rename(d.Path("missing/r.rul"));
    e.ed.mod = 1;
    EXPECT_EQ(e.ed.Save(), -1);
    EXPECT_EQ(e.ed.mod, 1);
    EXPECT_FALSE(e.rep.shown.empty());
}

TEST(RuleEditor, OpenReplacesEverythingOrNothing) {
    ScratchDir d;
    WriteText(d.Path("heat.rul"), kThree);
    WriteBytes(d.Path("heat.siz"), Index({{"Rule 1", 0}, {"Rule 2", 1}, {"Rule 3", 0}}));
    Editor e(d, "typed");
    e.ed.mod = 1;
    // A failed Open leaves the text, the file name and mod as they were, so typed work is not lost
    // to a wrong name.
    EXPECT_FALSE(e.ed.Open(d.Path("gone.rul")));
    ASSERT_EQ(e.rep.shown.size(), 1u);
    EXPECT_EQ(e.rep.shown[0].text, "No such file or directory");
    EXPECT_EQ(e.text.text(), "typed");
    EXPECT_EQ(e.st.RuleFile, d.Path("r.rul"));
    EXPECT_EQ(e.ed.mod, 1);

    EXPECT_TRUE(e.ed.Open(d.Path("heat.rul")));
    EXPECT_EQ(e.text.text(), kThree);
    EXPECT_EQ(e.st.RuleFile, d.Path("heat.rul"));
    EXPECT_EQ(e.st.RuleSize, d.Path("heat.siz"));
    // Rule 2 is listed in spite of its bor of 1, unlike after Begin.
    EXPECT_EQ(e.list.All(), (Strings{"Rule 1", "Rule 2", "Rule 3"}));
    EXPECT_EQ(e.st.RuleNum, 3);
    EXPECT_EQ(e.ed.mod, 0);

    // Reset also goes back to the untitled names, so the index of heat.rul is no longer the one in
    // use.
    e.ed.Reset();
    EXPECT_TRUE(e.ed.Untitled());
    EXPECT_EQ(e.st.RuleSize, "untitled.siz");
    EXPECT_EQ(e.list.Count(), 0);
    EXPECT_EQ(e.st.RuleNum, 0);
}

}  // namespace
