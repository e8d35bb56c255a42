// The check of a whole project: its systems in order, their opposite pairs
// against the results list, the rules file line, then the rules; and
// `vorn check` printing the same lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>

#include "model/projectdoc.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/checker.h"
#include "rules/renumber.h"
#include "scratch_dir.h"

namespace {

// A system file naming its rules file and index, with those opposite lines.
void WriteSystem(const ScratchDir& d, const std::string& name, const std::string& rules,
                 std::vector<std::string> opposites) {
    vs::LseFile f;
    f.RuleName = d.Path(name + ".rul");
    f.RuleSizeName = d.Path(name + ".siz");
    f.Opposites = std::move(opposites);
    WriteBytes(d.Path(name + ".lse"), vs::EncodeLse(f));
    WriteText(f.RuleName, rules);
    // Renumbering runs on an in-memory copy of the rules; the .siz path reaches it through
    // st.RuleSize, and no other step here produces that index.
    vs::MemoryRulesText win(rules);
    vs::VectorLines list;
    vs::RulesState st;
    st.RuleSize = f.RuleSizeName;
    vs::ScriptedReporter rep;
    vs::ReNumRules(win, list, 1, st, rep);
}

// EngineNames is filled from slot 1, because EngNum goes up before it is used as the index: two
// systems take slots 1 and 2 and leave EngNum at 2. The results list p.aux is only named here; a
// test that needs it writes it.
void WriteProject(const ScratchDir& d, std::initializer_list<const char*> systems) {
    vs::VrnFile f;
    for (const char* s : systems) f.EngineNames[++f.EngNum] = d.Path(s);
    f.ResAux = d.Path("p.aux");
    WriteBytes(d.Path("p.vrn"), vs::EncodeVrn(f));
}

// An opened project with the host and reporter it refers to. Members are built in the order they
// are declared, so host and rep must stay above pro, whose constructor takes both.
struct Project {
    vs::VectorHost host;
    vs::ScriptedReporter rep;
    vs::VSPROJECT pro{rep, host};
    explicit Project(const std::string& path) { pro.OpenPro(path); }
};

struct CheckRun {
    int rc;
    std::vector<std::string> lines;
    std::string failed;
};

CheckRun Check(vs::VSPROJECT& pro, const ScratchDir& d) {
    vs::VectorLines out;
    vs::LinesSink sink(out);
    vs::CheckProgress progress;
    CheckRun r;
    r.rc = vs::CheckProject(vs::FilesOf(pro), sink, progress, &r.failed);
    r.lines = out.All();
    return r;
}

// kGood has a complete If; kBad has a Then with none, on the second line of the file. The list
// counts a rule's lines from its heading as 0, so that Then stands at Line :1 and EndRule at Line
// :2.
const char kGood[] = "Rule 1\r\nIf a Then b EndIf\r\nEndRule\r\n";
const char kBad[] = "Rule 1\r\nThen\r\nEndRule\r\n";

TEST(CheckProject, SystemsInOrderWithOppositesFirst) {
    ScratchDir d;
    WriteSystem(d, "boiler", kBad, {"hot\tcold", "on\toff"});
    WriteSystem(d, "pump", kGood, {});
    WriteProject(d, {"boiler.lse", "pump.lse"});
    WriteBytes(d.Path("p.aux"), NameFile({"hot", "on", "off"}));
    Project p(d.Path("p.vrn"));
    CheckRun r = Check(p.pro, d);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.lines, (std::vector<std::string>{
                           "Opposite Result not defined - cold",
                           d.Path("boiler.rul"),
                           "Rule 1 : Line :1 : There are Then whithout any kind of If",
                           "Rule 1 : Line :2 : Secon Debug:",
                           d.Path("pump.rul"),
                           "Rule 1 : Line :2 : Secon Debug:",
                       }));
}

// Each line with the place its finding gives, as "Debug Errors" keeps them.
struct PlaceSink : vs::CheckSink {
    void Add(const vs::Finding& f) override {
        // Both vectors grow together, so places[i] belongs to lines[i]; a finding that points
        // nowhere still takes a slot, as an empty optional.
        lines.emplace_back(f.text);
        places.push_back(vs::PlaceOf(f));
    }
    std::vector<std::string> lines;
    std::vector<std::optional<vs::FindingPlace>> places;
};

TEST(CheckProject, FindingsPointWhereTheirLinesDo) {
    ScratchDir d;
    WriteSystem(d, "boiler", kBad, {"hot\tcold"});
    // Doubling the text puts a second rule heading on the fourth line of the file, so a line
    // counted within its rule and one counted within the file drift apart there.
    WriteSystem(d, "pump", kBad + std::string(kBad), {"on\toff"});
    WriteProject(d, {"boiler.lse", "pump.lse"});
    vs::ProjectDoc doc;
    ASSERT_EQ(vs::OpenProjectDoc(d.Path("p.vrn"), doc), 0);
    PlaceSink sink;
    vs::CheckProgress progress;
    ASSERT_EQ(vs::CheckProject(vs::FilesOf(doc), sink, progress), 0);
    // No results list is written, so all four names are undefined. The boiler gives five lines
    // (two names, its rules file, two for the rule), and more than six means that both of pump's
    // names are in too.
    ASSERT_GT(sink.lines.size(), 6u);
    for (size_t i = 0; i < sink.lines.size(); ++i) {
        std::optional<vs::FindingPlace> read = vs::LocateFinding(sink.lines, i);
        ASSERT_EQ(sink.places[i].has_value(), read.has_value()) << sink.lines[i];
        if (!read) continue;
        EXPECT_EQ(sink.places[i]->rulesFile, read->rulesFile) << sink.lines[i];
        EXPECT_EQ(sink.places[i]->line, read->line) << sink.lines[i];
    }
}

TEST(CheckProject, OppositeNamesAgainstTheResultsList) {
    struct Case {
        const char* what;
        std::string op;
        bool listReadable;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"both defined", "hot\tcold", true, {}},
        {"only the first defined", "hot\twarm", true, {"Opposite Result not defined - warm"}},
        {"the second runs to the terminator, TABs and all",
         "hot\tcold\tx",
         true,
         {"Opposite Result not defined - cold\tx"}},
        {"no TAB: the whole text is the first name, the second is missing",
         "hot",
         true,
         {"Opposite Result not defined - "}},
        {"an unreadable list defines nothing",
         "hot\tcold",
         false,
         {"Opposite Result not defined - hot", "Opposite Result not defined - cold"}},
    };
    for (const Case& c : cases) {
        ScratchDir d;
        vs::VectorLines out;
        vs::LinesSink sink(out);
        if (c.listReadable) WriteBytes(d.Path("p.aux"), NameFile({"cold", "hot"}));
        // The system name only labels the finding: no s.lse exists, and the expected lines do not
        // show it.
        vs::IsResult(c.op, vs::ReadResults(d.Path("p.aux")), "s.lse", sink);
        EXPECT_EQ(out.All(), c.lines) << c.what;
    }
}

TEST(CheckProject, ReadsTheWorkingCopyAndLeavesTheResultsNamesAlone) {
    ScratchDir d;
    WriteSystem(d, "boiler", kGood, {"hot\tcold"});
    WriteProject(d, {"boiler.lse"});
    WriteBytes(d.Path("p.aux"), NameFile({"hot"}));
    Project p(d.Path("p.vrn"));

    EXPECT_EQ(Check(p.pro, d).lines[0], "Opposite Result not defined - cold");
    EXPECT_EQ(p.pro.ResName, "") << "a later save would move the stored list";

    // While the results list is being edited, its working copy is the current one.
    WriteBytes(d.Path("work.aux"), NameFile({"hot", "cold"}));
    p.pro.ResName = d.Path("work.aux");
    p.pro.ResCopyWritten();  // as the Add Resource "Ok" leaves it
    p.pro.OldResAux = "kept";
    // The rules file line coming first shows that no opposite was reported: cold is found in the
    // working copy though p.aux still lacks it.
    EXPECT_EQ(Check(p.pro, d).lines[0], d.Path("boiler.rul"));
    EXPECT_EQ(p.pro.ResName, d.Path("work.aux"));
    EXPECT_EQ(p.pro.OldResAux, "kept");
}

TEST(CheckProject, NoSystemsNoLines) {
    ScratchDir d;
    WriteProject(d, {});
    Project p(d.Path("p.vrn"));
    CheckRun r = Check(p.pro, d);
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(r.lines.empty());
}

TEST(CheckProject, SystemThatDoesNotOpenStopsTheRunKeepingTheLines) {
    ScratchDir d;
    WriteSystem(d, "boiler", kGood, {});
    WriteSystem(d, "pump", kBad, {});
    // gone.lse is never written. The run must end there, so pump's bad rule, which comes after it,
    // leaves no line.
    WriteProject(d, {"boiler.lse", "gone.lse", "pump.lse"});
    Project p(d.Path("p.vrn"));
    CheckRun r = Check(p.pro, d);
    EXPECT_EQ(r.rc, -1);
    EXPECT_EQ(r.failed, d.Path("gone.lse"));
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{d.Path("boiler.rul"), "Rule 1 : Line :2 : Secon Debug:"}));
}

TEST(CheckProject, ReadOnlySystemAndRulesFilesAreChecked) {
    ScratchDir d;
    WriteSystem(d, "boiler", kBad, {});
    WriteProject(d, {"boiler.lse"});
    for (const char* f : {"boiler.lse", "boiler.rul", "boiler.siz"}) MakeReadOnly(d.Path(f));
    Project p(d.Path("p.vrn"));
    CheckRun r = Check(p.pro, d);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.lines.size(), 3u);
}

// Counts that the bytes of the system file do not bear out.
TEST(CheckProject, DamagedSystemFileCounts) {
    struct Case {
        const char* what;
        int32_t datNum, oppNum;
        size_t cut;  // bytes kept of the file
        std::vector<std::string> opposites;
    };
    // A count is only a claim, held against the bytes that are there. Five opposites claimed with
    // one stored give that one; four claimed facts, which come before the opposites, run past the
    // end, so the opposite is never reached.
    const Case cases[] = {
        {"more opposites than stored", 0, 5, SIZE_MAX, {"Opposite Result not defined - cold"}},
        {"negative counts", -3, -1, SIZE_MAX, {}},
        {"facts cut short", 4, 1, SIZE_MAX, {}},
        {"head cut short", 0, 1, 300, {}},
    };
    for (const Case& c : cases) {
        ScratchDir d;
        WriteSystem(d, "boiler", kGood, {"hot\tcold"});
        WriteBytes(d.Path("p.aux"), NameFile({"hot"}));
        vs::Bytes b = ReadBytes(d.Path("boiler.lse"));
        // The two counts close the fixed head, which ends at 1793 + 4 = 1797.
        vs::PutI32(&b[1789], c.datNum);
        vs::PutI32(&b[1793], c.oppNum);
        if (c.cut < b.size()) b.resize(c.cut);
        WriteBytes(d.Path("boiler.lse"), b);
        vs::VectorLines out;
        vs::LinesSink sink(out);
        vs::CheckProgress progress;
        EXPECT_TRUE(vs::CheckSystem(d.Path("boiler.lse"), vs::ReadResults(d.Path("p.aux")), sink,
                                    progress));
        std::vector<std::string> lines = out.All();
        // Drops the lines that follow the opposites: the rules file line and one for the rule, or
        // a single line when the cut falls inside the head (300 < 1797).
        std::vector<std::string> opps(lines.begin(), lines.end() - (c.cut < 1797 ? 1 : 2));
        EXPECT_EQ(opps, c.opposites) << c.what;
    }
}

// vorn check, run as its own program.
struct Outcome {
    int code;
    std::string out, err;
};

// The arguments are pasted in unquoted, so the shell splits them: "--gnu p.vrn" arrives as two.
// The cd lets a test name its project by the bare file name; it also means that a relative
// VORN_EXE would be looked up from the scratch directory.
Outcome RunCheck(const ScratchDir& d, const std::string& args) {
    std::string out = d.Path("stdout.txt"), err = d.Path("stderr.txt");
    std::string cmd = "cd '" + d.str() + "' && '" + VORN_EXE + "' check " + args + " >'" + out +
                      "' 2>'" + err + "'";
    int st = std::system(cmd.c_str());
    vs::Bytes o = ReadBytes(out), e = ReadBytes(err);
    // system() returns a wait status, not an exit code. -1 stands for a shell that did not exit
    // normally, which no expected code matches.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, std::string(o.begin(), o.end()),
            std::string(e.begin(), e.end())};
}

TEST(VornCheck, PrintsTheListLinesAndExitsByWhatItFound) {
    ScratchDir d;
    WriteSystem(d, "boiler", kGood, {});
    WriteSystem(d, "pump", kBad, {"hot\tcold"});
    WriteBytes(d.Path("p.aux"), NameFile({"hot", "cold"}));

    WriteProject(d, {"boiler.lse"});
    Outcome r = RunCheck(d, "p.vrn");
    EXPECT_EQ(r.code, 0);
    // The Secon Debug line is printed but does not count as a finding, so the exit code stays 0.
    EXPECT_EQ(r.out, d.Path("boiler.rul") + "\nRule 1 : Line :2 : Secon Debug:\n");

    WriteProject(d, {"boiler.lse", "pump.lse"});
    r = RunCheck(d, "p.vrn");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, d.Path("boiler.rul") + "\nRule 1 : Line :2 : Secon Debug:\n" +
                         d.Path("pump.rul") +
                         "\nRule 1 : Line :1 : There are Then whithout any kind of If\n"
                         "Rule 1 : Line :2 : Secon Debug:\n");
    EXPECT_EQ(r.err, "");

    r = RunCheck(d, "--gnu p.vrn");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, d.Path("pump.rul") + ":2: Rule 1: There are Then whithout any kind of If\n");
}

TEST(VornCheck, GnuFormNamesTheSystemOfAnOpposite) {
    ScratchDir d;
    WriteSystem(d, "boiler", kGood, {"hot\tcold"});
    WriteBytes(d.Path("p.aux"), NameFile({"hot"}));
    WriteProject(d, {"boiler.lse"});
    Outcome r = RunCheck(d, "p.vrn --gnu");
    EXPECT_EQ(r.code, 1);
    // An opposite pair has no line in a rules file, so the system file is named without a line
    // number.
    EXPECT_EQ(r.out, d.Path("boiler.lse") + ": Opposite Result not defined - cold\n");
}

TEST(VornCheck, CannotRun) {
    ScratchDir d;
    WriteSystem(d, "boiler", kBad, {});
    WriteProject(d, {"boiler.lse", "gone.lse"});
    Outcome r = RunCheck(d, "p.vrn");
    // The boiler's finding alone would give 1; a system that does not open outranks it. The lines
    // found before it still reach stdout, and the error goes to stderr.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, d.Path("boiler.rul") +
                         "\nRule 1 : Line :1 : There are Then whithout any kind of If\n"
                         "Rule 1 : Line :2 : Secon Debug:\n");
    EXPECT_EQ(r.err, "vorn: " + d.Path("gone.lse") + ": Open System Error\n");

    r = RunCheck(d, "missing.vrn");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");

    // No file, an option without a file, two files, and the option given twice: each ends with the
    // same 2 as a project that does not open.
    for (const char* bad : {"", "--gnu", "p.vrn p.vrn", "--gnu --gnu p.vrn"})
        EXPECT_EQ(RunCheck(d, bad).code, 2) << bad;
}

}  // namespace
