// The support sources, the whole build in order, the checks before it and
// the compiler utility's command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "codegen/compile.h"
#include "codegen/support.h"
#include "core/paths.h"
#include "gen_project.h"

namespace {

// Runs the source generators on a sample project in a scratch directory and compares the files and
// messages they produce with exact expectations. Full builds are held against golden files. The
// narrower tables put short markers in place of the templates, so a case shows where each template
// lands and what is generated between them. The failure table breaks one input at a time, and the
// output it leaves behind reveals the order of the build steps. A scripted reporter records the
// messages, so their order and number are checked along with return codes. The last tests cover
// the compile checks and command line, which work on plain strings and need no scratch directory.
std::string Crlf(std::string_view s) {
    std::string r;
    for (char c : s) {
        // An existing CR is not recognised, so expectations must be written with bare "\n";
        // "a\r\n" would come out as "a\r\r\n".
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

// A generated file without its eight banner lines.
std::string Body(const std::string& text) {
    // Steps past one CR LF per round. A text with fewer than eight line ends leaves the position
    // at npos and yields "(no banner)", so the comparison fails readably; substr(npos) would throw
    // instead. The wording of the banner is not checked here, only by the golden file comparisons.
    size_t at = 0;
    for (int i = 0; i < 8 && at != std::string::npos; ++i) {
        at = text.find("\r\n", at);
        if (at != std::string::npos) at += 2;
    }
    return at == std::string::npos ? "(no banner)" : text.substr(at);
}

// Owns copies of what a message showed. The defaulted comparison covers all three fields, so whole
// vectors of messages can go straight into EXPECT_EQ.
struct Shown {
    std::string text, caption;
    unsigned kind;
    bool operator==(const Shown&) const = default;
};
// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it has
// to stay in the namespace of Shown.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << '"' << s.text << "\" / " << s.caption << " / " << s.kind;
}
// Keeps the order in which the messages appeared; comparing the result therefore also catches an
// extra, missing or swapped message.
std::vector<Shown> Messages(const vs::ScriptedReporter& rep) {
    std::vector<Shown> v;
    for (const auto& s : rep.shown) v.push_back({s.text, s.caption, s.kind});
    return v;
}
Shown Compile(std::string text) {
    return {std::move(text), "Compile VORN", vs::kOk | vs::kOwnerFrame};
}
// These two must be defined before kBuildFailures, which copies them during dynamic
// initialisation; within one source file that runs in order of definition.
const Shown kMissing{"No such file or directory", "WARNING", vs::kOk | vs::kIconStop};
const Shown kNotRegular{"File error: not a regular file", "WARNING", vs::kOk | vs::kIconStop};

class GenSupport : public ::testing::Test {
  protected:
    // Declared first because members are initialised in order of declaration: both the project and
    // the template path below are made from this directory.
    ScratchDir d;
    vs::ProjectFiles p = WritePlant(d);
    vs::ScriptedReporter rep;
    // Holds the templates the generators read, and is also where the build writes VornApi.h.
    std::string vorn = d.Path("vorn");

    // Templates that show where they went: "<name>" and a last byte dropped.
    void MarkerTemplates() {
        // Overwrites the templates, so it must be called before the generator runs. The closing
        // \x1a is the byte the generator has to drop: "<consts1>\x1a" must arrive as "<consts1>",
        // and a byte left over would break the exact comparison.
        for (const char* t :
             {"ddecom1", "ddecom2", "ddecom3", "ddecom4", "consts1", "consts2", "consts3"})
            WriteText(vorn + "/" + t + ".dat", std::string("<") + t + ">\x1a");
    }
    // Replaces the project's item file. Each item gives the name first and the type second: {"T",
    // "double"} becomes the member "double T;".
    void Dde(std::vector<vs::DDE_ITEM> items) {
        WriteBytes(p.DDEName, vs::EncodeDde({"Link", std::move(items)}));
    }
};

TEST_F(GenSupport, PlantMatchesTheGoldenFiles) {
    ASSERT_EQ(vs::GenerateSources(p, vorn, d.str(), rep), 0);
    EXPECT_TRUE(rep.shown.empty());
    for (const char* f : {"plantR.h", "plantR.cpp", "ddecom.h", "ddecom.cpp", "consts.h"})
        EXPECT_EQ(GenRead(d.Path(f)), GenFixture(f)) << f;
    EXPECT_EQ(GenRead(vorn + "/VornApi.h"), GenFixture("VornApi.h"));
    // Every types record of the systems, in project order, as read.
    vs::Bytes k = NameFile({"Steam", "Water", "Flow", "Steam"});
    // The raw list keeps duplicates, here Steam at both ends. They are removed later, when the
    // enum is written, which leaves Water, Flow, Steam because the last occurrence counts.
    EXPECT_EQ(ReadBytes(d.Path("Ktype.tmp")), k);
}

struct DdeCase {
    const char* name;
    std::vector<vs::DDE_ITEM> items;
    const char* h;    // ddecom.h after its banner, "\n" for CR LF
    const char* cpp;  // ddecom.cpp after its banner
};

const DdeCase kDde[] = {
    {"NoItems",
     {},
     "<ddecom1>#define numItems 0\nstruct Informacio\n{\n};\n<ddecom2>",
     "<ddecom3>\nInformacio DDEinfo;//- La estructura informacio\nchar *Items[]={\n};\n"
     "<ddecom4>\nvoid NewData(int a,char Dat[])\n{\nswitch(a)\n{\n}\n}\n"},
    {"DoubleAndChar",
     {{"T", "double"}, {"Nom", "char"}},
     "<ddecom1>#define numItems 2\nstruct Informacio\n{\n\tdouble T;\n\tchar Nom;\n};\n<ddecom2>",
     "<ddecom3>\nInformacio DDEinfo;//- La estructura informacio\nchar *Items[]={\n"
     "\"T\",\n\"Nom\"\n};\n<ddecom4>\nvoid NewData(int a,char Dat[])\n{\nswitch(a)\n{\n"
     "\tcase 0:\n\t\tDDEinfo.T=atof(Dat);\n\tbreak;\n"
     "\tcase 1:\nstrcpy(DDEinfo.Nom,Dat);\n\tbreak;\n}\n}\n"},
    // float, int and long convert; any other type gets no conversion and its
    // "break;" on the same line.
    {"OtherTypes",
     {{"F", "float"}, {"L", "long"}, {"U", "unsigned"}, {"I", "int"}},
     "<ddecom1>#define numItems 4\nstruct Informacio\n{\n\tfloat F;\n\tlong L;\n\tunsigned U;\n"
     "\tint I;\n};\n<ddecom2>",
     "<ddecom3>\nInformacio DDEinfo;//- La estructura informacio\nchar *Items[]={\n"
     "\"F\",\n\"L\",\n\"U\",\n\"I\"\n};\n<ddecom4>\nvoid NewData(int a,char Dat[])\n{\nswitch(a)\n"
     "{\n\tcase 0:\n\t\tDDEinfo.F=atof(Dat);\n\tbreak;\n\tcase 1:\n\t\tDDEinfo.L=atol(Dat);\n"
     "\tbreak;\n\tcase 2:\n\t\tDDEinfo.U\tbreak;\n\tcase 3:\n\t\tDDEinfo.I=atoi(Dat);\n\tbreak;\n"
     "}\n}\n"},
};

// GenSupport already derives from testing::Test, so only the parameter interface is added here; a
// second Test base would make the fixture ambiguous.
class GenDde : public GenSupport, public ::testing::WithParamInterface<DdeCase> {};
void PrintTo(const DdeCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(GenDde, WritesBothFiles) {
    MarkerTemplates();
    Dde(GetParam().items);
    // Called directly rather than through the whole build, so a failure here cannot come from the
    // rules files or the constants.
    ASSERT_EQ(vs::WriteDdecom(p.DDEName, vorn, d.str(), rep), 0);
    EXPECT_TRUE(rep.shown.empty());
    EXPECT_EQ(Body(GenRead(d.Path("ddecom.h"))), Crlf(GetParam().h));
    EXPECT_EQ(Body(GenRead(d.Path("ddecom.cpp"))), Crlf(GetParam().cpp));
}

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GenDde, ::testing::ValuesIn(kDde),
                         [](const auto& info) { return std::string(info.param.name); });

// A trailing partial record is no item: no comma after the last name.
TEST_F(GenSupport, DdePartialRecordIsNoItem) {
    MarkerTemplates();
    vs::Bytes b = vs::EncodeDde({"Link", {{"T", "double"}}});
    // The tail has to stay shorter than one item record, or it would count as a second item.
    // Filling it with 'z' instead of zeros makes a wrongly accepted item visible as text.
    b.resize(b.size() + 60, 'z');
    WriteBytes(p.DDEName, b);
    ASSERT_EQ(vs::WriteDdecom(p.DDEName, vorn, d.str(), rep), 0);
    // Searches for the table from its opening to its closing brace, so a comma after "T" or a
    // second name would make the search fail.
    EXPECT_NE(GenRead(d.Path("ddecom.cpp")).find("char *Items[]={\r\n\"T\"\r\n};\r\n"),
              std::string::npos);
    EXPECT_NE(GenRead(d.Path("ddecom.h")).find("#define numItems 1\r\n"), std::string::npos);
}

TEST(GenTypes, EachNameOnceAtItsLastOccurrence) {
    using V = std::vector<std::string>;
    // The order matters as well as the set, because the names go into the generated enum in this
    // order and take their values from it.
    EXPECT_EQ(vs::KnowledgeTypeList({"A", "B", "B", "C"}), (V{"A", "B", "C"}));
    // The first A is dropped because another follows, which puts B ahead of A. The next check
    // shows that case counts: "a" and "A" are different names.
    EXPECT_EQ(vs::KnowledgeTypeList({"A", "B", "A", "C"}), (V{"B", "A", "C"}));
    EXPECT_EQ(vs::KnowledgeTypeList({"a", "A", "a"}), (V{"A", "a"}));
    EXPECT_EQ(vs::KnowledgeTypeList({}), V{});
}

struct ConstsCase {
    const char* name;
    // An empty inner list still creates a types file, with nothing in it, whereas "-" leaves the
    // named file absent. NoTypesAtAll uses one of each.
    std::vector<std::vector<std::string>> types;  // one types file per system; "-": none
    int history;
    const char* consts;  // consts.h after its banner
    // Set when no system supplies a type name. The message does not stop the work: the file is
    // still written and the call still returns 0.
    bool zero;           // "Zero" is shown
};

// The type names follow four fixed enumerators, NOTYPE=0 to ACTION=3. For the first case, A,B and
// B,C are joined to A,B,B,C and reduced to A,B,C, which get the values 4, 5 and 6. The history
// length is printed as it stands, even when negative.
const ConstsCase kConsts[] = {
    {"TwoSystemsSharingAType",
     {{"A", "B"}, {"B", "C"}},
     25,
     "<consts1>\n#define MAXNUMTICKS\t25\t//Maxim Number of TICKS to Save in Variable History\n\n"
     "<consts2>\n\nenum DATAFACTTYPE {NOTYPE=0, DETECTION, DIAGNOSTIC, ACTION ,A,B,C};\n\n\n"
     "<consts3>",
     false},
    {"NoTypesAtAll",
     {{}, {"-"}},
     4,
     "<consts1>\n#define MAXNUMTICKS\t4\t//Maxim Number of TICKS to Save in Variable History\n\n"
     "<consts2>\n\nenum DATAFACTTYPE {NOTYPE=0, DETECTION, DIAGNOSTIC, ACTION };\n\n\n<consts3>",
     true},
    {"NoSystems",
     {},
     -3,
     "<consts1>\n#define MAXNUMTICKS\t-3\t//Maxim Number of TICKS to Save in Variable History\n\n"
     "<consts2>\n\nenum DATAFACTTYPE {NOTYPE=0, DETECTION, DIAGNOSTIC, ACTION };\n\n\n<consts3>",
     true},
    // A system whose types file is missing adds nothing.
    {"OneTypesFileMissing",
     {{"-"}, {"X", "Y", "X"}},
     25,
     "<consts1>\n#define MAXNUMTICKS\t25\t//Maxim Number of TICKS to Save in Variable History\n\n"
     "<consts2>\n\nenum DATAFACTTYPE {NOTYPE=0, DETECTION, DIAGNOSTIC, ACTION ,Y,X};\n\n\n"
     "<consts3>",
     false},
};

class GenConsts : public GenSupport, public ::testing::WithParamInterface<ConstsCase> {};
void PrintTo(const ConstsCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(GenConsts, WritesTheConstants) {
    MarkerTemplates();
    const ConstsCase& c = GetParam();
    // Drops the sample project's own systems, so that the types in the result come from this case
    // alone.
    p.Engines.clear();
    p.DatHisLen = c.history;
    for (size_t i = 0; i < c.types.size(); ++i) {
        vs::LseFile f;
        f.KTypeName = d.Path("s" + std::to_string(i) + ".typ");
        // With "-" the types file is not written, but the system file below still names it; that
        // is how a missing types file is produced.
        if (c.types[i] != std::vector<std::string>{"-"}) {
            vs::Bytes b;
            for (const auto& t : c.types[i]) {
                // Encodes one name at a time and appends it, so the file is a plain run of
                // records; an empty list gives an empty file.
                vs::Bytes one = NameFile({t});
                b.insert(b.end(), one.begin(), one.end());
            }
            WriteBytes(f.KTypeName, b);
        }
        p.Engines.push_back(d.Path("s" + std::to_string(i) + ".lse"));
        WriteBytes(p.Engines.back(), vs::EncodeLse(f));
    }
    ASSERT_EQ(vs::WriteConsts(p, vorn, d.str(), d.str(), rep), 0);
    // Stays empty unless the case expects "Zero", so the comparison also proves that the other
    // cases show no message at all.
    std::vector<Shown> zero;
    if (c.zero) zero.push_back(Compile("Zero"));
    EXPECT_EQ(Messages(rep), zero);
    EXPECT_EQ(Body(GenRead(d.Path("consts.h"))), Crlf(c.consts));
}

INSTANTIATE_TEST_SUITE_P(Cases, GenConsts, ::testing::ValuesIn(kConsts),
                         [](const auto& info) { return std::string(info.param.name); });

// A one-byte template and an empty one contribute nothing.
TEST_F(GenSupport, OneByteAndEmptyTemplates) {
    MarkerTemplates();
    // consts2 keeps its marker, so the expected text shows that the generated parts stay in place
    // when the templates around them vanish.
    WriteText(vorn + "/consts1.dat", "x");
    WriteText(vorn + "/consts3.dat", "");
    ASSERT_EQ(vs::WriteConsts(p, vorn, d.str(), d.str(), rep), 0);
    EXPECT_EQ(
        Body(GenRead(d.Path("consts.h"))),
        Crlf("\n#define MAXNUMTICKS\t25\t//Maxim Number of TICKS to Save in Variable History\n"
             "\n<consts2>\n\nenum DATAFACTTYPE {NOTYPE=0, DETECTION, DIAGNOSTIC, ACTION "
             ",Water,Flow,Steam};\n\n\n"));
    // The last byte goes whatever it is: "ab\r\n" loses only its "\n" and keeps the "\r". An empty
    // text must be handled apart, as it has no last byte to remove.
    EXPECT_EQ(vs::TemplateBody(""), "");
    EXPECT_EQ(vs::TemplateBody("x"), "");
    EXPECT_EQ(vs::TemplateBody("ab\r\n"), "ab\r");
}

struct BuildFailure {
    const char* name;
    // Runs once the sample project is complete and before the build. It gets the project by
    // reference, so a case can change its settings, as DdeNotNamed does, as well as its files.
    std::function<void(const ScratchDir&, vs::ProjectFiles&)> breakIt;
    std::vector<Shown> messages;
    // Spelled exactly as in the test's list of outputs, since the two are matched as text.
    std::vector<const char*> written;  // outputs complete at the failure
};

// Removing a file that does not exist is no error here, so a mistyped name would surface only as a
// build that unexpectedly succeeds.
void Remove(const ScratchDir& d, const char* f) {
    std::filesystem::remove(d.Path(f));
}

// The lists of finished outputs show the order of work. Losing ddecom1, ddecom2, ddecom3 or the
// item file leaves ddecom.h untouched, while losing ddecom4 is noticed after ddecom.h is complete.
// Rules failures show the file error before the compile message; missing templates show the
// compile message first.
const BuildFailure kBuildFailures[] = {
    {"RulesHeader",
     [](const ScratchDir& d, vs::ProjectFiles& p) { std::filesystem::remove(p.ResAux); },
     {{"Results File Error", "Rule.Cpp", vs::kOk}, kMissing, Compile("Rules.h creation error")},
     {}},
    {"RulesSource",
     [](const ScratchDir& d, vs::ProjectFiles& p) { std::filesystem::remove(p.MainName); },
     {{"Main File Error", "Rule.Cpp", vs::kOk}, kMissing, Compile("Rules.cpp creation error")},
     {"plantR.h"}},
    {"Ddecom1",
     [](const ScratchDir& d, vs::ProjectFiles&) { Remove(d, "vorn/ddecom1.dat"); },
     {Compile("Ddecom1.dat not found check VORN Path"), kMissing},
     {"plantR.h", "plantR.cpp"}},
    {"Ddecom3",
     [](const ScratchDir& d, vs::ProjectFiles&) { Remove(d, "vorn/ddecom3.dat"); },
     {Compile("Ddecom3.dat not found check VORN Path"), kMissing},
     {"plantR.h", "plantR.cpp"}},
    {"DdeMissing",
     [](const ScratchDir& d, vs::ProjectFiles&) { Remove(d, "plant.dde"); },
     {Compile("Dde File not found"), kMissing},
     {"plantR.h", "plantR.cpp"}},
    {"DdeNotNamed",
     [](const ScratchDir&, vs::ProjectFiles& p) { p.DDEName.clear(); },
     {Compile("Dde File not found"), kMissing},
     {"plantR.h", "plantR.cpp"}},
    {"Ddecom2",
     [](const ScratchDir& d, vs::ProjectFiles&) { Remove(d, "vorn/ddecom2.dat"); },
     {Compile("ddecom2.dat not found check VORN Path"), kMissing},
     {"plantR.h", "plantR.cpp"}},
    {"Ddecom4",
     [](const ScratchDir& d, vs::ProjectFiles&) { Remove(d, "vorn/ddecom4.dat"); },
     {Compile("Ddecom4.dat not foud check VORN Path"), kMissing},
     {"plantR.h", "plantR.cpp", "ddecom.h"}},
    {"Consts1",
     [](const ScratchDir& d, vs::ProjectFiles&) { Remove(d, "vorn/consts1.dat"); },
     {Compile("Consts1.dat not found check VORN Path"), kMissing},
     {"plantR.h", "plantR.cpp", "ddecom.h", "ddecom.cpp"}},
    {"Consts2",
     [](const ScratchDir& d, vs::ProjectFiles&) { Remove(d, "vorn/consts2.dat"); },
     {Compile("consts2.dat not found, check VORN Path"), kMissing},
     {"plantR.h", "plantR.cpp", "ddecom.h", "ddecom.cpp"}},
    {"Consts3",
     [](const ScratchDir& d, vs::ProjectFiles&) { Remove(d, "vorn/consts3.dat"); },
     {Compile("consts3.dat file not found check VORN Path"), kMissing},
     {"plantR.h", "plantR.cpp", "ddecom.h", "ddecom.cpp"}},
    {"ConstsCannotBeCreated",
     [](const ScratchDir& d, vs::ProjectFiles&) {
         // A directory under the output's name makes creating the file fail. The test below
         // neither fills nor reads such an entry.
         std::filesystem::create_directory(d.Path("consts.h"));
     },
     {kNotRegular},
     {"plantR.h", "plantR.cpp", "ddecom.h", "ddecom.cpp"}},
    {"VornApiCannotBeCreated",
     [](const ScratchDir& d, vs::ProjectFiles&) {
         std::filesystem::create_directory(d.Path("vorn/VornApi.h"));
     },
     {kNotRegular},
     {"plantR.h", "plantR.cpp", "ddecom.h", "ddecom.cpp", "consts.h"}},
    {"TemplateReadOnly",
     [](const ScratchDir& d, vs::ProjectFiles&) { MakeReadOnly(d.Path("vorn/ddecom4.dat")); },
     {Compile("Ddecom4.dat not foud check VORN Path"),
      {"Permison denied", "WARNING", vs::kOk | vs::kIconStop}},
     {"plantR.h", "plantR.cpp", "ddecom.h"}},
};

class GenBuildFailure : public GenSupport, public ::testing::WithParamInterface<BuildFailure> {};
void PrintTo(const BuildFailure& c, std::ostream* os) {
    *os << c.name;
}

// Each failure shows its messages in order and stops the build; the outputs
// finished before it are written, the others keep their old content.
TEST_P(GenBuildFailure, StopsWithItsMessage) {
    const BuildFailure& c = GetParam();
    const char* outputs[] = {"plantR.h",   "plantR.cpp", "ddecom.h",
                             "ddecom.cpp", "consts.h",   "vorn/VornApi.h"};
    // Must come before the outputs are filled in: the loop below skips names that exist, which
    // leaves a directory made by the case in place.
    c.breakIt(d, p);
    for (const char* f : outputs)
        if (!std::filesystem::exists(d.Path(f))) WriteText(d.Path(f), "old");
    EXPECT_EQ(vs::GenerateSources(p, vorn, d.str(), rep), -1);
    EXPECT_EQ(Messages(rep), c.messages);
    for (const char* f : outputs) {
        if (std::filesystem::is_directory(d.Path(f))) continue;
        // Converting to std::string compares the characters; comparing the two const char pointers
        // would compare addresses.
        bool written = std::find_if(c.written.begin(), c.written.end(), [&](const char* w) {
                           return std::string(w) == f;
                       }) != c.written.end();
        // Golden files are stored without a directory: "vorn/VornApi.h" becomes "VornApi.h". For a
        // name without a slash, rfind returns npos, and npos + 1 wraps to 0, which keeps the whole
        // name.
        std::string name = std::string(f).substr(std::string(f).rfind('/') + 1);
        if (written) {
            EXPECT_EQ(GenRead(d.Path(f)), GenFixture(name)) << f;
        } else {
            // Covers the output whose step failed as well as those never reached, so a step may
            // not empty its target before its inputs have been read.
            EXPECT_EQ(GenRead(d.Path(f)), "old") << f;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GenBuildFailure, ::testing::ValuesIn(kBuildFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GenSupport, SystemGoneBeforeTheTypesAreRead) {
    // Unlike a missing types file, which merely adds nothing, a missing system file stops the
    // work, and consts.h must not be created.
    std::filesystem::remove(p.Engines[1]);
    EXPECT_EQ(vs::WriteConsts(p, vorn, d.str(), d.str(), rep), -1);
    EXPECT_EQ(Messages(rep), std::vector<Shown>{Compile("Engine not found")});
    EXPECT_FALSE(std::filesystem::exists(d.Path("consts.h")));
}

TEST(GenCompile, Preconditions) {
    struct Case {
        int state;
        std::string name;
        // Null means that the compile may go ahead. The state is checked before the name, so state
        // 0 with "untitled.vrn" reports that no project is open. Only the bare name counts as
        // unsaved; the same name with a directory passes.
        const char* refusal;
    } cases[] = {
        {0, "C:\\work\\plant.vrn", "There is no VORN Project Open"},
        {0, "untitled.vrn", "There is no VORN Project Open"},
        {1, "untitled.vrn", "Save Project before compile"},
        {1, "C:\\work\\untitled.vrn", nullptr},
        {1, "C:\\work\\plant.vrn", nullptr},
    };
    for (const auto& c : cases) {
        vs::ScriptedReporter rep;
        EXPECT_EQ(vs::CheckCompile(c.state, c.name, rep), c.refusal ? -1 : 0) << c.name;
        std::vector<Shown> want;
        if (c.refusal) want.push_back(Compile(c.refusal));
        EXPECT_EQ(Messages(rep), want) << c.name;
    }
}

TEST(GenCompile, Names) {
    vs::BuildNames n = vs::NamesOf("C:\\work\\plant.vrn");
    EXPECT_EQ(n.MainPath, "C:\\work");
    EXPECT_EQ(n.base, "plant");
    EXPECT_EQ(n.fnameH, "plantR.h");
    EXPECT_EQ(n.fnameCpp, "plantR.cpp");
    // The directory and the file name are joined with kSep, so the expectation uses it too instead
    // of a fixed backslash.
    EXPECT_EQ(n.RulesH, std::string("C:\\work") + vs::kSep + "plantR.h");
    EXPECT_EQ(vs::ProgramPath("C:\\work\\plant.vrn"),
              std::string("C:\\work") + vs::kSep + "Apiplant");
    // A "." in a directory cuts the names there, as everywhere else.
    EXPECT_EQ(vs::NamesOf("C:\\my.dir\\plant.vrn").base, "my");
}

// No value holds a blank, so these settings are accepted as they are and each test can spoil one
// piece at a time.
vs::ToolSettings PlantTools() {
    vs::ToolSettings t;
    t.Com = "C:\\vs\\vornbcc.exe";
    t.Path = "C:\\vorn";
    t.P_Com = "C:\\bc45\\include";
    t.Tool_P = "C:\\bc45\\bin";
    return t;
}

TEST(GenCompile, CommandLineOfThePlant) {
    vs::ScriptedReporter rep;
    // Starting with old text proves that the call replaces the line instead of appending to it or
    // leaving it alone.
    std::string line = "stale";
    ASSERT_EQ(vs::CompilerCommandLine(PlantTools(), "C:\\work\\plant.vrn", "C:\\vs", rep, line), 0);
    EXPECT_EQ(line,
              "C:\\vs\\vornbcc.exe apivorn apivorn.rc plantR.cpp ddecom.cpp C:\\vorn C:\\work "
              "C:\\bc45\\include C:\\bc45\\bin C:\\vs");
    EXPECT_TRUE(rep.shown.empty());
}

TEST(GenCompile, EmptySettings) {
    vs::ScriptedReporter rep;
    std::string line = "stale";
    vs::ToolSettings t = PlantTools();
    // The arguments are told apart by position. With these two empty, three blanks stand between
    // C:\work and C:\vs; collapsing them would move the working directory into the place of the
    // compiler include.
    t.P_Com.clear();
    t.Tool_P.clear();
    ASSERT_EQ(vs::CompilerCommandLine(t, "C:\\work\\plant.vrn", "C:\\vs", rep, line), 0);
    // Each empty setting keeps its place between two blanks.
    EXPECT_EQ(line,
              "C:\\vs\\vornbcc.exe apivorn apivorn.rc plantR.cpp ddecom.cpp C:\\vorn C:\\work   "
              "C:\\vs");
    // No utility: nothing to start, and no refusal even for paths with blanks.
    t.Com.clear();
    t.Path = "C:\\Program Files\\vorn";
    ASSERT_EQ(vs::CompilerCommandLine(t, "C:\\work\\plant.vrn", "C:\\vs", rep, line), 0);
    // The call returns 0 here too, so a caller has to test for an empty line before starting
    // anything.
    EXPECT_EQ(line, "");
    EXPECT_TRUE(rep.shown.empty());
}

TEST(GenCompile, RefusesABlankInAnyPiece) {
    struct Case {
        // Receives the settings, the project file and the working directory by reference and
        // spoils one of them. The project file is checked in two parts, directory and name, each
        // with its own label in the message. A tab counts as a blank, as the Compiler Path case
        // shows.
        std::function<void(vs::ToolSettings&, std::string&, std::string&)> change;
        std::string named;  // the piece and its value the message names
    } cases[] = {
        {[](auto& t, auto&, auto&) { t.Com = "C:\\Program Files\\vornbcc.exe"; },
         "VS Compiler Utility: C:\\Program Files\\vornbcc.exe"},
        {[](auto& t, auto&, auto&) { t.Path = "C:\\vorn runtime"; }, "VORN Path: C:\\vorn runtime"},
        {[](auto&, auto& vrn, auto&) { vrn = "C:\\my work\\plant.vrn"; },
         "Project directory: C:\\my work"},
        {[](auto&, auto& vrn, auto&) { vrn = "C:\\work\\my plant.vrn"; }, "Project name: my plant"},
        {[](auto& t, auto&, auto&) { t.P_Com = "C:\\bc45\\my include"; },
         "Compiler Include: C:\\bc45\\my include"},
        {[](auto& t, auto&, auto&) { t.Tool_P = "C:\\bc45\\b\tin"; },
         "Compiler Path: C:\\bc45\\b\tin"},
        {[](auto&, auto&, auto& work) { work = "C:\\vs work"; }, "Working directory: C:\\vs work"},
    };
    for (const auto& c : cases) {
        vs::ToolSettings t = PlantTools();
        std::string vrn = "C:\\work\\plant.vrn", work = "C:\\vs", line = "stale";
        c.change(t, vrn, work);
        vs::ScriptedReporter rep;
        EXPECT_EQ(vs::CompilerCommandLine(t, vrn, work, rep, line), -1) << c.named;
        EXPECT_EQ(line, "");
        // Must be an ASSERT: the lines below read the first message, which would be out of range
        // if none was shown.
        ASSERT_EQ(rep.shown.size(), 1u);
        EXPECT_EQ(rep.shown[0].text,
                  "The compiler utility takes its arguments separated by blanks, so no path may "
                  "hold one.\n" +
                      c.named);
        EXPECT_EQ(rep.shown[0].caption, "Compile VORN");
        EXPECT_EQ(rep.shown[0].kind, vs::kOk | vs::kOwnerFrame);
    }
}

// The line fits a buffer of 1000 characters with its terminator: 999 pass,
// 1000 are refused.
TEST(GenCompile, RefusesALineTooLong) {
    vs::ToolSettings t = PlantTools();
    std::string plant;
    vs::ScriptedReporter quiet;
    // Measures the line with the working directory "C:\vs", so the lengths below need no
    // hand-counted constant.
    ASSERT_EQ(vs::CompilerCommandLine(t, "C:\\work\\plant.vrn", "C:\\vs", quiet, plant), 0);
    for (size_t len : {size_t(999), size_t(1000)}) {
        // The new directory replaces the 5 characters of "C:\vs" with 3 for "C:\" plus the w's,
        // hence the + 2. The measured line has 108 characters, so 999 needs 893 w's: 108 - 5 + 3 +
        // 893 = 999.
        std::string work = "C:\\" + std::string(len - plant.size() + 2, 'w');
        std::string line;
        vs::ScriptedReporter rep;
        int rc = vs::CompilerCommandLine(t, "C:\\work\\plant.vrn", work, rep, line);
        if (len == 999) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(line.size(), 999u);
            EXPECT_TRUE(rep.shown.empty());
        } else {
            EXPECT_EQ(rc, -1);
            // A refused line comes back empty, not cut to the limit, so no shortened command can
            // be started.
            EXPECT_EQ(line, "");
            EXPECT_EQ(Messages(rep), std::vector<Shown>{Compile(
                                         "The compiler utility's command line would be "
                                         "1000 characters long; it may hold at most 999.")});
        }
    }
}

}  // namespace
