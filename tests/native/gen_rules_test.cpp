// The rules header and source: whole files against the golden files of the
// plant project and of an empty one, the system section case by case, the
// banner's centring and the failure table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "codegen/gentext.h"
#include "codegen/rulesgen.h"
#include "core/safefile.h"
#include "gen_project.h"

namespace {

// Every "\n" of a golden text stands for a CR LF.
std::string Crlf(std::string_view s) {
    std::string r;
    for (char c : s) {
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

struct Shown {
    std::string text, caption;
    unsigned kind;
    bool operator==(const Shown&) const = default;
};
std::vector<Shown> Messages(const vs::ScriptedReporter& rep) {
    std::vector<Shown> v;
    for (const auto& s : rep.shown) v.push_back({s.text, s.caption, s.kind});
    return v;
}
void PrintTo(const Shown& s, std::ostream* os) {
    *os << '"' << s.text << "\" / " << s.caption << " / " << s.kind;
}
const Shown kMissing{"No such file or directory", "WARNING", vs::kOk | vs::kIconStop};
Shown Rule(const char* text) {
    return {text, "Rule.Cpp", vs::kOk};
}

class GenRules : public ::testing::Test {
  protected:
    ScratchDir d;
    vs::ProjectFiles p = WritePlant(d);
    vs::ScriptedReporter rep;
    std::string h = d.Path("plantR.h"), cpp = d.Path("plantR.cpp");

    int Both() {
        int rc = vs::CrearRulesH(p, h, rep);
        if (rc != 0) return rc;
        return vs::CrearRulesCpp(p, cpp, "plantR.h", rep);
    }
    // The first system's section, from its comment to "EndSystem" and its CR LF.
    std::string Section() {
        std::string s = GenRead(cpp);
        size_t a = s.find("//- Systems Implementation");
        size_t b = s.find("EndSystem\r\n", a);
        if (a == std::string::npos || b == std::string::npos) return "(no section)";
        return s.substr(a, b + 11 - a);
    }
    // The plant's boiler system replaced by one of a single system.
    void OneSystem(const vs::LseFile& f) {
        WriteBytes(d.Path("one.lse"), vs::EncodeLse(f));
        p.Engines = {d.Path("one.lse")};
    }
};

TEST_F(GenRules, PlantMatchesTheGoldenFiles) {
    ASSERT_EQ(Both(), 0);
    EXPECT_TRUE(rep.shown.empty());
    EXPECT_EQ(GenRead(h), GenFixture("plantR.h"));
    EXPECT_EQ(GenRead(cpp), GenFixture("plantR.cpp"));
}

// No systems, no externs, an empty results list and an empty main file: no
// engine classes, no declarations, no sections; VORNmain is still written
// and no "DATAFACTRESULT" line is left without a name to declare.
TEST_F(GenRules, EmptyProjectMatchesTheGoldenFiles) {
    p.Engines.clear();
    p.Externs.clear();
    WriteText(p.ResAux, "");
    WriteText(p.MainName, "");
    ASSERT_EQ(vs::CrearRulesH(p, d.Path("emptyR.h"), rep), 0);
    ASSERT_EQ(vs::CrearRulesCpp(p, d.Path("emptyR.cpp"), "emptyR.h", rep), 0);
    EXPECT_TRUE(rep.shown.empty());
    EXPECT_EQ(GenRead(d.Path("emptyR.h")), GenFixture("emptyR.h"));
    EXPECT_EQ(GenRead(d.Path("emptyR.cpp")), GenFixture("emptyR.cpp"));
}

// A results list whose size is not a whole number of records: the partial
// record is no result.
TEST_F(GenRules, ResultsListIgnoresAPartialRecord) {
    vs::Bytes b = NameFile({"Alarm", "Safe"});
    b.resize(b.size() + 20, 'x');
    WriteBytes(p.ResAux, b);
    ASSERT_EQ(vs::CrearRulesH(p, h, rep), 0);
    EXPECT_NE(GenRead(h).find(Crlf("DATAFACTRESULT\n\t\t\tAlarm,\n\t\t\tSafe;\n#endif\n")),
              std::string::npos);
}

struct SectionCase {
    const char* name;
    std::function<void(const ScratchDir&, vs::LseFile&)> make;
    const char* expected;  // "\n" for CR LF
};

const SectionCase kSections[] = {
    {"NoFacts", [](const ScratchDir&, vs::LseFile&) {},
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n\n\nRule 1\nEndRule "
     "1\n\n\n\nEndSystem\n"},
    // The first CR LF after the pairs ends the third one; the second leaves
    // one empty line.
    {"ThreeOppositesNoFacts",
     [](const ScratchDir&, vs::LseFile& f) {
         f.Opposites = {"A\tB", "C\tD", "E\tF"};
     },
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n"
     "\n\tset_opposites(A, B);\n\tset_opposites(C, D);\n\tset_opposites(E, F);\n\n"
     "Rule 1\nEndRule 1\n\n\n\nEndSystem\n"},
    // A pair without a TAB: all of it is the first name.
    {"OppositeWithoutTab", [](const ScratchDir&, vs::LseFile& f) { f.Opposites = {"Lonely"}; },
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n"
     "\n\tset_opposites(Lonely, );\n\nRule 1\nEndRule 1\n\n\n\nEndSystem\n"},
    // Records with a blank, a "0" or no certainty at all carry no value.
    {"InitialFactsWithoutValue",
     [](const ScratchDir& d, vs::LseFile& f) {
         f.InitName = d.Path("one.ikw");
         WriteBytes(f.InitName, vs::EncodeInits({vs::NoInitialValue("A"),
                                                 {"B", "1", "0.5"},
                                                 {"C", "2", ""},
                                                 {"D", "3", " HIGH"},
                                                 {"E", "-4.5", "LOW"}}));
     },
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n\n\n"
     "//- Deduce Facts Values\nE.assign((double)-4.5,LOW);\ndeduce(&E);\n\n\n"
     "Rule 1\nEndRule 1\n\n\n\nEndSystem\n"},
    {"InitialFactsAllWithoutValue",
     [](const ScratchDir& d, vs::LseFile& f) {
         f.InitName = d.Path("one.ikw");
         WriteBytes(f.InitName, vs::EncodeInits({vs::NoInitialValue("A")}));
     },
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n\n\n"
     "//- Deduce Facts Values\n\nRule 1\nEndRule 1\n\n\n\nEndSystem\n"},
    // Files named but missing: generated without them, nothing reported;
    // only the named local variables still end with their CR LF.
    {"MissingVarsAndInitialFacts",
     [](const ScratchDir& d, vs::LseFile& f) {
         f.VarName = d.Path("none.var");
         f.InitName = d.Path("none.ikw");
     },
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n\n\n\n"
     "Rule 1\nEndRule 1\n\n\n\nEndSystem\n"},
    {"EmptyVarsFile",
     [](const ScratchDir& d, vs::LseFile& f) {
         f.VarName = d.Path("one.var");
         WriteText(f.VarName, "");
     },
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n\n\n"
     "// - System Local Vars\n\nRule 1\nEndRule 1\n\n\n\nEndSystem\n"},
    {"HeaderWithoutMarker",
     [](const ScratchDir& d, vs::LseFile& f) {
         f.HeaderName = d.Path("one.hdr");
         WriteText(f.HeaderName, "int h;\r\n");
     },
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n\n\n"
     "\nint h;\nRule 1\nEndRule 1\n\n\n\nEndSystem\n"},
    // Only the first marker gives way to the rules; "VVsRules" holds none
    // for the plain text search, so the marker found is the second one.
    {"HeaderWithMarkers",
     [](const ScratchDir& d, vs::LseFile& f) {
         f.HeaderName = d.Path("one.hdr");
         WriteText(f.HeaderName, "// VVsRules\r\nint a;VsRules int b; // VsRules\r\n");
     },
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n\n\n"
     "// VVsRules\nint a;Rule 1\nEndRule 1\n\n int b; // VsRules\n\n\nEndSystem\n"},
    {"MarkerAtTheEndOfTheHeader",
     [](const ScratchDir& d, vs::LseFile& f) {
         f.HeaderName = d.Path("one.hdr");
         WriteText(f.HeaderName, "VsRules");
     },
     "//- Systems Implementation\nBegin Inference_Engine_1 VsSystem\n\n\n"
     "\t//- Facts declaration\n\tstatic DATAFACT *PF;\n\n\n\n\n"
     "Rule 1\nEndRule 1\n\n\n\nEndSystem\n"},
};

class GenSection : public GenRules, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(GenSection, MatchesItsText) {
    vs::LseFile f;
    f.RuleName = d.Path("one.rul");
    WriteText(f.RuleName, "Rule 1\r\nEndRule 1\r\n");
    GetParam().make(d, f);
    OneSystem(f);
    ASSERT_EQ(Both(), 0);
    EXPECT_TRUE(rep.shown.empty());
    EXPECT_EQ(Section(), Crlf(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, GenSection, ::testing::ValuesIn(kSections),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts over 256 characters are written whole: the facts line of a system
// with many facts, a long local variable and a long include line.
TEST_F(GenRules, LongTextsAreWrittenWhole) {
    vs::LseFile f;
    f.RuleName = d.Path("one.rul");
    WriteText(f.RuleName, "");
    std::string pf = "\tstatic DATAFACT *PF";
    for (int i = 0; i < 40; ++i) {
        std::string name = "Fact_number_" + std::to_string(i);
        f.Facts.push_back(GenFact(name.c_str(), i, "T", "", "", {}));
        pf += ", " + name;
    }
    f.VarName = d.Path("one.var");
    std::string value(254, '7');
    WriteBytes(f.VarName, vs::EncodeVars({{"wide", "long", value}}));
    OneSystem(f);
    std::string include = "#include \"" + std::string(300, 'i') + ".h\"";
    WriteText(p.Externs[0], include + "\r\nint x;\r\n");
    ASSERT_GT(pf.size(), 256u);
    ASSERT_EQ(Both(), 0);
    EXPECT_NE(GenRead(h).find("\r\n" + include + "\r\n"), std::string::npos);
    std::string s = GenRead(cpp);
    EXPECT_NE(s.find("\r\n" + pf + ";\r\n"), std::string::npos);
    EXPECT_NE(s.find("\r\nwide=" + value + ";\r\n"), std::string::npos);
}

// A fact's description and units reach the program as typed: "%", quotes
// and backslashes are not read as format or C syntax.
TEST_F(GenRules, FactTextsAreCopiedAsTyped) {
    vs::LseFile f;
    f.RuleName = d.Path("one.rul");
    WriteText(f.RuleName, "");
    f.Facts.push_back(GenFact("Load", 1, "T", "50% of \"max\" \\ min", "%", {}));
    OneSystem(f);
    ASSERT_EQ(Both(), 0);
    std::string s = GenRead(cpp);
    EXPECT_NE(s.find("\tsprintf (Load.description, \"50%% of \\\"max\\\" \\\\ min\");\r\n"),
              std::string::npos);
    EXPECT_NE(s.find("\tsprintf (Load.fact_value.units, \"%%\");\r\n"), std::string::npos);
}

// The include lines of an extern file go to the header; the source gets the
// file from the line feed that ends the last one.
TEST(GenExtern, IncludeLinesAndBody) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        std::string body;
    } cases[] = {
        {"int f();\r\n", {}, "int f();\r\n"},
        {"#include <a.h>\r\n#include \"b.h\"\r\nint f();\r\n",
         {"#include <a.h>", "#include \"b.h\""},
         "\nint f();\r\n"},
        // Bare line feeds end include lines too.
        {"#include <a.h>\n#include <b.h>\nint f();\n",
         {"#include <a.h>", "#include <b.h>"},
         "\nint f();\n"},
        // Anywhere in the text, comments included; a line may hold two.
        {"int a; // #include <x.h> #include <y.h>\r\nint b;\r\n",
         {"#include <x.h> #include <y.h>", "#include <y.h>"},
         "\nint b;\r\n"},
        // The last include line has no line end: it runs to the end of the
        // file and the body is empty.
        {"int a;\r\n#include <z.h>", {"#include <z.h>"}, ""},
        // Case and the plain search's skip: neither holds an include.
        {"#Include <a.h>\r\n##include <b.h>\r\n", {}, "#Include <a.h>\r\n##include <b.h>\r\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (auto l : vs::IncludeLines(c.text)) got.emplace_back(l);
        EXPECT_EQ(got, c.lines) << c.text;
        EXPECT_EQ(vs::ExternBody(c.text), c.body) << c.text;
    }
}

TEST(GenBanner, Centring) {
    struct Case {
        std::string text;
        size_t before, after;
    } cases[] = {
        {"plantR", 20, 20},
        {"Code Create by VornStudio 2.0a", 8, 8},
        {"abcde", 20, 21},
        {"", 23, 23},
        {std::string(45, 'x'), 0, 1},
        {std::string(46, 'x'), 0, 0},
        {std::string(60, 'x'), 0, 0},
    };
    for (const auto& c : cases) {
        std::string want =
            "//" + std::string(c.before, ' ') + c.text + std::string(c.after, ' ') + "//";
        EXPECT_EQ(vs::CentredLine(c.text), want);
        if (c.text.size() <= 46) {
            EXPECT_EQ(want.size(), 50u);
        }
    }
}

struct FailureCase {
    const char* name;
    std::function<void(const ScratchDir&, vs::ProjectFiles&)> breakIt;
    std::vector<Shown> messages;
    bool headerWritten;  // the header is complete before the failure
};

const FailureCase kFailures[] = {
    {"HeaderCannotBeCreated",
     [](const ScratchDir& d, vs::ProjectFiles& p) {
         std::filesystem::create_directory(d.Path("plantR.h"));
     },
     {{"File error: not a regular file", "WARNING", vs::kOk | vs::kIconStop}},
     false},
    {"ExternMissing",
     [](const ScratchDir&, vs::ProjectFiles& p) { std::filesystem::remove(p.Externs[0]); },
     {Rule("Extern File Error"), kMissing},
     false},
    {"ResultsMissing",
     [](const ScratchDir&, vs::ProjectFiles& p) { std::filesystem::remove(p.ResAux); },
     {Rule("Results File Error"), kMissing},
     false},
    {"ResultsNotNamed",
     [](const ScratchDir&, vs::ProjectFiles& p) { p.ResAux.clear(); },
     {Rule("Results File Error"), kMissing},
     false},
    {"ResultsReadOnly",
     [](const ScratchDir&, vs::ProjectFiles& p) { MakeReadOnly(p.ResAux); },
     {Rule("Results File Error"), {"Permison denied", "WARNING", vs::kOk | vs::kIconStop}},
     false},
    {"SourceCannotBeCreated",
     [](const ScratchDir& d, vs::ProjectFiles& p) {
         std::filesystem::create_directory(d.Path("plantR.cpp"));
     },
     {Rule("Creation file error"),
      {"File error: not a regular file", "WARNING", vs::kOk | vs::kIconStop}},
     true},
    {"SystemMissing",
     [](const ScratchDir&, vs::ProjectFiles& p) { std::filesystem::remove(p.Engines[1]); },
     {Rule("Open Engine error")},
     true},
    {"HeaderFileMissing",
     [](const ScratchDir& d, vs::ProjectFiles&) { std::filesystem::remove(d.Path("boiler.hdr")); },
     {Rule("Header file Error"), kMissing},
     true},
    {"RulesMissing",
     [](const ScratchDir& d, vs::ProjectFiles&) { std::filesystem::remove(d.Path("pump.rul")); },
     {Rule("Rule File Error"), kMissing},
     true},
    {"RulesReadOnly",
     [](const ScratchDir& d, vs::ProjectFiles&) { MakeReadOnly(d.Path("boiler.rul")); },
     {Rule("Rule File Error"), {"Permison denied", "WARNING", vs::kOk | vs::kIconStop}},
     true},
    {"MainMissing",
     [](const ScratchDir&, vs::ProjectFiles& p) { std::filesystem::remove(p.MainName); },
     {Rule("Main File Error"), kMissing},
     true},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << c.name;
}

class GenFailure : public GenRules, public ::testing::WithParamInterface<FailureCase> {};

// Each failure is reported as the table says and leaves the file it was
// writing as it was before, with no temporary beside it.
TEST_P(GenFailure, ReportsAndKeepsTheOldFile) {
    const FailureCase& c = GetParam();
    c.breakIt(d, p);
    for (const std::string& f : {h, cpp})
        if (!std::filesystem::is_directory(f)) WriteText(f, "old");
    EXPECT_EQ(Both(), -1);
    EXPECT_EQ(Messages(rep), c.messages);
    std::string failed = c.headerWritten ? cpp : h;
    if (!std::filesystem::is_directory(failed)) {
        EXPECT_EQ(GenRead(failed), "old");
    }
    if (c.headerWritten) {
        EXPECT_EQ(GenRead(h), GenFixture("plantR.h"));
    }
    for (const auto& e : std::filesystem::directory_iterator(d.str()))
        EXPECT_NE(e.path().string().rfind(vs::TempPrefix(failed), 0), 0u) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Table, GenFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Copying an extern body that does not open: GetErr comes first, then the
// source's own message.
TEST_F(GenRules, ExternGoneWhileCopyingBodies) {
    ASSERT_EQ(vs::CrearRulesH(p, h, rep), 0);
    std::filesystem::remove(p.Externs[0]);
    EXPECT_EQ(vs::CrearRulesCpp(p, cpp, "plantR.h", rep), -1);
    EXPECT_EQ(Messages(rep), (std::vector<Shown>{kMissing, Rule("Error During Extern Copy")}));
    EXPECT_FALSE(std::filesystem::exists(cpp));
}

}  // namespace
