// Project data that the generated sources take as C++: names that must be
// identifiers are refused before anything is written, naming the file, the
// record and the field; texts that become string literals are escaped; a
// history length out of range is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "codegen/compile.h"
#include "codegen/names.h"
#include "core/cnames.h"
#include "gen_project.h"
#include "knowledge/history.h"

namespace {

// Calls vs::GenerateSources directly on a plant project whose files or settings a test has
// changed, then looks at the return code, the messages kept by the reporter and the files on disk.
// The table kInjections drives GenInjection: an entry's function spoils one name, and the test
// expects a single message that locates it. The remaining fixture tests cover skipped records,
// long lists of findings, the history length and escaping. The last test checks the name rules
// alone, without a project.
class GenNames : public ::testing::Test {
  public:
    // The members are public because the lambdas in kInjections, which stand outside the class,
    // use them. d comes first since p and vorn are initialized from it.
    ScratchDir d;
    vs::ProjectFiles p = WritePlant(d);
    vs::ScriptedReporter rep;
    std::string vorn = d.Path("vorn");

    // Returns a decoded copy; an edit reaches the project only when the copy is handed to
    // SetBoiler.
    vs::LseFile Boiler() { return vs::DecodeLse(ReadBytes(p.Engines[0])); }
    void SetBoiler(const vs::LseFile& s) { WriteBytes(p.Engines[0], vs::EncodeLse(s)); }
};

struct Injection {
    const char* name;
    // Gets the fixture itself, so it can rewrite files or change p before the generator runs.
    std::function<void(GenNames&)> plant;
    const char* where;  // the file's name, the record and the field
};

// Each puts one hostile name into the plant project.
const Injection kInjections[] = {
    {"ResultWithCode",
     [](GenNames& t) {
         WriteBytes(t.p.ResAux,
                    NameFile({"Alarm", "pumpon;int v=system(\"id>pr\");DATAFACTRESULT q"}));
     },
     "plant.aux, result 2: Name \"pumpon;int v=system(\"id>pr\");DATAFACTRESULT q\""},
    {"FactNameWithALineEnd",
     [](GenNames& t) {
         auto s = t.Boiler();
         // Index 1 is reported as fact 2. The line end is shown as the characters \r\n, which
         // keeps the finding on one line.
         s.Facts[1].Name = "Press\r\n#error injected";
         t.SetBoiler(s);
     },
     "boiler.lse, fact 2: Name \"Press\\r\\n#error injected\""},
    {"FactNamedByAKeyword",
     [](GenNames& t) {
         auto s = t.Boiler();
         // Well formed as an identifier, but refused as a keyword.
         s.Facts[0].Name = "int";
         t.SetBoiler(s);
     },
     "boiler.lse, fact 1: Name \"int\""},
    {"FactKnowledgeType",
     [](GenNames& t) {
         auto s = t.Boiler();
         s.Facts[0].KnowType = "DETECTION;system(\"x\")";
         t.SetBoiler(s);
     },
     "boiler.lse, fact 1: Knowledge Type \"DETECTION;system(\"x\")\""},
    {"OppositeResult",
     [](GenNames& t) {
         auto s = t.Boiler();
         // A pair is two names joined by a TAB. "Alarm" passes, so the message must point to the
         // second result.
         s.Opposites = {"Alarm\tSafe);system(\"x\""};
         t.SetBoiler(s);
     },
     "boiler.lse, opposite pair 1: second result \"Safe);system(\"x\"\""},
    {"LocalVariableName",
     [](GenNames& t) {
         WriteBytes(t.d.Path("boiler.var"),
                    vs::EncodeVars({{"count", "int", "0"}, {"r=system(\"x\"),q", "int", "1"}}));
     },
     "boiler.var, variable 2: Name \"r=system(\"x\"),q\""},
    {"InitialFactName",
     [](GenNames& t) {
         // The certainty "HIGH" matters: with a blank or "0" the record would be skipped and its
         // name not checked.
         WriteBytes(t.d.Path("boiler.ikw"), vs::EncodeInits({{"Temp;x", "80", "HIGH"}}));
     },
     "boiler.ikw, initial fact 1: Fact \"Temp;x\""},
    {"KnowledgeTypeRecord",
     [](GenNames& t) {
         // Unchecked, the comma would make two enumerators out of one type.
         WriteBytes(t.d.Path("pump.typ"), NameFile({"Flow", "A,B"}));
     },
     "pump.typ, knowledge type 2: Type \"A,B\""},
    {"DdeItemName",
     [](GenNames& t) {
         WriteBytes(t.p.DDEName, vs::EncodeDde({"Link", {{"T;int x", "double"}}}));
     },
     "plant.dde, item 1: name \"T;int x\""},
    {"DdeItemType",
     [](GenNames& t) {
         WriteBytes(t.p.DDEName, vs::EncodeDde({"Link", {{"T", "int x;double"}}}));
     },
     "plant.dde, item 1: type \"int x;double\""},
    {"SystemBaseName",
     [](GenNames& t) {
         std::string to = t.d.Path("bo$(id)iler.lse");
         // The file is renamed along with its entry in p, so the system can still be opened and
         // only its base name is at fault.
         std::filesystem::rename(t.p.Engines[0], to);
         t.p.Engines[0] = to;
     },
     "plant.vrn, system 1: base name \"bo$(id)iler\""},
    {"ProjectBaseName", [](GenNames& t) { t.p.VORNName = t.d.Path("pl\"ant.vrn"); },
     "pl\"ant.vrn, the project: base name \"pl\"ant\""},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Injection& c, std::ostream* os) {
    *os << c.name;
}

class GenInjection : public GenNames, public ::testing::WithParamInterface<Injection> {};

TEST_P(GenInjection, RefusedNamingTheRecordAndNothingWritten) {
    GetParam().plant(*this);
    EXPECT_EQ(vs::GenerateSources(p, vorn, d.str(), rep), -1);
    // ASSERT stops the test here, as the next lines index shown[0].
    ASSERT_EQ(rep.shown.size(), 1u);
    EXPECT_EQ(rep.shown[0].caption, "Compile VORN");
    EXPECT_NE(rep.shown[0].text.find(GetParam().where), std::string::npos) << rep.shown[0].text;
    // Ktype.tmp is in the list because a full run leaves it in the project directory.
    for (const char* f : {"plantR.h", "plantR.cpp", "ddecom.h", "ddecom.cpp", "consts.h",
                          "vorn/VornApi.h", "Ktype.tmp"})
        EXPECT_FALSE(std::filesystem::exists(d.Path(f))) << f;
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, GenInjection, ::testing::ValuesIn(kInjections),
                         [](const auto& info) { return std::string(info.param.name); });

// A record that the generator skips (no initial value) is not checked; the
// built-in and user types, "char" items and every name of the plant pass.
TEST_F(GenNames, WhatIsNotWrittenIsNotChecked) {
    // All three records lack a usable certainty: none, blanks and "0". Two of the names hold
    // blanks and would be refused if they were checked.
    WriteBytes(d.Path("boiler.ikw"),
               vs::EncodeInits(
                   {vs::NoInitialValue("no name at all"), {"Temp", "1", "  "}, {"a b", "1", "0"}}));
    EXPECT_TRUE(vs::BadProjectNames(p).empty());
    EXPECT_EQ(vs::GenerateSources(p, vorn, d.str(), rep), 0);
}

TEST_F(GenNames, ManyFindingsAreCounted) {
    std::vector<std::string> bad;
    for (int i = 0; i < 20; ++i) bad.push_back("r " + std::to_string(i));
    WriteBytes(p.ResAux, vs::WriteNameRecords(bad));
    EXPECT_EQ(vs::GenerateSources(p, vorn, d.str(), rep), -1);
    ASSERT_EQ(rep.shown.size(), 1u);
    // Twelve findings are listed and the rest counted: 20 - 12 = 8. The names start at "r 0", so
    // result 12 is "r 11".
    EXPECT_NE(rep.shown[0].text.find("result 12: Name \"r 11\"\n(and 8 more)"), std::string::npos)
        << rep.shown[0].text;
}

TEST_F(GenNames, HistoryLengthOutOfRange) {
    for (int32_t n : {0, -1, vs::kHistoryMax + 1, 2147483647}) {
        // A new reporter for each length, so that exactly one message can be expected.
        vs::ScriptedReporter r;
        p.DatHisLen = n;
        EXPECT_EQ(vs::GenerateSources(p, vorn, d.str(), r), -1) << n;
        ASSERT_EQ(r.shown.size(), 1u);
        EXPECT_NE(
            r.shown[0].text.find("value history length " + std::to_string(n) + " is out of range"),
            std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(d.Path("consts.h")));
    }
    // Both limits belong to the range. These runs come last because they write consts.h, which the
    // loop above expects to be absent.
    for (int32_t n : {vs::kHistoryMin, vs::kHistoryMax}) {
        p.DatHisLen = n;
        EXPECT_EQ(vs::GenerateSources(p, vorn, d.str(), rep), 0) << n;
        EXPECT_NE(GenRead(d.Path("consts.h")).find("#define MAXNUMTICKS\t" + std::to_string(n)),
                  std::string::npos);
    }
}

// The DDE service name and a fact's description and units are C strings in
// the sources: a quote, a backslash or a line end stays text.
TEST_F(GenNames, TextsAreEscapedAsCStrings) {
    WriteBytes(p.DDEName,
               vs::EncodeDde({"x\"};int vs_pwn=system(\"touch /tmp/p\");char vs_q[]={\"\\",
                              {{"T", "double"}}}));
    auto s = Boiler();
    // The literal is split before the 7 because a hex escape takes every hex digit that follows;
    // "\x017" would be one character.
    s.Facts[0].Description =
        "two\r\nlines 100%\x01"
        "7";
    s.Facts[0].Units = "\"C\"\n";
    SetBoiler(s);
    ASSERT_EQ(vs::GenerateSources(p, vorn, d.str(), rep), 0);
    EXPECT_NE(GenRead(vorn + "/VornApi.h")
                  .find("char ItemVs[255]={\"x\\\"};int vs_pwn=system(\\\"touch "
                        "/tmp/p\\\");char vs_q[]={\\\"\\\\\"};\r\n"),
              std::string::npos);
    const std::string cpp = GenRead(d.Path("plantR.cpp"));
    // The control character is written with three octal digits, the most such an escape can take,
    // so the 7 after it stays a separate character. The percent sign is doubled because the text
    // is the format of sprintf.
    EXPECT_NE(cpp.find("\tsprintf (Temp.description, \"two\\015\\012lines 100%%\\0017\");\r\n"),
              std::string::npos);
    EXPECT_NE(cpp.find("\tsprintf (Temp.fact_value.units, \"\\\"C\\\"\\012\");\r\n"),
              std::string::npos);
}

TEST(CNames, Identifiers) {
    for (const char* ok : {"a", "_x", "Temp_2", "DETECTION"})
        EXPECT_TRUE(vs::IsCppIdentifier(ok)) << ok;
    // "and" is an alternative token of C++, so it is reserved just like "int".
    for (const char* bad : {"", "2a", "a b", "a-b", "a$", "int", "and", "x\xe9", "a\n"})
        EXPECT_FALSE(vs::IsCppIdentifier(bad)) << bad;
    EXPECT_TRUE(vs::IsCppTypeName("double"));
    EXPECT_TRUE(vs::IsCppTypeName("unsigned long"));
    // Type names may have several words, but only with single blanks between them: a double or
    // trailing blank is refused, and so is a pointer.
    for (const char* bad : {"", "int x;double", "unsigned  long", "int ", "int*", "2x"})
        EXPECT_FALSE(vs::IsCppTypeName(bad)) << bad;
    // The limit counts the kept characters; the dots come on top of it.
    EXPECT_EQ(vs::ShownText(std::string(100, 'a') + "\n", 5), "aaaaa...");
    EXPECT_EQ(vs::ShownText("a\tb\x01"), "a\\tb\\001");
}

}  // namespace
