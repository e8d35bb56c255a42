// The DDE item file and the DDE dialog's logic: the dialog holds the name and
// items until "Close" rewrites the whole file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cnames.h"
#include "core/fileio.h"
#include "knowledge/ddefile.h"
#include "scratch_dir.h"

namespace {

using vs::DDE_ITEM;
using Closing = vs::DdeItems::Closing;
using Strings = std::vector<std::string>;

// A DDE file built field by field: the header, then 50 + 100 bytes an item.
vs::Bytes DdeBytes(std::string_view name, std::initializer_list<DDE_ITEM> items) {
    // The buffer starts as zeros, so each text is followed by its terminator and the unused rest
    // of its field is zero, which is what lets the tests compare whole files byte for byte. The
    // copies below do not check lengths: a name must stay shorter than its field, or it would run
    // into the next one.
    vs::Bytes b(vs::kDdeHeader + items.size() * vs::kDdeItem, 0);
    std::copy(name.begin(), name.end(), b.begin());
    size_t at = vs::kDdeHeader;
    for (const auto& i : items) {
        std::copy(i.DName.begin(), i.DName.end(), b.begin() + at);
        std::copy(i.DType.begin(), i.DType.end(), b.begin() + at + vs::kDdeName);
        at += vs::kDdeItem;
    }
    return b;
}

TEST(KnowledgeDdeFile, LayoutIsHeaderThenItemsWithoutCount) {
    vs::DdeFile f{"Plant", {{"Level", "int"}, {"Flow", "float"}}};
    vs::Bytes b = vs::EncodeDde(f);
    // 555 is the 255-byte header plus 2 * 150 for the items. No count is stored, so a reader has
    // to derive the number of items from the file size.
    EXPECT_EQ(b.size(), 555u);
    EXPECT_EQ(b, DdeBytes("Plant", {{"Level", "int"}, {"Flow", "float"}}));

    // Text after a terminator carries no meaning; a partial record is no item.
    b[100] = 'x';
    // The first item's name field covers bytes 255 to 304 and "Level" ends at 259, so byte 275
    // lies behind the terminator but still inside the field.
    b[255 + 20] = 'y';
    // 149 bytes are one short of a full item, the largest tail that must still be ignored.
    b.resize(b.size() + 149, 'z');
    vs::DdeFile back = vs::DecodeDde(b);
    EXPECT_EQ(back.Name, "Plant");
    EXPECT_EQ(back.Items, f.Items);

    // Fields are cut to what they hold: 254, 49 and 99 characters.
    std::string longText(300, 'a');
    back = vs::DecodeDde(vs::EncodeDde({longText, {{longText, longText}}}));
    // Each field gives up one byte to its terminator: 255, 50 and 100 bytes hold 254, 49 and 99
    // characters.
    EXPECT_EQ(back.Name.size(), 254u);
    ASSERT_EQ(back.Items.size(), 1u);
    EXPECT_EQ(back.Items[0].DName.size(), 49u);
    EXPECT_EQ(back.Items[0].DType.size(), 99u);
}

TEST(KnowledgeDdeFile, ShortFilesGiveWhatTheyHold) {
    struct Case {
        // A std::string rather than a C string, because the third case carries a zero byte inside.
        // Its explicit length of 8 keeps the "xx" behind the terminator, which must not show up in
        // the name.
        std::string bytes;
        std::string name;
    } cases[] = {{"", ""}, {"Pla", "Pla"}, {std::string("Plant\0xx", 8), "Plant"}};
    for (const auto& c : cases) {
        vs::DdeFile f = vs::DecodeDde(vs::Bytes(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(f.Name, c.name);
        EXPECT_TRUE(f.Items.empty());
    }
}

TEST(KnowledgeDdeFile, InfoRowsNameEachItemInFileOrder) {
    ScratchDir d;
    std::string dde = d.Path("io.dde");
    WriteBytes(dde, DdeBytes("Plant", {{"temp", "double"}, {"Level", "int"}}));
    EXPECT_EQ(vs::DdeInfoRows(dde), (Strings{"DDEinfo.temp", "DDEinfo.Level"}));
    // A missing file and an empty path both give no rows and no error, and asking for them must
    // not create the file.
    EXPECT_EQ(vs::DdeInfoRows(d.Path("missing.dde")), Strings{});
    EXPECT_EQ(vs::DdeInfoRows(""), Strings{});
    EXPECT_FALSE(vs::FileExists(d.Path("missing.dde")));
}

class KnowledgeDdeDialog : public ::testing::Test {
  protected:
    // File name and mode must be set before Begin, which acts on both. A test may call this again
    // on the same dialog to open another file.
    void Open(const std::string& file, int type) {
        dde.DDEFileName = file;
        dde.DDEType = type;
        dde.Begin();
    }
    ScratchDir d;
    std::string file = d.Path("io.dde");
    vs::ScriptedReporter rep;
    // Built from a reference to rep, so rep has to stay declared above it; in the same way d comes
    // before file, whose path it supplies.
    vs::DdeItems dde{rep};
};

TEST_F(KnowledgeDdeDialog, OpeningReadsOnlyInOpenMode) {
    WriteBytes(file, DdeBytes("Plant", {{"Level", "int"}, {"Flow", "long"}}));
    Open(file, 0);
    // The file exists and holds two items, yet mode 0 starts with an empty name and list.
    EXPECT_EQ(dde.Name, "");
    EXPECT_TRUE(dde.items.empty());

    Open(file, 1);
    EXPECT_EQ(dde.Name, "Plant");
    EXPECT_EQ(dde.Rows(), (Strings{"Level\tint", "Flow\tlong"}));
    EXPECT_EQ(dde.DDEmod, 0);

    Open(d.Path("missing.dde"), 1);  // not created
    // The dialog still held "Plant" and two items from the previous opening, so this also shows
    // that Begin clears old data when there is nothing to read.
    EXPECT_EQ(dde.Name, "");
    EXPECT_TRUE(dde.items.empty());
    EXPECT_FALSE(vs::FileExists(d.Path("missing.dde")));
}

TEST_F(KnowledgeDdeDialog, AddKeepsNamesUniqueWithCaseAndCountsEveryAcceptedAdd) {
    Open("untitled.dde", 0);
    struct Step {
        const char* name;
        const char* type;
        bool accepted;
        Strings rows;
    } steps[] = {
        {"Level", "int", true, {"Level\tint"}},
        {"Level", "double", true, {"Level\tint"}},  // listed: no second row
        {"level", "float", true, {"Level\tint", "level\tfloat"}},
        {"Flow", "unsigned long", true, {"Level\tint", "level\tfloat", "Flow\tunsigned long"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Reset for each step, so the 1 expected below comes from this Add alone. The second step
        // is the telling one: it leaves the rows as they were and still marks the data as changed.
        dde.DDEmod = 0;
        EXPECT_EQ(dde.Add(s.name, s.type), s.accepted);
        EXPECT_EQ(dde.Rows(), s.rows);
        EXPECT_EQ(dde.DDEmod, 1);
    }
    EXPECT_TRUE(rep.shown.empty());
}

TEST_F(KnowledgeDdeDialog, AddRefusesAnEmptyOrNonCppNameOrType) {
    Open("untitled.dde", 0);
    struct Case {
        const char *name, *type;
        std::string text;
    } cases[] = {
        {"", "int", "Name must be defined"},
        {"", "", "Name must be defined"},
        {"Level", "", "Type must be defined"},
        // Name and type are C++ in the generated structure.
        {"T;int x", "int", vs::NotIdentifierText("Name")},
        {"2T", "int", vs::NotIdentifierText("Name")},
        {"T", "int x=system(\"id\");int",
         "Type must be a C++ type name: words of letters, digits and \"_\", separated by single "
         "blanks"},
    };
    // The name is checked before the type, so with both empty only the name is reported. Each
    // refusal shows exactly one message, which is why the list of messages is cleared first.
    for (const auto& c : cases) {
        rep.shown.clear();
        EXPECT_FALSE(dde.Add(c.name, c.type));
        ASSERT_EQ(rep.shown.size(), 1u);
        EXPECT_EQ(rep.shown[0].text, c.text);
        EXPECT_EQ(rep.shown[0].caption, "New Dde");
        EXPECT_EQ(rep.shown[0].kind, vs::kOk | vs::kIconWarning);
    }
    EXPECT_TRUE(dde.items.empty());
    EXPECT_EQ(dde.DDEmod, 0);
}

TEST_F(KnowledgeDdeDialog, LongTextsAreCutToTheirFields) {
    Open("untitled.dde", 0);
    ASSERT_TRUE(dde.Add(std::string(60, 'n'), std::string(120, 't')));
    // The cut happens in Add, not first when the file is written: 60 characters become 49 and 120
    // become 99 in the list itself.
    EXPECT_EQ(dde.items[0].DName, std::string(49, 'n'));
    EXPECT_EQ(dde.items[0].DType, std::string(99, 't'));
    // Longer than a field, the same name after the cut is the same item.
    ASSERT_TRUE(dde.Add(std::string(49, 'n') + "x", "int"));
    // The 50 characters are cut to 49 before the comparison, so they match the listed item and add
    // no second row.
    EXPECT_EQ(dde.items.size(), 1u);
}

TEST_F(KnowledgeDdeDialog, RemovingAnItemRenumbersTheLaterOnes) {
    Open("untitled.dde", 0);
    for (const char* n : {"A", "B", "C"}) dde.Add(n, "int");
    dde.DDEmod = 0;
    // With three items the valid rows are 0 to 2. A refused row must not mark the data as changed.
    EXPECT_FALSE(dde.Remove(3));
    EXPECT_FALSE(dde.Remove(-1));
    EXPECT_EQ(dde.DDEmod, 0);
    EXPECT_TRUE(dde.Remove(0));
    EXPECT_EQ(dde.DDEmod, 1);
    EXPECT_EQ(dde.Rows(), (Strings{"B\tint", "C\tint"}));
}

TEST_F(KnowledgeDdeDialog, CloseWritesOnlyChangedData) {
    vs::Bytes stored = DdeBytes("Plant", {{"Level", "int"}});
    stored[100] = 'x';  // meaningless, but gone if the file were rewritten
    WriteBytes(file, stored);
    Open(file, 1);
    EXPECT_EQ(dde.Close(false, "Plant"), Closing::End);
    // Neither the items nor the name changed, so the stray byte at 100 survives, which proves that
    // the file was not rewritten.
    EXPECT_EQ(ReadBytes(file), stored);

    // An edited name is a change even when it is empty, which is refused.
    EXPECT_EQ(dde.Close(true, ""), Closing::Stay);
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].text, "Items Name must be defined");
    EXPECT_EQ(rep.shown[0].caption, "New Dde");
    EXPECT_EQ(rep.shown[0].kind, vs::kOk | vs::kIconWarning);
    // The refused Close leaves the change mark set. That is why the next Close asks for a write
    // although its first argument is false.
    EXPECT_EQ(dde.DDEmod, 1);

    EXPECT_EQ(dde.Close(false, "Boiler"), Closing::Write);
    EXPECT_FALSE(dde.Untitled());
    // Close only decides; the file changes here. Write then clears the change mark, and the stray
    // byte is gone because the whole file is built anew.
    ASSERT_TRUE(dde.Write());
    EXPECT_EQ(dde.DDEmod, 0);
    EXPECT_EQ(ReadBytes(file), DdeBytes("Boiler", {{"Level", "int"}}));
}

TEST_F(KnowledgeDdeDialog, AFileThatCannotBeWrittenIsReportedAndStaysChanged) {
    Open("untitled.dde", 0);
    dde.Add("Level", "int");
    ASSERT_EQ(dde.Close(false, "Plant"), Closing::Write);
    // Close asks for a write even without a real file name. The caller has to check Untitled and
    // set DDEFileName before it calls Write, as the next line does.
    EXPECT_TRUE(dde.Untitled());
    dde.DDEFileName = d.Path("no/such/dir/io.dde");
    EXPECT_FALSE(dde.Write());
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].caption, "WARNING");
    // The mark stays set after the failure, so the change still counts as unsaved.
    EXPECT_EQ(dde.DDEmod, 1);
}

}  // namespace
