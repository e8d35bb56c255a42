// The Init Facts dialog's logic: one row per fact of the open system, the
// stored values matched to them, and the working copy written on "Close".
#include <gtest/gtest.h>

#include "core/fileio.h"
#include "knowledge/initfacts.h"
#include "knowledge/varrecords.h"
#include "scratch_dir.h"
#include "system_files.h"

namespace {

using vs::I_K;
using Strings = std::vector<std::string>;
using Records = std::vector<I_K>;

class KnowledgeInitFacts : public SystemFiles {
  protected:
    // The system has these facts and its initial facts file holds these
    // records; the dialog opens on it.
    void Open(const Strings& facts, const Records& stored, const std::string& dde = "") {
        sys.SetFacts(facts);
        sys.InitName = d.Path("boiler.ikw");
        WriteBytes(sys.InitName, vs::EncodeInits(stored));
        sys.InitNew = 1;
        sys.GetInitName(work);
        init.Begin(dde);
    }
    Records Copy() const { return vs::DecodeInits(ReadBytes(sys.IKWFile)); }
    int Add(const std::string& name, const std::string& value, const char* word) {
        int c = -1;
        for (int i = 0; i < 9; ++i)
            if (word && std::string(word) == vs::kCertainty[i]) c = i;
        return init.Add(name, value, c);
    }

    vs::InitFacts init{sys, rep};
};

TEST_F(KnowledgeInitFacts, EveryFactGetsARowAndOnlyTheSystemsFactsAreWritten) {
    Open({"A", "B", "C"}, {{"X", "1", "LOW"}, {"B", "5", "HIGH"}, {"B", "6", "LOW"}});
    EXPECT_EQ(init.Rows(), (Strings{"A \t   \t  ", "B \t 5 \t HIGH", "C \t   \t  "}));
    sys.Engmod = 0;
    sys.InitNew = 0;
    EXPECT_TRUE(init.Close());
    EXPECT_EQ(Copy(), (Records{{"A", "", "  "}, {"B", "5", "HIGH"}, {"C", "", "  "}}));
    EXPECT_EQ(sys.Engmod, 1);
    EXPECT_EQ(sys.InitNew, 1);
    EXPECT_EQ(vs::DecodeInits(ReadBytes(sys.InitName)).size(), 3u);  // the stored file stands
}

TEST_F(KnowledgeInitFacts, StoredRecordsMatchTheFactNameWithCase) {
    Open({"Temp", "Flow", "Level"},
         {{"temp", "1", "LOW"}, {"Flow", "", "NULL"}, {"Level", "7", ""}});
    EXPECT_EQ(init.Rows(), (Strings{"Temp \t   \t  ", "Flow \t  \t NULL", "Level \t 7 \t  "}));
    ASSERT_TRUE(init.Close());
    // An empty certainty comes back as the blank the row shows: no value.
    EXPECT_EQ(Copy(), (Records{{"Temp", "", "  "}, {"Flow", "", "NULL"}, {"Level", "7", " "}}));
}

TEST_F(KnowledgeInitFacts, WithoutAStoredFileEveryFactIsBlank) {
    sys.SetFacts({"A"});
    sys.GetInitName(work);  // no initial facts yet: nothing to load
    init.Begin("");
    EXPECT_EQ(init.facts, (Records{{"A", "", "  "}}));
}

TEST_F(KnowledgeInitFacts, VarsListsLocalVariablesThenDdeItems) {
    WriteDde("io.dde", {"temp", "Level"});
    sys.VarName = d.Path("boiler.var");
    WriteBytes(sys.VarName, vs::EncodeVars({{"a", "int", "1"}, {"b", "int", "2"}}));
    Open({"A"}, {}, d.Path("io.dde"));
    EXPECT_EQ(init.vars, (Strings{"a", "b", "DDEinfo.temp", "DDEinfo.Level"}));

    // A working copy of the local variables is their current version, once
    // this system has written it; one left there by another is not.
    sys.VarFile = d.Path("work/temp/boiler.var");
    WriteBytes(sys.VarFile, vs::EncodeVars({{"c", "int", "3"}}));
    init.Begin(d.Path("missing.dde"));
    EXPECT_EQ(init.vars, (Strings{"a", "b"}));
    sys.VarCopyWritten();
    init.Begin(d.Path("missing.dde"));
    EXPECT_EQ(init.vars, Strings{"c"});
}

TEST_F(KnowledgeInitFacts, AddReplacesOnlyTheRowOfThatFact) {
    Open({"temp", "temperature", "Flow"}, {});
    struct Step {
        std::string name, value;
        const char* word;
        int row;
    } steps[] = {
        {"temp", "DDEinfo.temp", "HIGH", 0},
        {"TEMPERATURE", "", "FULL", 1},  // any case; an empty value is a value
        {"Pressure", "1", "LOW", -1},
        {"", "1", "LOW", -1},
        {"tem", "1", "LOW", -1},
    };
    for (const auto& s : steps) EXPECT_EQ(Add(s.name, s.value, s.word), s.row) << s.name;
    EXPECT_EQ(init.facts, (Records{{"temp", "DDEinfo.temp", "HIGH"},
                                   {"temperature", "", "FULL"},
                                   {"Flow", "", "  "}}));
    EXPECT_TRUE(rep.shown.empty());

    // A fact value with blanks reaches the file whole.
    EXPECT_EQ(Add("Flow", "2 * DDEinfo.temp + 1", "NORMAL"), 2);
    ASSERT_TRUE(init.Close());
    EXPECT_EQ(Copy()[2], (I_K{"Flow", "2 * DDEinfo.temp + 1", "NORMAL"}));
}

TEST_F(KnowledgeInitFacts, AddWithoutCertaintyChangesNothing) {
    Open({"A"}, {{"A", "3", "LOW"}});
    EXPECT_EQ(init.Add("A", "5", -1), -1);
    EXPECT_EQ(init.Add("A", "5", 9), -1);
    ASSERT_EQ(rep.shown.size(), 2u);
    EXPECT_EQ(rep.shown[0].text, "Certainty needed");
    EXPECT_EQ(rep.shown[0].caption, "Init Knowledge Base");
    EXPECT_EQ(rep.shown[0].kind, vs::kOk);
    EXPECT_EQ(init.facts, (Records{{"A", "3", "LOW"}}));
}

TEST_F(KnowledgeInitFacts, RemoveLeavesTheFactWithoutValue) {
    Open({"A", "B"}, {{"A", "3", "LOW"}, {"B", "4", "HIGH"}});
    EXPECT_FALSE(init.Remove(2));
    EXPECT_FALSE(init.Remove(-1));
    EXPECT_TRUE(init.Remove(1));
    EXPECT_EQ(init.Rows(), (Strings{"A \t 3 \t LOW", "B \t   \t  "}));
}

TEST_F(KnowledgeInitFacts, ACopyThatCannotBeCreatedIsReportedAndNothingWritten) {
    Open({"A"}, {});
    sys.IKWFile = d.Path("no/such/dir/boiler.ikw");
    sys.InitNew = 0;
    sys.Engmod = 0;
    EXPECT_FALSE(init.Close());
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].text, "Init File Error");
    EXPECT_EQ(rep.shown[0].caption, "Init Fats");
    EXPECT_EQ(rep.shown[0].kind, vs::kOk | vs::kIconWarning);
    EXPECT_EQ(sys.Engmod, 1);
    EXPECT_EQ(sys.InitNew, 0);
}

TEST_F(KnowledgeInitFacts, CancelAndTheCloseBoxLeaveDifferentVersionsPending) {
    Open({"A"}, {});
    std::string stored = sys.InitName;
    init.Cancel();
    EXPECT_EQ(sys.IKWFile, stored);
    EXPECT_EQ(sys.OldInitName, "");

    sys.GetInitName(work);
    init.Abandon();
    EXPECT_EQ(sys.IKWFile, "");
    EXPECT_EQ(sys.InitName, stored);
}

}  // namespace
