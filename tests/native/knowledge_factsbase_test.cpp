// The Facts Base dialog's list and file logic: every Add and Remove is on disk
// at once, and the list mirrors the file row for record.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cnames.h"
#include "core/dat.h"
#include "core/fileio.h"
#include "knowledge/factsbase.h"
#include "knowledge/knwfiles.h"
#include "scratch_dir.h"

namespace {

using vs::FactForm;
using vs::FactsBase;
using Added = FactsBase::Added;

// A fact with valid limits: the upper limit is 100. The identifier is given by the caller because
// the tests depend on its order in the file.
vs::Dat Fact(const std::string& name, int32_t ident) {
    vs::Dat d;
    d.Name = name;
    d.KnowType = "DETECTION";
    d.Ident = ident;
    d.sup_limit = 100;
    return d;
}

// By default the identifier is empty, as for a new fact, where Add supplies the offered one.
FactForm Form(const std::string& name, const std::string& type = "DETECTION",
              const std::string& ident = "") {
    FactForm f;
    f.Name = name;
    f.KnowType = type;
    f.Ident = ident;
    return f;
}

// A form for Flow with that text in one of its number fields.
FactForm WithNumber(std::string FactForm::*field, const std::string& text) {
    // Name and type are valid here, so the number field is the only thing left for Add to refuse.
    FactForm f = Form("Flow");
    f.*field = text;
    return f;
}

// Reads the records from disk and not from the dialog, so the tests see what was really written.
std::vector<vs::Dat> Stored(const std::string& path) {
    return vs::ReadDats(ReadBytes(path));
}

std::vector<std::string> Texts(const vs::ScriptedReporter& rep) {
    std::vector<std::string> t;
    for (const auto& s : rep.shown) t.push_back(s.text);
    return t;
}

class KnowledgeFactsBase : public ::testing::Test {
  protected:
    // Mode 1 opens the file and mode 0 starts a new one. The facts are written before Begin in
    // both modes, so mode 0 meets a file that already has content.
    void Open(std::initializer_list<vs::Dat> facts, int mode = 1) {
        WriteBytes(fac, vs::WriteDats(facts));
        kb.KnowFileName = fac;
        kb.KTyp = mode;
        kb.Begin();
    }
    ScratchDir d;
    std::string fac = d.Path("plant.fac");
    // Questions are answered with No unless a test supplies another answer through Then.
    vs::ScriptedReporter rep{vs::Answer::No};
    FactsBase kb{rep};
};

TEST_F(KnowledgeFactsBase, NewModeEmptiesAnExistingFileAtOnce) {
    Open({Fact("Temp", 1), Fact("Flow", 2)}, 0);
    // The file is emptied by Begin itself, before any fact is added, so opening in this mode
    // already discards the old facts.
    EXPECT_EQ(vs::FileSize(fac), 0);
    EXPECT_TRUE(kb.facts.empty());
    EXPECT_EQ(kb.nid, 1);
    EXPECT_EQ(kb.KTypeFileName, "");
}

TEST_F(KnowledgeFactsBase, OpenModeOffersOneMoreThanTheLastIdentifier) {
    Open({});
    // With no facts, open mode offers 2, while new mode starts at 1.
    EXPECT_EQ(kb.nid, 2);

    std::filesystem::remove(fac);
    kb.Begin();  // a missing file is created empty
    EXPECT_EQ(vs::FileSize(fac), 0);
    EXPECT_EQ(kb.nid, 2);

    WriteBytes(d.Path("plant.typ"), NameFile({"ALARM"}));
    Open({Fact("Temp", 12), Fact("Flow", 7)});
    EXPECT_EQ(kb.facts, (std::vector<std::string>{"Temp", "Flow"}));
    // The offer is the identifier of the last record plus one, 7 + 1 = 8. It is not the highest
    // plus one, which would be 13.
    EXPECT_EQ(kb.nid, 8);
    EXPECT_EQ(kb.KTypeFileName, d.Path("plant.typ"));
    // The three fixed types come first, followed by those from the .typ file that shares the facts
    // base's name.
    EXPECT_EQ(kb.types, (std::vector<std::string>{"DETECTION", "DIAGNOSTIC", "ACTION", "ALARM"}));

    FactForm f = Form("Level", "alarm", "3");
    f.sup_limit = "250.5";
    // Interval is stored as a whole number with the fraction dropped toward zero, so -4.7 becomes
    // -4 and not -5.
    f.Interval = "-4.7";
    EXPECT_EQ(kb.Add(f), Added::Appended);
    auto facts = Stored(fac);
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_EQ(facts[2].Ident, 8);  // the offered identifier, not the edit's 3
    EXPECT_EQ(facts[2].KnowType, "alarm");
    EXPECT_EQ(facts[2].sup_limit, 250.5);
    EXPECT_EQ(facts[2].Interval, -4);
    EXPECT_EQ(kb.nid, 9);
    // After a successful Add the form is made ready for the next fact: its texts are emptied and
    // the next identifier is shown.
    EXPECT_EQ(f.Ident, "9");
    EXPECT_EQ(f.Name, "");
    EXPECT_EQ(f.sup_limit, "");
}

TEST_F(KnowledgeFactsBase, SameNameInOtherCaseAsksAndRewritesInPlace) {
    Open({Fact("TEMP", 1), Fact("Flow", 2)});
    FactForm f = Form("Temp", "ACTION", "5");
    // "Temp" matches the stored "TEMP" because names are compared without case. Answering No
    // leaves both the record and the form alone, so the same form can be sent again below.
    EXPECT_EQ(kb.Add(f), Added::Stopped);  // answered No
    EXPECT_EQ(Stored(fac)[0].KnowType, "DETECTION");
    EXPECT_EQ(f.Name, "Temp");

    rep.Then(vs::Answer::Yes);
    EXPECT_EQ(kb.Add(f), Added::Modified);
    EXPECT_EQ(Texts(rep), (std::vector<std::string>(2, "Fats already exist, modify?")));
    EXPECT_EQ(rep.shown[0].caption, "New Fact");
    EXPECT_EQ(rep.shown[0].kind, vs::kYesNo | vs::kIconWarning);
    auto facts = Stored(fac);
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[0].Name, "Temp");
    EXPECT_EQ(facts[0].KnowType, "ACTION");
    EXPECT_EQ(facts[0].Ident, 5);  // a modify keeps what the edit says
    // The row keeps its place but takes the new spelling, so list and file still agree row for
    // row.
    EXPECT_EQ(kb.facts, (std::vector<std::string>{"Temp", "Flow"}));
    // Still the last record's identifier plus one, 2 + 1; the rewritten first record with its 5
    // plays no part.
    EXPECT_EQ(kb.nid, 3);
}

TEST_F(KnowledgeFactsBase, StoppedModifyLeavesNoModifyBehind) {
    Open({Fact("Temp", 1)});
    rep.Then(vs::Answer::Yes);
    FactForm f = Form("temp", "Nonsense", "1");
    EXPECT_EQ(kb.Add(f), Added::Stopped);
    EXPECT_EQ(rep.shown.back().text, "Fats Type not defined");
    // The user agreed to the modify, then the type check stopped it. Knowrev has to be back at 0,
    // so that the next Add appends "Flow" and does not overwrite "Temp".
    EXPECT_EQ(kb.Knowrev, 0);

    f = Form("Flow", "detection");
    EXPECT_EQ(kb.Add(f), Added::Appended);
    auto facts = Stored(fac);
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[0].Name, "Temp");
    EXPECT_EQ(facts[0].KnowType, "DETECTION");
    EXPECT_EQ(facts[1].Name, "Flow");
    EXPECT_EQ(facts[1].KnowType, "detection");
    EXPECT_EQ(facts[1].Ident, 2);
}

TEST_F(KnowledgeFactsBase, RefusalsChangeNothing) {
    Open({Fact("Temp", 1)});
    struct Case {
        FactForm form;
        std::string text;
    } cases[] = {
        {Form(""), "Name must be defined"},
        // The name is a C++ name in the generated sources.
        {Form("pump on"), vs::NotIdentifierText("Name")},
        {Form("Temp;system(\"x\")"), vs::NotIdentifierText("Name")},
        {Form("int"), vs::NotIdentifierText("Name")},
        {Form("Flow", ""), "Type must be defined"},
        {Form("Flow", "DETECTIONS"), "Fats Type not defined"},
        {WithNumber(&FactForm::inf_limit, "abc"), "Lower Limit must be a number"},
        {WithNumber(&FactForm::sup_limit, "12abc"), "Higher Limit must be a number"},
        {WithNumber(&FactForm::Interval, "1 2"), "Interval Validity must be a number"},
        {WithNumber(&FactForm::highest, "1e999"), "highest must be a number"},
        {WithNumber(&FactForm::inf_limit, "5"), "Lower Limit must not be above Higher Limit"},
    };
    vs::Bytes before = ReadBytes(fac);
    for (auto& c : cases) {
        rep.shown.clear();
        // Add changes the form it is given, so it gets a copy and c.form stays available for the
        // comparison below.
        FactForm f = c.form;
        // A field that no check looks at; if a refusal emptied the form, this text would be lost.
        f.Units = "bar";
        EXPECT_EQ(kb.Add(f), Added::Stopped);
        ASSERT_EQ(rep.shown.size(), 1u);
        EXPECT_EQ(rep.shown[0].text, c.text);
        EXPECT_EQ(rep.shown[0].caption, "New Fact");
        EXPECT_EQ(rep.shown[0].kind, vs::kOk | vs::kIconWarning);
        EXPECT_EQ(f.Units, "bar");
        EXPECT_EQ(f.Name, c.form.Name);
    }
    // Past the name check a new fact already shows the offered identifier.
    FactForm f = Form("Flow", "", "9");
    // The empty type stops this Add, but only after the typed 9 has been replaced by the offered
    // 2. The identifier in the form can therefore change even when nothing is stored.
    kb.Add(f);
    EXPECT_EQ(f.Ident, "2");
    EXPECT_EQ(ReadBytes(fac), before);
    EXPECT_EQ(kb.nid, 2);
}

TEST_F(KnowledgeFactsBase, RemoveClosesUpKeepingOrderAndIdentifiers) {
    Open({Fact("A", 4), Fact("B", 9), Fact("C", 6)});
    ASSERT_TRUE(kb.Remove(1));
    // A record takes 287 bytes, so two remain: 2 * 287 = 574. The file really shrinks and no gap
    // is left in the middle.
    EXPECT_EQ(vs::FileSize(fac), 574);
    auto facts = Stored(fac);
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[0].Name, "A");
    EXPECT_EQ(facts[0].Ident, 4);
    EXPECT_EQ(facts[1].Name, "C");
    EXPECT_EQ(facts[1].Ident, 6);
    EXPECT_EQ(kb.facts, (std::vector<std::string>{"A", "C"}));
    // C is now the last record, so the offer is 6 + 1 = 7, even though the removed B had 9.
    EXPECT_EQ(kb.nid, 7);
    EXPECT_FALSE(kb.Remove(2));
    EXPECT_FALSE(kb.Remove(-1));
}

TEST_F(KnowledgeFactsBase, RemovingTheLastFactDeletesTheFiles) {
    std::string typ = d.Path("plant.typ");
    struct Case {
        // Open mode deletes the .typ file together with the facts base. New mode keeps it, in line
        // with the empty KTypeFileName that Begin leaves in that mode.
        int mode;
        bool typDeleted;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        WriteBytes(typ, NameFile({"ALARM"}));
        Open({Fact("Temp", 1)}, c.mode);
        FactForm first = Form("Temp");
        // In mode 0 Begin has emptied the file, so a fact must be added before there is one to
        // remove.
        if (c.mode == 0) {
            ASSERT_EQ(kb.Add(first), Added::Appended);
        }
        ASSERT_TRUE(kb.Remove(0));
        EXPECT_FALSE(vs::FileExists(fac));
        EXPECT_EQ(vs::FileExists(typ), !c.typDeleted);
        EXPECT_TRUE(kb.facts.empty());

        FactForm f = Form("Flow");
        // The file was deleted with its last fact; the dialog stays usable and this Add creates it
        // again with a single record.
        EXPECT_EQ(kb.Add(f), Added::Appended);
        EXPECT_EQ(vs::FileSize(fac), 287);
    }
}

TEST_F(KnowledgeFactsBase, PartialTailIsNoFactAndIsDroppedByTheNextWrite) {
    vs::Bytes b = vs::WriteDats({Fact("A", 1), Fact("B", 2)});
    // 100 bytes are less than a record of 287, so the tail must count neither as a row nor for the
    // offered identifier.
    b.resize(b.size() + 100, 'x');
    WriteBytes(fac, b);
    kb.KnowFileName = fac;
    kb.KTyp = 1;
    kb.Begin();
    EXPECT_EQ(kb.facts, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(kb.nid, 3);
    FactForm f = Form("C");
    ASSERT_EQ(kb.Add(f), Added::Appended);
    // The tail is cut before the new record goes in: 861 bytes. Appending behind it would give 574
    // + 100 + 287 = 961 and put C at a wrong offset.
    EXPECT_EQ(vs::FileSize(fac), 3 * 287);
    EXPECT_EQ(Stored(fac)[2].Name, "C");
}

TEST_F(KnowledgeFactsBase, FailedWriteIsReportedAndChangesNothing) {
    Open({Fact("A", 1), Fact("B", 2)});
    vs::Bytes before = ReadBytes(fac);
    MakeReadOnly(fac);  // a read-only facts base is never replaced

    FactForm f = Form("C", "ACTION");
    f.Units = "bar";
    EXPECT_EQ(kb.Add(f), Added::Stopped);
    EXPECT_FALSE(kb.Remove(0));
    // Answers the question that "a" raises below by matching "A", so that the modify gets as far
    // as the write and fails there.
    rep.Then(vs::Answer::Yes);
    FactForm m = Form("a", "ACTION");
    EXPECT_EQ(kb.Add(m), Added::Stopped);

    EXPECT_EQ(ReadBytes(fac), before);
    EXPECT_EQ(kb.facts, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(kb.nid, 3);
    EXPECT_EQ(f.Units, "bar");
    EXPECT_EQ(f.Name, "C");
    ASSERT_EQ(rep.shown.size(), 4u);
    // Four messages were shown: the failed Add, the failed Remove, the modify question and the
    // failed modify. Index 2 is the question, so it is left out here.
    for (size_t i : {0, 1, 3}) {
        // A result of 0 from rfind with start position 0 means that the text begins with this
        // string; whatever follows the path is left open.
        EXPECT_EQ(rep.shown[i].text.rfind("It can not write the file " + fac, 0), 0u);
        EXPECT_EQ(rep.shown[i].caption, "WARNING");
        EXPECT_EQ(rep.shown[i].kind, vs::kOk | vs::kIconStop);
    }
}

TEST_F(KnowledgeFactsBase, ShowReadsTheRecordOfTheRow) {
    vs::Dat big = Fact("Pressure", 123456);
    big.Description = "Boiler pressure";
    big.Units = "bar";
    big.inf_limit = -1.5;
    big.Step = 0.333333;
    big.highest = 1234567;
    big.Interval = 30;
    Open({Fact("Temp", 1), big});
    FactForm f;
    ASSERT_TRUE(kb.Show(1, f));
    EXPECT_EQ(f.Name, "Pressure");
    EXPECT_EQ(f.Description, "Boiler pressure");
    EXPECT_EQ(f.KnowType, "DETECTION");
    EXPECT_EQ(f.Units, "bar");
    EXPECT_EQ(f.Ident, "123456");
    EXPECT_EQ(f.Interval, "30");
    EXPECT_EQ(f.inf_limit, "-1.5");
    EXPECT_EQ(f.sup_limit, "100");
    // Real numbers are shown with five significant digits: 0.333333 becomes 0.33333 and 1234567
    // becomes 1.2346e+06. The identifier is a whole number and keeps all its digits.
    EXPECT_EQ(f.Step, "0.33333");
    EXPECT_EQ(f.highest, "1.2346e+06");
    EXPECT_EQ(f.low, "0");
    // Showing a fact does not start a modify.
    EXPECT_EQ(kb.Knowrev, 0);
    EXPECT_FALSE(kb.Show(2, f));
}

}  // namespace
