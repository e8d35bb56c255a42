// The deep checks: one small rule base per check with the finding it must
// give, and a near miss that must stay silent; the plant example clean; the
// tokens an editor colours; vorn check --deep and its JSON.
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "codegen/deepproject.h"
#include "core/lines.h"
#include "core/reporter.h"
#include "model/projectdoc.h"
#include "model/vsproject.h"
#include "plant_dir.h"
#include "rules/deepcheck.h"
#include "rules/findingplace.h"
#include "rules/tokens.h"
#include "scratch_dir.h"

namespace {

// Each case is one small project in text form. Project() turns it into a DeepProject, Findings()
// runs DeepCheck on that and keeps the findings of one code, and the result is compared as a whole
// string with expect. The pointers are read without a null test, so an unused field must stay ""
// and never nullptr. The tests below the table lay findings out as a list, lex rule text into
// tokens, and run the vorn program on the plant example.
struct Case {
    const char* what;
    const char* code;    // the check under test
    const char* rules;   // "\n" becomes CR LF
    const char* expect;  // that check's findings, one GnuLine each, "" for none
    // Unlike rules, the header, main and ext texts do not pass through Crlf(), so a case writes
    // their \r\n itself.
    const char* header = "";
    const char* main = "";
    const char* ext = "";      // an extern file, when not empty
    const char* initial = "";  // an initial fact's value, when not empty
};

// Puts a CR before each LF without looking at what stands before it: "a\nb" becomes "a\r\nb", but
// a text that already has CR LF would get a second CR. Rule texts in the cases therefore use a
// bare \n.
std::string Crlf(const char* s) {
    std::string out;
    for (; *s; ++s) {
        if (*s == '\n') out += '\r';
        out += *s;
    }
    return out;
}

// One system: facts temp and press, the local variable margin, the results
// hot, cold (opposites) and alarm.
vs::DeepProject Project(const Case& c) {
    // The names set here are the whole vocabulary of a case: any other word in its rules must be
    // declared by the header, an extern file or the rule itself, or V001 reports it. The project
    // holds the results while the system holds facts, locals and opposites, which is why findings
    // on results name p.vrn and findings on facts name s.lse.
    vs::DeepProject p;
    p.file = "p.vrn";
    p.results = {"hot", "cold", "alarm"};
    p.main = c.main;
    // An empty text adds no extern file at all, rather than one with nothing in it.
    if (*c.ext) p.externs = {c.ext};
    vs::DeepSystem s;
    s.file = "s.lse";
    s.rulesFile = "s.rul";
    s.rules = Crlf(c.rules);
    s.header = c.header;
    s.facts = {"temp", "press"};
    s.locals = {"margin"};
    // A pair of opposites is one string with a tab between the two names.
    s.opposites = {"hot\tcold"};
    if (*c.initial) s.initialValues = {c.initial};
    p.systems.push_back(s);
    return p;
}

// Runs all the checks but keeps one code, so a case may trip other checks without harm. The
// misspelt fact case, for example, leaves temp and press unread, which V002 reports, and that is
// dropped here. The order given by DeepCheck is kept, and no match gives "".
std::string Findings(const vs::DeepProject& p, const std::string& code) {
    std::string out;
    for (const vs::DeepFinding& f : vs::DeepCheck(p))
        if (f.code == code) out += vs::GnuLine(f) + "\n";
    return out;
}

const Case kCases[] = {
    {"a misspelt fact", "V001",
     "Rule 1\nIf tmep > margin Then\n\tConclude(hot, FULL);\n\ttmep = 2;\nEndIf\nEndRule\n",
     "s.rul:2: Rule 1: V001 'tmep' is no fact, result, local variable or declared name of this "
     "system\n"},
    {"names of the header, the runtime, calls, members, types and declarations", "V001",
     "Rule 1\n#define TOP 9\nIf temp > limit, sqrt(press) > DDEinfo.T + TOP Then\n\tint n = 0, m;\n"
     "\tchar text[80];\n\tDATAFACT *f = PF;\n\tsprintf(text, \"%d %s\", n, hora);\n"
     "\tConclude(hot, std::max(HIGH, NORMAL));\n\ts.runs++;\nEndIf\nEndRule\n",
     "", "int limit = 3;\r\nVsRules\r\n"},
    {"a name declared in an extern file", "V001",
     "Rule 1\nIf temp > offset Then\n\tConclude(hot, FULL);\nEndIf\nEndRule\n", "", "", "",
     "double offset = 2.5;\r\n"},
    {"a fact nothing reads", "V002",
     "Rule 1\nIf temp > 3 Then\n\tpress.assign(2, FULL);\n\tAssign(press, 1, HIGH);\nEndIf\n"
     "EndRule\n",
     "s.lse: V002 fact 'press' is read by no rule, header or initial fact\n"},
    {"facts read through ForAll's PF", "V002",
     "Rule 1\nForAll\n\tIf PF->IsHigh() > NORMAL Then\n\t\tConclude(hot, FULL);\n\tEndIf\n"
     "EndForAll\nEndRule\n",
     ""},
    {"facts read by the header and by an initial fact", "V002",
     "Rule 1\nIf 1 Then\n\tmargin = 2;\nEndIf\nEndRule\n", "",
     "double first = temp;\r\nVsRules\r\n", "", "", "press * 2"},
    {"a result no rule concludes", "V003",
     "Rule 1\nIf alarm, cold Then\n\tConclude(hot, FULL);\nEndIf\nEndRule\n",
     "p.vrn: V003 result 'cold' is concluded by no rule\n"
     "p.vrn: V003 result 'alarm' is concluded by no rule\n"},
    {"results concluded through their other forms", "V003",
     "Rule 1\nIf temp > 3 Then\n\thot = HIGH;\n\tcold.conclude(LOW);\n\talarm.conclude(FULL);\n"
     "EndIf\nEndRule\n",
     ""},
    {"results concluded by the main file or an extern file", "V003",
     "Rule 1\nIf alarm, cold Then\n\tConclude(hot, FULL);\nEndIf\nEndRule\n", "", "",
     "\tConclude(alarm, FULL);\r\n", "void Chill() { cold.conclude(HIGH); }\r\n"},
    {"a result nothing reads", "V004",
     "Rule 1\nIf temp > 3 Then\n\tConclude(alarm, FULL);\nEndIf\nEndRule\n",
     "p.vrn: V004 result 'alarm' is concluded but read by no rule, header or main file\n"},
    {"a result read only by the main file, one whose opposite is read", "V004",
     "Rule 1\nIf temp > 3, hot Then\n\tConclude(alarm, FULL);\n\tConclude(cold, HIGH);\nEndIf\n"
     "EndRule\n",
     "", "", "\tput_box(alarm > NORMAL ? \"alarm\" : \"calm\");\r\n"},
    {"opposites concluded in one part", "V005",
     "Rule 1\nIf temp > 3 Then\n\tConclude(hot, FULL);\n\tcold = HIGH;\nEndIf\nEndRule\n",
     "s.rul:4: Rule 1: V005 opposites 'hot' and 'cold' are both concluded in one part\n"},
    {"opposites that can hold together, or in two parts", "V005",
     "Rule 1\nIf temp > 3 Then\n\tConclude(hot, HIGH);\n\tConclude(cold, LOW);\nElse\n"
     "\tConclude(cold, FULL);\nEndIf\nEndRule\n",
     ""},
    {"concluded and retracted in one part", "V006",
     "Rule 1\nIf temp > 3 Then\n\tConclude(alarm, FULL);\n\tRetract(alarm);\nEndIf\nEndRule\n",
     "s.rul:4: Rule 1: V006 result 'alarm' is concluded and retracted in one part\n"},
    {"concluded in one part, retracted in the other", "V006",
     "Rule 1\nIf temp > 3 Then\n\tConclude(alarm, FULL);\nElse\n\talarm.retract();\nEndIf\n"
     "EndRule\n",
     ""},
    {"a copy of a rule", "V007",
     "Rule 1\nIf temp > 3 Then\n\tConclude(hot, FULL);\nEndIf\nEndRule\nRule 2\n// again\n"
     "If temp>3 Then Conclude(hot,FULL); EndIf\nEndRule\n",
     "s.rul:6: Rule 2: V007 the same rule as Rule 1\n"},
    {"rules that differ in a number", "V007",
     "Rule 1\nIf temp > 3 Then\n\tConclude(hot, FULL);\nEndIf\nEndRule\nRule 2\n"
     "If temp > 4 Then\n\tConclude(hot, FULL);\nEndIf\nEndRule\n",
     ""},
    {"one condition, opposite conclusions", "V008",
     "Rule 1\nIf temp > 3 Then\n\tConclude(hot, FULL);\nEndIf\nEndRule\nRule 2\n"
     "If temp > 3 Then\n\tConclude(cold, HIGH);\nEndIf\nEndRule\n",
     "s.rul:8: Rule 2: V008 the same condition as Rule 1 concludes the opposite 'cold' of its "
     "'hot'\n"},
    {"other conditions, or strengths that hold together", "V008",
     "Rule 1\nIf temp > 3 Then\n\tConclude(hot, FULL);\nEndIf\nEndRule\nRule 2\n"
     "If temp < 3 Then\n\tConclude(cold, HIGH);\nEndIf\nEndRule\nRule 3\n"
     "If press > 1 Then\n\tConclude(hot, HIGH);\nEndIf\nEndRule\nRule 4\n"
     "If press > 1 Then\n\tConclude(cold, LOW);\nEndIf\nEndRule\n",
     ""},
    {"a constant condition", "V009",
     "Rule 1\nIf FULL Then\n\tput_box(\"always\");\nEndIf\nIfAny (0), NULL Then\n"
     "\tput_box(\"never\");\nEndIfAny\nEndRule\n",
     "s.rul:2: Rule 1: V009 the condition is constant: its part always runs\n"
     "s.rul:5: Rule 1: V009 the condition is constant: its part never runs\n"},
    {"If 1 Then, the way to run statements", "V009",
     "Rule 1\nIf 1 Then\n\tmargin = 2;\nEndIf\nIf temp > 1 Then\n\tmargin = 3;\nEndIf\nEndRule\n",
     ""},
    {"an Else that never runs", "V010",
     "Rule 1\nIfOr temp > 3, FULL Then\n\tConclude(hot, FULL);\nElse\n\tConclude(cold, FULL);\n"
     "EndIfOr\nEndRule\n",
     "s.rul:4: Rule 1: V010 the condition always holds: this part never runs\n"},
    {"an Else after a condition that may fail", "V010",
     "Rule 1\nIfXor temp > 3, FULL Then\n\tConclude(hot, FULL);\nElse\n\tConclude(cold, FULL);\n"
     "EndIfXor\nEndRule\n",
     ""},
    {"two rules undoing each other", "V011",
     "Rule 1\nIf hot Then\n\tRetract(alarm);\nElse\n\tConclude(alarm, FULL);\nEndIf\nEndRule\n"
     "Rule 2\nIf alarm Then\n\tConclude(hot, FULL);\nElse\n\tConclude(cold, FULL);\nEndIf\n"
     "EndRule\n",
     "s.rul:1: Rule 1: V011 the rules Rule 1, Rule 2 keep undoing each other through 'hot', "
     "'alarm': the run stops only at the pass bound\n"},
    {"two rules that follow each other and settle", "V011",
     "Rule 1\nIf hot Then\n\tConclude(alarm, FULL);\nElse\n\tRetract(alarm);\nEndIf\nEndRule\n"
     "Rule 2\nIf alarm Then\n\tConclude(hot, FULL);\nElse\n\tConclude(cold, FULL);\nEndIf\n"
     "EndRule\n",
     ""},
};

// A near miss expects "", so one stray finding of its code fails it just as a missing one fails
// its partner.
TEST(DeepCheck, EachCheckFindsItsFaultAndStaysSilentOnItsNearMiss) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // EXPECT rather than ASSERT lets the loop go on, so one run shows all the cases that fail,
        // each named by the trace.
        EXPECT_EQ(Findings(Project(c), c.code), c.expect);
    }
}

TEST(DeepCheck, FindingsComeSystemBySystemThenTheProject) {
    // Project() does not read what, code or expect, so they stay empty here.
    Case c{"", "", "Rule 1\nIf tmep Then\n\tConclude(alarm, FULL);\nEndIf\nEndRule\n", ""};
    vs::DeepProject p = Project(c);
    // The second system is a copy of the first and differs in its two file names alone. Findings
    // on facts and rules must therefore come twice, while those on results, which belong to the
    // project, come once even though both systems conclude alarm.
    p.systems.push_back(p.systems[0]);
    p.systems[1].file = "t.lse";
    p.systems[1].rulesFile = "t.rul";
    const std::vector<std::string> lines = vs::ListLines(p, vs::DeepCheck(p));
    // List lines count from 0: tmep is on the second line of the rules and shows as "Line :1",
    // where GnuLine would give 2.
    const std::string v001 =
        "Rule 1 : Line :1 : V001 'tmep' is no fact, result, local variable or declared name of "
        "this system";
    // Within a system the findings on facts come first, then the name of the rules file as a
    // heading, then the findings on its rules. The heading matters, because the two V001 lines are
    // the same text and carry no file name.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "V002 fact 'temp' is read by no rule, header or initial fact",
                         "V002 fact 'press' is read by no rule, header or initial fact",
                         "s.rul",
                         v001,
                         "V002 fact 'temp' is read by no rule, header or initial fact",
                         "V002 fact 'press' is read by no rule, header or initial fact",
                         "t.rul",
                         v001,
                         "V003 result 'hot' is concluded by no rule",
                         "V003 result 'cold' is concluded by no rule",
                         "V004 result 'alarm' is concluded but read by no rule, header or main "
                         "file",
                     }));
    // A double click finds each rule's finding in its own rules file, as
    // reading the lines back would.
    const std::vector<vs::ListRow> rows = vs::ListRowsOf(p, vs::DeepCheck(p));
    // The loop indexes both vectors with one counter, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(rows.size(), lines.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text, lines[i]);
        // LocateFinding gets all the lines and an index, not one line, since the rules file of a
        // rule's finding can be told only from a heading above it: row 3 belongs to s.rul and row
        // 7 to t.rul.
        std::optional<vs::FindingPlace> read = vs::LocateFinding(lines, i);
        // Stops the test if one side has a place and the other has none; past this point testing
        // read alone is enough before both are dereferenced.
        ASSERT_EQ(rows[i].place.has_value(), read.has_value()) << i;
        if (read) EXPECT_EQ(rows[i].place->rulesFile, read->rulesFile);
        if (read) EXPECT_EQ(rows[i].place->line, read->line);
    }
    // Row 7 is the V001 of the second system: two fact findings, a heading and a rule finding fill
    // rows 0 to 3 for the first system, and the same four follow as rows 4 to 7.
    ASSERT_TRUE(rows[7].place);
    EXPECT_EQ(rows[7].place->rulesFile, "t.rul");
    EXPECT_EQ(rows[7].place->line, 1);
    // Row 4 is a V002 on a fact, which belongs to no rule, so there is no line to go to.
    EXPECT_FALSE(rows[4].place);
}

// Writes tokens as "kind:text " with a blank after the last one too, which is why the expected
// strings end in a blank. The text passed must be the one the tokens were lexed from, because
// TokenText cuts each token out of it; a wrong offset or length thus shows up as wrong text.
std::string Kinds(std::string_view text, const std::vector<vs::Token>& toks) {
    // Indexed by the number of the token's kind, so the names must stand in the order of that
    // enumeration; a kind added or moved there needs the same change here.
    static const char* const kKind[] = {"id", "kw", "c++", "num", "str", "chr", "com", "pp", "op"};
    std::string out;
    for (const vs::Token& t : toks)
        out += std::string(kKind[int(t.kind)]) + ":" + std::string(vs::TokenText(text, t)) + " ";
    return out;
}

TEST(Tokens, KindsOffsetsAndLengthsOfEveryToken) {
    const std::string text =
        "#define LIMIT 3\r\nRule 1 // If not\r\nIfOr a->b >= 1.5e+3, 'x' Then\r\n"
        "\ts = \"If \\\"Then\\\"\"; /* Else\r\n EndIf */ return;\r\nEndIfOr EndRule";
    std::vector<vs::Token> toks;
    vs::Lexer lex(text);
    for (vs::Token t; lex.Next(t);) toks.push_back(t);
    // If, Then and Else inside the comments and the string must not come out as keywords, and the
    // escaped quotes must not end the string. The CR at a line's end is treated in two ways: the
    // // comment keeps it, the #define token stops before it.
    EXPECT_EQ(Kinds(text, toks),
              "pp:#define LIMIT 3 kw:Rule num:1 com:// If not\r kw:IfOr id:a op:-> id:b op:>= "
              "num:1.5e+3 op:, chr:'x' kw:Then id:s op:= str:\"If \\\"Then\\\"\" op:; "
              "com:/* Else\r\n EndIf */ c++:return op:; kw:EndIfOr kw:EndRule ");
    EXPECT_EQ(vs::RuleWordOf("EndIfAny"), vs::RuleWord::EndIfAny);
    // Rule words match by exact case: "Endif" with a small i is no rule word.
    EXPECT_EQ(vs::RuleWordOf("Endif"), vs::RuleWord::None);
}

TEST(Tokens, LineByLineAsAWholeText) {
    // An editor lexes one line at a time, carrying the state of a comment.
    const std::string text = "If a /* one\r\ntwo\r\nthree */ Then\r\n\"open\r\nb";
    std::vector<vs::Token> whole, lines;
    vs::Lexer lex(text);
    for (vs::Token t; lex.Next(t);) whole.push_back(t);
    vs::LexState st = vs::LexState::Normal;
    std::vector<vs::LexState> starts;
    // The test is <= so that an empty last line after a final LF would be lexed as well. A last
    // line without LF sets end to the text's size and from to one more, which ends the loop.
    for (size_t from = 0; from <= text.size();) {
        size_t nl = text.find('\n', from);
        size_t end = nl == std::string::npos ? text.size() : nl;
        starts.push_back(st);
        // The state returned for one line is the state the next one starts in; without it "two"
        // would be lexed as a name. Tokens are appended to lines, and their offsets count from the
        // start of the whole text, so Kinds() can read them against text.
        st = vs::LexLine(text, from, end, st, lines);
        from = end + 1;
    }
    // Five lines give five starts. The comment opened on the first line carries into the second
    // and third, while the string left open on the fourth ends with its line, so the fifth starts
    // as Normal and b is a name.
    EXPECT_EQ(starts, (std::vector<vs::LexState>{vs::LexState::Normal, vs::LexState::InComment,
                                                 vs::LexState::InComment, vs::LexState::Normal,
                                                 vs::LexState::Normal}));
    // The comment comes in three pieces, one a line; the rest is the same.
    EXPECT_EQ(Kinds(text, lines),
              "kw:If id:a com:/* one\r com:two\r com:three */ kw:Then str:\"open\r id:b ");
    EXPECT_EQ(Kinds(text, whole),
              "kw:If id:a com:/* one\r\ntwo\r\nthree */ kw:Then str:\"open\r id:b ");
}

// The exit status, or -1 when the command did not end by a normal exit, and the bytes of standard
// output unchanged.
struct Outcome {
    int code;
    std::string out;
};

// Runs vorn through the shell from inside the scratch directory, so args can name project files
// without a path. The shell splits args, as they are not quoted. Standard error is thrown away,
// and stdout.txt is written over by the next run, which is why the text is read in before
// returning.
Outcome Vorn(const ScratchDir& d, const std::string& args) {
    const std::string out = d.Path("stdout.txt");
    const std::string cmd =
        "cd '" + d.str() + "' && '" + VORN_EXE + "' " + args + " >'" + out + "' 2>/dev/null";
    const int st = std::system(cmd.c_str());
    std::ifstream in(out, std::ios::binary);
    // std::system returns a wait status, not an exit code, so it has to be unpacked before it can
    // be compared with 0 or 1.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1,
            std::string(std::istreambuf_iterator<char>(in), {})};
}

class DeepPlant : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so the plant is written again and a test may
    // change its files. A failed ASSERT here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(PlantWritten(d.str())); }
    ScratchDir d;
};

TEST_F(DeepPlant, ThePlantExampleIsClean) {
    Outcome plain = Vorn(d, "check plant.vrn");
    Outcome deep = Vorn(d, "check --deep plant.vrn");
    EXPECT_EQ(deep.code, 0);
    // Compared with the plain check and not with "", since the plain check may print lines of its
    // own; --deep must add nothing to them.
    EXPECT_EQ(deep.out, plain.out);
}

TEST_F(DeepPlant, JsonGivesTheLinesAndTheFindings) {
    // A rule with a misspelt fact and a copy of another, added to the boiler.
    {
        // The inner block closes the stream, which flushes it before vorn reads the file. Binary
        // mode keeps the CR LF as written.
        std::ofstream rul(d.Path("boiler.rul"), std::ios::binary | std::ios::app);
        rul << "Rule 9\r\nIf watr > 3 Then\r\n\tConclude(overheat, FULL);\r\nEndIf\r\nEndRule"
               "\r\nRule 10\r\nIf watr > 3 Then\r\n\tConclude(overheat, FULL);\r\nEndIf\r\n"
               "EndRule\r\n";
    }
    // This run also has --deep and lacks only --json; its text is what the last comparison
    // rebuilds from the JSON.
    Outcome plain = Vorn(d, "check --gnu --deep plant.vrn");
    Outcome json = Vorn(d, "check --gnu --deep --json plant.vrn");
    EXPECT_EQ(json.code, 1);
    nlohmann::json j = nlohmann::json::parse(json.out);

    vs::ProjectDoc pro;
    ASSERT_EQ(vs::OpenProjectDoc(d.Path("plant.vrn"), pro), 0);
    vs::DeepProject dp;
    ASSERT_TRUE(vs::ReadDeepProject(vs::FilesOf(pro), dp));
    const std::vector<vs::DeepFinding> expected = vs::DeepCheck(dp);
    // Two findings in all, although the misspelt watr stands in both added rules.
    ASSERT_EQ(expected.size(), 2u);

    std::vector<vs::DeepFinding> back;
    for (const auto& f : j["findings"]) {
        const std::string scope = f["scope"];
        vs::DeepFinding x;
        // Any scope other than rule and system is taken for the project; a wrong word would then
        // show in the comparison with expected.
        x.scope = scope == "rule"     ? vs::DeepFinding::Rule
                  : scope == "system" ? vs::DeepFinding::System
                                      : vs::DeepFinding::Project;
        x.code = f["code"];
        x.file = f["file"];
        // Findings on a system or the project carry no rule, and x then keeps its default rule and
        // line.
        if (f.contains("rule")) {
            x.rule = f["rule"];
            x.line = f["line"].get<long long>() - 1;
        }
        x.message = f["message"];
        back.push_back(x);
    }
    EXPECT_EQ(back, expected);
    // The same lines as without --json, the plain check's first.
    std::string lines;
    for (const auto& l : j["lines"]) lines += l.get<std::string>() + "\n";
    // The JSON keeps deep findings out of "lines", so they are added from expected, in the form
    // --gnu prints them.
    for (const vs::DeepFinding& f : expected) lines += vs::GnuLine(f) + "\n";
    EXPECT_EQ(lines, plain.out);
}

}  // namespace
