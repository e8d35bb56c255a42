// Local variables and initial facts: the 765-byte records, the rows the
// dialogs show, and the Local Vars dialog's logic over the open system and
// its working copy.
#include <gtest/gtest.h>

#include <optional>

#include <random>

#include "core/cnames.h"
#include "core/fileio.h"
#include "knowledge/ddefile.h"
#include "knowledge/history.h"
#include "knowledge/localvars.h"
#include "knowledge/varrecords.h"
#include "rows_literal.h"
#include "scratch_dir.h"
#include "system_files.h"

namespace {

using vs::I_K;
using vs::V_V;
using Strings = std::vector<std::string>;

// Puts a record into the same form that literal::CutRow returns, so the two can be compared
// directly. The order must be that of the row.
std::array<std::string, 3> Fields(const V_V& v) {
    return {v.Name, v.Type, v.Val};
}
// The same for an initial fact: name, value, certainty.
std::array<std::string, 3> Fields(const I_K& k) {
    return {k.K_Name, k.K_Val, k.Pres};
}

TEST(KnowledgeVarRecords, RecordsAreThreeFieldsOf255Bytes) {
    vs::Bytes b = vs::EncodeVars({{"Count", "int", "DDEinfo.Level * 2"}, {"x", "char", "'a'"}});
    ASSERT_EQ(b.size(), 2 * 765u);
    // The fields of a record start at 0, 255 and 510, and the next record follows at 765 without a
    // gap.
    EXPECT_EQ(vs::GetField(&b[0], 255), "Count");
    EXPECT_EQ(vs::GetField(&b[255], 255), "int");
    EXPECT_EQ(vs::GetField(&b[510], 255), "DDEinfo.Level * 2");
    EXPECT_EQ(vs::GetField(&b[765], 255), "x");
    // The byte right after the five letters of "Count" is the terminator, and byte 764 is the last
    // one of the first record.
    EXPECT_EQ(b[5], 0);
    EXPECT_EQ(b[764], 0);

    b.resize(b.size() + 764, 'z');  // a partial record is no record
    EXPECT_EQ(vs::DecodeVars(b),
              (std::vector<V_V>{{"Count", "int", "DDEinfo.Level * 2"}, {"x", "char", "'a'"}}));

    std::vector<I_K> facts = {{"A", "", "  "}, {"B", "5", "HIGH"}};
    vs::Bytes ikw = vs::EncodeInits(facts);
    ASSERT_EQ(ikw.size(), 2 * 765u);
    // The two blanks that mark a fact without value are kept as they are; trimming them would make
    // the mark an empty text.
    EXPECT_EQ(vs::GetField(&ikw[510], 255), "  ");
    EXPECT_EQ(vs::GetField(&ikw[765 + 255], 255), "5");
    EXPECT_EQ(vs::DecodeInits(ikw), facts);

    std::string longText(300, 'a');
    V_V back = vs::DecodeVars(vs::EncodeVars({{longText, longText, longText}}))[0];
    // 300 characters are cut to 254, which leaves the last byte of the field for the terminator.
    EXPECT_EQ(back.Val, std::string(254, 'a'));
}

TEST(KnowledgeVarRecords, CertaintyWordsInTheirOrder) {
    // The order matters as much as the words, since the Init Facts dialog is given a certainty as
    // an index into this array.
    EXPECT_EQ(Strings(std::begin(vs::kCertainty), std::end(vs::kCertainty)),
              (Strings{"FULL", "VERYHIGH", "HIGH", "NOTVERYHIGH", "NORMAL", "NOTVERYLOW", "LOW",
                       "VERYLOW", "NULL"}));
}

TEST(KnowledgeVarRecords, RowsJoinTheFieldsWithSpaceTabSpace) {
    // A fact without value shows a blank in place of the value, so three blanks stand between its
    // tabs. An empty value with a certainty word shows nothing there, which leaves only the two
    // blanks of the separators.
    struct Case {
        std::string row, want;
    } cases[] = {
        {vs::VarRow({"Count", "int", "a + b"}), "Count \t int \t a + b"},
        {vs::FactRow({"B", "5", "HIGH"}), "B \t 5 \t HIGH"},
        {vs::FactRow({"B", "", "HIGH"}), "B \t  \t HIGH"},
        {vs::FactRow({"B", "5", ""}), "B \t 5 \t  "},
        {vs::FactRow(vs::NoInitialValue("A")), "A \t   \t  "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.row, c.want);
    EXPECT_EQ(vs::NoInitialValue("A"), (I_K{"A", "", "  "}));
}

// Random texts of letters, digits and a few signs; with blanks only where
// asked.
std::string Text(std::mt19937& rng, bool blanks, bool mayBeEmpty) {
    static const char kChars[] = "abcXYZ019._*+()'";
    std::string s;
    // The length is 0 to 7 where the text may be empty and 1 to 8 otherwise.
    int n = int(rng() % 8) + (mayBeEmpty ? 0 : 1);
    for (int i = 0; i < n; ++i) {
        // About one character in four becomes a blank. Without blanks the test stops at the first
        // condition and draws no extra random number.
        if (blanks && rng() % 4 == 0)
            s += ' ';
        else
            s += kChars[rng() % (sizeof kChars - 1)];
    }
    return s;
}

TEST(KnowledgeVarRecords, KeptRecordsAreWhatTheRowsReadBackAsWithoutInnerBlanks) {
    // A fixed seed makes each run test the same 2000 records, so a failure can be repeated.
    std::mt19937 rng(12);
    for (int i = 0; i < 2000; ++i) {
        // Values in braces are evaluated from left to right, so the three texts draw from rng in a
        // fixed order. Only the value, the last field, may hold blanks here.
        V_V v{Text(rng, false, false), Text(rng, false, false), Text(rng, true, false)};
        ASSERT_EQ(literal::CutRow(vs::VarRow(v)), Fields(v)) << vs::VarRow(v);

        // The records an Init Facts row can hold: an initial value with a
        // certainty word, possibly empty; none; one read with a blank Pres.
        std::string name = Text(rng, false, false), val = Text(rng, false, true);
        for (const I_K& k : {I_K{name, val, vs::kCertainty[rng() % 9]}, vs::NoInitialValue(name),
                             I_K{name, val, " "}, I_K{name, val, "  "}})
            ASSERT_EQ(literal::CutRow(vs::FactRow(k)), Fields(k)) << vs::FactRow(k);
    }
    // With a blank the reading goes wrong; the dialogs keep the record.
    EXPECT_NE(literal::CutRow(vs::VarRow({"x", "unsigned long", "1"})),
              Fields(V_V{"x", "unsigned long", "1"}));
    EXPECT_NE(literal::CutRow(vs::FactRow({"A", "2 * x", "HIGH"})),
              Fields(I_K{"A", "2 * x", "HIGH"}));
}

// A length the built program can hold, typed as a whole number; anything
// else is refused rather than read as 0 or as the 32-bit limit.
TEST(KnowledgeHistory, LengthIsAWholeNumberFromOneToTenThousand) {
    struct Case {
        std::string text;
        // No value means refused. That keeps a refusal apart from any number, so "0" is turned
        // down and not returned as 0.
        std::optional<int32_t> want;
    } cases[] = {
        {"4", 4},
        {" 12 ", 12},
        {"+3", 3},
        {"1", 1},
        {"10000", 10000},
        {"0", std::nullopt},
        {"10001", std::nullopt},
        {"-5", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"12.9", std::nullopt},
        {"99999999999", std::nullopt},
    };
    // The cases sit on both sides of each limit, 1 and 0, 10000 and 10001. Blanks around the
    // number and a plus sign are accepted, but "12.9" is not cut to 12.
    for (const auto& c : cases) EXPECT_EQ(vs::ReadHistoryLength(c.text), c.want) << c.text;
}

class KnowledgeLocalVars : public SystemFiles {
  protected:
    // The system's local variables file holds these; the dialog opens on it.
    void Open(const std::vector<V_V>& stored) {
        // The order counts: the stored file and VarState come first, then GetVarName prepares the
        // working copy's path, and only then can Begin load the rows.
        sys.VarName = d.Path("boiler.var");
        WriteBytes(sys.VarName, vs::EncodeVars(stored));
        sys.VarState = 1;
        sys.GetVarName(work);
        vars.Begin();
    }
    // Reads the working copy from disk, so it has something to read only after Close has written
    // it.
    std::vector<V_V> Copy() const { return vs::DecodeVars(ReadBytes(sys.VarFile)); }

    vs::LocalVars vars{sys, rep};
};

TEST_F(KnowledgeLocalVars, RowsShowTheFileReversedAndCloseWritesThemTopDown) {
    Open({{"a", "int", "1"}, {"b", "long", "2"}, {"c", "char", "'c'"}});
    // The last record in the file is the top row.
    EXPECT_EQ(vars.Rows(), (Strings{"c \t char \t 'c'", "b \t long \t 2", "a \t int \t 1"}));
    EXPECT_TRUE(vars.dde.empty());
    // Cleared so that the 1 checked below can only come from Close.
    sys.Engmod = 0;

    // Writing from the top row down turns the file order a, b, c into c, b, a. The order in the
    // copy is therefore the reverse of the stored file, even though nothing was edited.
    EXPECT_TRUE(vars.Close(work));
    EXPECT_EQ(Copy(),
              (std::vector<V_V>{{"c", "char", "'c'"}, {"b", "long", "2"}, {"a", "int", "1"}}));
    EXPECT_EQ(vs::DecodeVars(ReadBytes(sys.VarName)).front().Name, "a");  // the stored file stands
    EXPECT_EQ(sys.VarState, 1);
    EXPECT_EQ(sys.Engmod, 1);
    EXPECT_EQ(sys.hwndList->All(), (Strings{"System Name", "\t" + d.Path("boiler.lse"),
                                            "System Locar Var", "\t" + d.Path("boiler.var")}));
    EXPECT_TRUE(rep.shown.empty());
}

TEST_F(KnowledgeLocalVars, OnlyASystemWithLocalVariablesLoadsThem) {
    // The file exists and holds a variable, but with VarState 0 Begin must not load it.
    sys.VarState = 0;
    sys.OldVarName = d.Path("boiler.var");
    WriteBytes(sys.OldVarName, vs::EncodeVars({{"a", "int", "1"}}));
    vars.Begin();
    EXPECT_TRUE(vars.vars.empty());

    Open({});
    std::filesystem::remove(sys.OldVarName);
    vars.Begin();  // a file that does not open gives no rows
    EXPECT_TRUE(vars.vars.empty());
}

TEST_F(KnowledgeLocalVars, AddReplacesTheVariableOfThatNameInAnyCaseAtTheTop) {
    Open({{"count", "int", "0"}, {"x", "long", "1"}});
    ASSERT_EQ(vars.Rows(), (Strings{"x \t long \t 1", "count \t int \t 0"}));
    // "Count" matches "count", so the old row goes and the new one is put on top. That moves x
    // from row 0 to row 1, and row numbers taken before an Add may no longer fit.
    EXPECT_TRUE(vars.Add({"Count", "long", "DDEinfo.Level"}));
    EXPECT_EQ(vars.Rows(), (Strings{"Count \t long \t DDEinfo.Level", "x \t long \t 1"}));
    EXPECT_TRUE(vars.Add({"y", "double", "2.5"}));
    EXPECT_EQ(vars.vars.front().Name, "y");
    EXPECT_EQ(vars.vars.size(), 3u);
}

TEST_F(KnowledgeLocalVars, AddRefusesAnEmptyField) {
    Open({{"a", "int", "1"}});
    // The fields are checked in the order name, type, value and the first empty one ends the
    // check, so a record with nothing filled in gives just the message about the name.
    struct Case {
        V_V v;
        const char* text;
    } cases[] = {
        {{"", "int", "1"}, "Name must be defined"},
        {{"", "", ""}, "Name must be defined"},
        {{"b", "", "1"}, "Type must be defined"},
        {{"b", "int", ""}, "Value must be assigned"},
    };
    for (const auto& c : cases) {
        rep.shown.clear();
        EXPECT_FALSE(vars.Add(c.v));
        ASSERT_EQ(rep.shown.size(), 1u);
        EXPECT_EQ(rep.shown[0].text, c.text);
        EXPECT_EQ(rep.shown[0].caption, "New Var");
        EXPECT_EQ(rep.shown[0].kind, vs::kOk | vs::kIconWarning);
    }
    EXPECT_EQ(vars.vars, (std::vector<V_V>{{"a", "int", "1"}}));
}

TEST_F(KnowledgeLocalVars, BlanksInAnyFieldReachTheFileAsTyped) {
    Open({});
    V_V v{"my_var", "unsigned long", "DDEinfo.Level * 2 + 1"};
    ASSERT_TRUE(vars.Add(v));
    // But the name is declared as typed: it must be a C++ identifier.
    EXPECT_FALSE(vars.Add({"my var", "int", "1"}));
    // One message in all: the variable with blanks in its type and value was accepted silently,
    // and only "my var" was refused.
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].text, vs::NotIdentifierText("Name"));
    ASSERT_TRUE(vars.Add({"x", "int", std::string(300, '9')}));
    ASSERT_TRUE(vars.Close(work));
    std::vector<V_V> copy = Copy();
    ASSERT_EQ(copy.size(), 2u);
    // x was added last, so it is the top row and the first record. Its 300 digits are cut to the
    // 254 that the field holds.
    EXPECT_EQ(copy[0].Val, std::string(254, '9'));
    EXPECT_EQ(copy[1], v);
}

TEST_F(KnowledgeLocalVars, RemoveTakesOneRow) {
    Open({{"a", "int", "1"}, {"b", "int", "2"}});
    EXPECT_FALSE(vars.Remove(2));
    EXPECT_FALSE(vars.Remove(-1));
    // Row 0 is b, the last record of the file, because the rows show the file reversed.
    EXPECT_TRUE(vars.Remove(0));
    EXPECT_EQ(vars.Rows(), Strings{"a \t int \t 1"});
    EXPECT_TRUE(vars.Remove(0));
    ASSERT_TRUE(vars.Close(work));
    // Closing without any variable still writes the copy, so an emptied list does not leave old
    // records behind.
    EXPECT_EQ(vs::FileSize(sys.VarFile), 0);  // an empty list, an empty file
}

TEST_F(KnowledgeLocalVars, EachLoadPutsItsItemsAboveTheEarlierOnes) {
    WriteDde("a.dde", {"temp", "Level"});
    WriteDde("b.dde", {"Flow"});
    Open({});
    vars.LoadDde(d.Path("a.dde"));
    // Loading the same file again is not filtered, so its items appear twice. Inside each load
    // they keep the order of the file.
    vars.LoadDde(d.Path("a.dde"));
    EXPECT_EQ(vars.dde,
              (Strings{"DDEinfo.temp", "DDEinfo.Level", "DDEinfo.temp", "DDEinfo.Level"}));
    vars.LoadDde(d.Path("b.dde"));
    vars.LoadDde(d.Path("missing.dde"));
    EXPECT_EQ(vars.dde.front(), "DDEinfo.Flow");
    // 2 + 2 + 1 items; the missing file adds none and the list stays as it was.
    EXPECT_EQ(vars.dde.size(), 5u);
}

TEST_F(KnowledgeLocalVars, ACopyThatCannotBeWrittenIsReportedAndTheSystemStillTold) {
    Open({{"a", "int", "1"}});
    // Set after Open, because GetVarName would otherwise replace this path with its own. The
    // directory does not exist, so the write must fail.
    sys.VarFile = d.Path("no/such/dir/boiler.var");
    EXPECT_FALSE(vars.Close(work));
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].caption, "WARNING");
    EXPECT_EQ(sys.VarState, 1);
    EXPECT_EQ(sys.PVar, 3);
}

TEST_F(KnowledgeLocalVars, CancelAndTheCloseBoxLeaveDifferentVersionsPending) {
    Open({{"a", "int", "1"}});
    std::string stored = sys.VarName;
    vars.Cancel();
    // After Cancel the file in use is the stored one, so the system goes on with its variables as
    // they were before the dialog.
    EXPECT_EQ(sys.VarFile, stored);
    EXPECT_EQ(sys.OldVarName, "");

    // Cancel has ended the first session, so the working copy's path must be prepared again before
    // Abandon can be tried from the same starting point.
    sys.GetVarName(work);
    vars.Abandon();
    // Here no file is left in use, unlike after Cancel, although VarName still names the stored
    // one.
    EXPECT_EQ(sys.VarFile, "");
    EXPECT_EQ(sys.VarName, stored);
    // Neither way out writes a working copy; only Close does that.
    EXPECT_FALSE(vs::FileExists(d.Path("work/temp/boiler.var")));
}

}  // namespace
