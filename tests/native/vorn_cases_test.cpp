// The test cases of vorn test: the cases file read (and refused, naming the
// key and the line), a case against what the program reported, rule
// coverage, JUnit XML and a recorded case.
#include <gtest/gtest.h>

#include <regex>

#include "codegen/cases.h"

namespace {

using vs::Case;
using vs::Report;

// A result's number in the reports below is its 1-based place in this list: overheat 1,
// normalwater 2, pumpon 3.
const vs::ResultNames kNames = {"overheat", "normalwater", "pumpon"};

// EXPECT_TRUE notes a refusal but does not stop the test, and ASSERT_TRUE cannot be used in a
// function that returns a value. A size assertion in the caller is therefore what keeps it from
// indexing an empty list.
std::vector<Case> Parse(const std::string& text) {
    std::vector<Case> cases;
    std::string error;
    EXPECT_TRUE(vs::ParseCases(text, "p_cases.json", cases, error)) << error;
    return cases;
}

// Only the extension of the last path component gives way to "_cases.json". The dot in the
// directory "a.b" stays, and a name without an extension just gets the suffix.
TEST(VornCases, TheFileIsNamedAfterTheProjectWithOneDot) {
    EXPECT_EQ(vs::CasesFileFor("/home/ann/plant.vrn"), "/home/ann/plant_cases.json");
    EXPECT_EQ(vs::CasesFileFor("Z:\\a.b\\plant.vrn"), "Z:\\a.b\\plant_cases.json");
    EXPECT_EQ(vs::CasesFileFor("plant"), "plant_cases.json");
}

// A file that does not fit is refused with the line and the key at fault.
TEST(VornCases, AMalformedFileIsRefusedNamingKeyAndLine) {
    const std::string head = "{\"cases\": [\n  {\"name\": \"a\",\n   \"runs\": [[\"T=1\"]],\n";
    // `said` is only the start of the expected message, so a row pins the line and key but may
    // leave the rest of the wording open. A missing key has no line of its own and is reported at
    // the line where its case opens.
    struct Refusal {
        const char* why;
        std::string text, said;
    } table[] = {
        {"not JSON", "{\"cases\": [\n  {\"name\": \"a\",,\n", "p_cases.json: "},
        {"not an object", "[]", "p_cases.json:1: a cases file is an object"},
        {"unknown key at the top", "{\"cases\": [],\n \"case\": 1}",
         "p_cases.json:2: \"case\": unknown key (known: cases)"},
        {"unknown key in a case", head + "   \"expekt\": {}}]}",
         "p_cases.json:4: \"expekt\": unknown key (known: name, note, runs, expect)"},
        {"no name", "{\"cases\": [\n  {\"runs\": [[\"T=1\"]]}]}",
         "p_cases.json:2: \"name\": each case needs a name"},
        {"no runs", "{\"cases\": [\n  {\"name\": \"a\"}]}", "p_cases.json:2: \"runs\": each case"},
        {"an item without =", head.substr(0, head.size() - 11) + "\n   [[\"T=1\", \"P\"]]}]}",
         "p_cases.json:4: \"runs\": \"P\" is not NAME=VALUE"},
        {"a misspelt word",
         head + "   \"expect\": {\"results\": {\n     \"overheat\": \"HIHG\"}}}]}",
         "p_cases.json:5: \"overheat\": not a certainty"},
        {"a certainty above FULL", head + "   \"expect\": {\"results\": {\"overheat\": 1.5}}}]}",
         "p_cases.json:4: \"overheat\": a certainty lies from 0 (NULL) to 1 (FULL)"},
        {"a range upside down",
         head + "   \"expect\": {\n\"results\": {\"overheat\": [\"HIGH\", \"LOW\"]}}}]}",
         "p_cases.json:5: \"overheat\": the range's low end is above its high end"},
        {"a bad level", head + "   \"expect\": {\"facts\": {\"water\": {\n\"level\": \"hot\"}}}}]}",
         "p_cases.json:5: \"level\": a level is lowest"},
        {"lines not texts", head + "   \"expect\": {\"lines\": [1]}}]}",
         "p_cases.json:4: \"lines\": must be a list of texts"},
        {"a name twice", head + "   \"expect\": {}},\n  {\"name\": \"a\", \"runs\": [[]]}]}",
         "p_cases.json:5: \"name\": a second case named \"a\""},
    };
    for (const Refusal& r : table) {
        std::vector<Case> cases;
        std::string error;
        EXPECT_FALSE(vs::ParseCases(r.text, "p_cases.json", cases, error)) << r.why;
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // error begins with `said`.
        EXPECT_EQ(error.rfind(r.said, 0), 0u) << r.why << "\n" << error;
    }
}

// Each form a certainty may take, against the values it must let through and keep out.
TEST(VornCases, EveryFormOfACertaintyAcceptsWhatItSays) {
    // The rows fix the words' values: NULL 0, VERYLOW 0.125, LOW 0.25, NORMAL 0.5, HIGH 0.75. A
    // plain word or number allows for rounding: HIGH takes 0.7504, while 0.3333 refuses 0.334, so
    // the tolerance is at least 0.0004 and below 0.0007. "<" and ">" leave out their bound, and a
    // range includes both its ends.
    struct Form {
        const char* json;
        std::vector<double> accepts, refuses;
    } table[] = {
        {"\"HIGH\"", {0.75, 0.7504}, {0.7, 0.8}},
        {"\"NULL\"", {0.0}, {0.01}},
        {"\">= HIGH\"", {0.75, 1.0}, {0.74}},
        {"\"> NORMAL\"", {0.51}, {0.5}},
        {"\"< LOW\"", {0.0, 0.2}, {0.25}},
        {"\"<= 0.3\"", {0.3}, {0.31}},
        {"\"== VERYLOW\"", {0.125}, {0.25}},
        {"[0.2, 0.3]", {0.2, 0.25, 0.3}, {0.19, 0.31}},
        {"[\"LOW\", \"NORMAL\"]", {0.25, 0.5}, {0.51}},
        {"0.3333", {0.33333}, {0.334}},
    };
    for (const Form& f : table) {
        auto cases = Parse(std::string("{\"cases\": [{\"name\": \"a\", \"runs\": [[]], ") +
                           "\"expect\": {\"results\": {\"overheat\": " + f.json + "}}}]}");
        // Stops here if the form was refused, since Parse only records the refusal and the
        // indexing below needs one case with one result.
        ASSERT_EQ(cases.size(), 1u);
        ASSERT_EQ(cases[0].results.size(), 1u);
        const vs::Expected& x = cases[0].results[0].second;
        for (double v : f.accepts) EXPECT_TRUE(x.Accepts(v)) << f.json << " " << v;
        for (double v : f.refuses) EXPECT_FALSE(x.Accepts(v)) << f.json << " " << v;
    }
}

// The report that the comparison tests share. It has no entry for normalwater, which a comparison
// then takes as NULL (0.000), so a result the program never mentions can still be expected as
// NULL.
Report PlantReport() {
    Report r;
    r.runs = 2;
    r.lines = {"boiler: checking", "pump on: 0.750"};
    r.results = {{1, "overheat", 0.5, true}, {3, "pumpon", 0.75, true}};
    r.facts = {{1, 1, 2, "water", 70, 1.0}};
    return r;
}

// The first difference names what was expected and what the program did.
TEST(VornCases, AFailureNamesTheFirstDifference) {
    // Two groups of inputs, to agree with the 2 runs in PlantReport; with any other number the run
    // count itself would be a difference.
    const std::string runs = "\"runs\": [[\"T=91\"], [\"T=70\"]]";
    // `expect` is the inside of the case's "expect" object, and an empty `difference` means that
    // the case passes. "lines" needs a whole line, so "pump on" does not match "pump on: 0.750",
    // whereas "containing" is content with a part of one.
    struct Row {
        std::string expect, difference;
    } table[] = {
        {"\"results\": {\"pumpon\": \"HIGH\", \"normalwater\": \"NULL\", \"overheat\": "
         "\"NORMAL\"}, "
         "\"lines\": [\"pump on: 0.750\"], \"containing\": [\"checking\"], "
         "\"facts\": {\"water\": {\"value\": 70, \"certainty\": \"FULL\", \"level\": \"normal\"}}",
         ""},
        {"\"results\": {\"pumpon\": \"HIGH\", \"overheat\": \">= HIGH\"}",
         "result overheat: expected >= HIGH, got NORMAL (0.500)"},
        {"\"results\": {\"normalwater\": [0.2, 0.3]}",
         "result normalwater: expected [0.2,0.3], got NULL (0.000)"},
        {"\"lines\": [\"pump on\"]", "line \"pump on\": expected, not written"},
        {"\"containing\": [\"alarm\"]", "a line containing \"alarm\": expected, none written"},
        {"\"facts\": {\"water\": {\"value\": [80, 90]}}",
         "fact water value: expected [80,90], got 70"},
        {"\"facts\": {\"water\": {\"level\": \"high\"}}",
         "fact water level: expected high, got normal"},
        {"\"facts\": {\"press\": {\"level\": 1}}",
         "fact press: expected, the program has no such fact"},
    };
    for (const Row& row : table) {
        auto cases = Parse("{\"cases\": [{\"name\": \"a\", " + runs + ", \"expect\": {" +
                           row.expect + "}}]}");
        ASSERT_EQ(cases.size(), 1u) << row.expect;
        EXPECT_EQ(vs::FirstDifference(cases[0], PlantReport(), kNames), row.difference)
            << row.expect;
    }
    // A case of two runs against a program that made one.
    auto one = Parse("{\"cases\": [{\"name\": \"a\", \"runs\": [[\"T=70\"]]}]}");
    EXPECT_EQ(vs::FirstDifference(one[0], PlantReport(), kNames),
              "runs: expected 1, the program made 2");
}

TEST(VornCases, RulePartsAreFoundAsTheRuntimeNamesThem) {
    // Lines are counted from 1 through the whole text, not per rule, so the IfXor of rule 12 is at
    // 13. Keywords in comments and in strings open no part, but the lines of a block comment still
    // count. EndIfAny closes the inner block, which is why the Else at 9 belongs to the outer If.
    const std::string rules =
        "Rule 1\n"
        "If a Then\n"  // 2
        "  // Else in a comment\n"
        "  IfAny b, c Then x = 1;\n"           // 4
        "  Otherwise put_box(\"Else If\");\n"  // 5
        "  EndIfAny\n"
        "/* If\n   Else */\n"
        "Else\n"  // 9
        "EndIf\n"
        "EndRule\n"
        "Rule 12\n"
        "IfXor a, b Then\n"  // 13
        "Else\n"             // 14
        "EndIfXor\n"
        "EndRule\n";
    std::vector<vs::RulePart> parts = vs::RuleParts(rules);
    // Tuples compare with == and can be printed by GoogleTest, so one check covers the number,
    // order and content of the parts.
    std::vector<std::tuple<int, int, std::string>> got;
    for (const auto& p : parts) got.emplace_back(p.rule, p.line, p.part);
    EXPECT_EQ(got, (std::vector<std::tuple<int, int, std::string>>{
                       {1, 2, "Then part of If"},
                       {1, 4, "Then part of IfAny"},
                       {1, 5, "Otherwise part of IfAny"},
                       {1, 9, "Else part of If"},
                       {12, 13, "Then part of IfXor"},
                       {12, 14, "Else part of IfXor"},
                   }));

    // Coverage over two reports: what neither ran is named at its line.
    Report a, b;
    a.ran = {{1, 1, "Then part of If"}, {1, 12, "Then part of IfXor"}};
    // pumpon is in the report but with certainty 0 and its flag false, so being listed is not
    // enough to count as concluded.
    a.results = {{1, "overheat", 1.0, true}, {3, "pumpon", 0.0, false}};
    b.ran = {{1, 1, "Else part of If"}, {2, 1, "Then part of IfAny"}};
    vs::Coverage cov = vs::CoverageOf({{1, "/p/boiler.rul", rules}}, {"overheat", "b", "pumpon"},
                                      "/p/plant.vrn", {a, b});
    EXPECT_EQ(cov.lines, (std::vector<std::string>{
                             "/p/boiler.rul:4: rule 1: never ran in the cases",
                             "/p/boiler.rul:5: rule 1: never ran in the cases",
                             "/p/boiler.rul:14: rule 12: never ran in the cases",
                             "/p/boiler.rul:4: result b: never concluded in the cases",
                             "/p/plant.vrn:1: result pumpon: never concluded in the cases",
                         }));
    EXPECT_EQ(cov.summary, "coverage: 3 of 6 rule parts ran, 1 of 3 results concluded");
}

// What a CI system needs of JUnit XML: well-formed, one testsuite inside
// testsuites with the counts, a testcase per case with its name, class and
// time, and a failure element with a message for each failed case.
TEST(VornCases, JUnitXmlHasTheEssentialsOfTheSchema) {
    // Each entry is a name, a failure text and seconds, and an empty failure text means passed.
    // The lone byte E9 is not valid UTF-8, so it has to come out as C3 A9 to agree with the
    // declared encoding.
    std::string xml = vs::JUnitXml(
        "plant",
        {{"hot <1> & \"dry\"", "", 0.25}, {"caf\xe9", "result overheat: expected >= HIGH", 0.5}});
    // XML allows the declaration only at the very start of the document.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << xml;
    // Well-formed: tags nest, and every & starts an entity.
    std::vector<std::string> open;
    // The groups are the closing slash, the tag name, the attributes and the self-closing slash.
    // The attributes match lazily so that a final "/" falls into the fourth group. The <?xml line
    // is skipped, as "?" is neither a slash nor a letter.
    std::regex tag("<(/?)([A-Za-z]+)([^<>]*?)(/?)>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        if (m[1] == "/") {
            // back() on an empty vector is undefined, so a closing tag without an opening one must
            // end the test here.
            ASSERT_FALSE(open.empty()) << xml;
            EXPECT_EQ(open.back(), m[2].str());
            open.pop_back();
        } else if (m[4] != "/") {
            // A self-closing tag gets to neither branch, as it opens nothing that would need
            // closing.
            open.push_back(m[2]);
        }
    }
    EXPECT_TRUE(open.empty()) << xml;
    // The lookahead finds an "&" that does not begin one of the four listed entities, such as one
    // copied unescaped from a case name.
    EXPECT_FALSE(std::regex_search(xml, std::regex("&(?!(amp|lt|gt|quot);)"))) << xml;
    EXPECT_TRUE(std::regex_search(
        xml, std::regex("<testsuites[^>]* tests=\"2\" failures=\"1\"[^>]*>\\s*<testsuite "
                        "name=\"plant\" tests=\"2\" failures=\"1\" errors=\"0\"[^>]*>")))
        << xml;
    EXPECT_NE(xml.find("<testcase name=\"hot &lt;1&gt; &amp; &quot;dry&quot;\" classname=\"plant\" "
                       "time=\"0.250\"/>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<testcase name=\"caf\xc3\xa9\" classname=\"plant\" time=\"0.500\">\n"
                       "      <failure message=\"result overheat: expected &gt;= HIGH\""),
              std::string::npos)
        << xml;
}

// A recorded case, appended to the file, reads back and passes against the
// report it was recorded from; its name cannot be taken twice.
TEST(VornCases, ARecordedCaseReadsBackAndPasses) {
    // A blank line parts the groups, and CRLF line ends are taken like LF, leaving no "\r" in an
    // item.
    auto runs = vs::SplitGroups("T=91\r\nP=2\n\nT=70\n");
    EXPECT_EQ(runs, (std::vector<std::vector<std::string>>{{"T=91", "P=2"}, {"T=70"}}));
    // Empty text is one run without inputs, not zero runs.
    EXPECT_EQ(vs::SplitGroups(""), (std::vector<std::vector<std::string>>{{}}));
    // Two blank lines in a row add just one further group, not two.
    EXPECT_EQ(vs::SplitGroups("T=1\n\n\n").size(), 2u);

    Report r = PlantReport();
    // 0.3333333 is none of the named certainties and has no short exact decimal, so this checks
    // that whatever RecordCase writes for it still accepts the value it came from.
    r.results.push_back({2, "normalwater", 0.3333333, true});
    std::string text, error;
    // Empty text stands for a cases file that does not exist yet; the result must be a complete
    // file that the second call can extend.
    ASSERT_TRUE(
        vs::AppendCase("", "p_cases.json", vs::RecordCase("first", runs, r, kNames), text, error))
        << error;
    // The same string is passed as the old content and as the destination, so AppendCase has to
    // work when the two are one.
    ASSERT_TRUE(vs::AppendCase(text, "p_cases.json", vs::RecordCase("second", runs, r, kNames),
                               text, error))
        << error;
    auto cases = Parse(text);
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[1].name, "second");
    EXPECT_EQ(cases[1].runs, runs);
    EXPECT_EQ(cases[1].results.size(), kNames.size());
    EXPECT_EQ(cases[1].lines, r.lines);
    EXPECT_EQ(vs::FirstDifference(cases[1], r, kNames), "");
    // Entry 1 is pumpon. The parsed case keeps its recorded HIGH, so lowering the report from 0.75
    // to 0.5 must now show as a difference.
    r.results[1].certainty = 0.5;
    EXPECT_EQ(vs::FirstDifference(cases[1], r, kNames),
              "result pumpon: expected HIGH, got NORMAL (0.500)");

    std::string again;
    // The new text would go to a separate string, which leaves `text` out of the refused call's
    // reach.
    EXPECT_FALSE(vs::AppendCase(text, "p_cases.json", vs::RecordCase("first", runs, r, kNames),
                                again, error));
    EXPECT_NE(error.find("a case named \"first\" is there already"), std::string::npos) << error;
}

}  // namespace

// The cases run as the workbench and vorn test run them: each case's
// program (here a stand-in) reports or fails, the outcome compared; the
// lines put the failures first when asked, then coverage and the summary.
TEST(VornCases, RunCasesComparesEachReportAndListsTheFailuresFirst) {
    auto cases = Parse(R"({"cases": [
        {"name": "passes", "runs": [["T=91"], ["T=70"]], "expect": {"results": {"pumpon": "HIGH"}}},
        {"name": "differs", "runs": [["T=91"], ["T=70"]], "expect": {"results": {"overheat": "FULL"}}},
        {"name": "no report", "runs": [["T=1"]]}
    ]})");
    ASSERT_EQ(cases.size(), 3u);
    vs::CasesProject p;
    p.results = kNames;
    p.systems = {{1, "b.rul", "Rule 1\nIf a Then\n b\nElse\n c\nEndIf\nEndRule\n"}};
    std::vector<size_t> asked;
    // The callback stands for running the program of case i: it fills r and returns an empty
    // string, or returns why there is no report. With 1 case at a time the calls come in file
    // order, which `asked` checks.
    vs::CasesRun run = vs::RunCases(p, "p.vrn", cases, 1, [&](size_t i, const Case&, Report& r) {
        asked.push_back(i);
        if (i == 2) return std::string("the program ended with status 3");
        r = PlantReport();
        r.ran = {{1, 1, "Then part of If"}};
        return std::string();
    });
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(run.failed, 2);
    // Failures keep their file order among themselves, ahead of the passed case. normalwater is in
    // no report, hence 2 of 3 results concluded.
    const std::vector<std::string> first = {
        "p_cases.json:3: case differs: failed: result overheat: expected FULL, got NORMAL (0.500)",
        "p_cases.json:4: case no report: failed: the program ended with status 3",
        "p_cases.json:2: case passes: passed",
        "b.rul:4: rule 1: never ran in the cases",
        "p.vrn:1: result normalwater: never concluded in the cases",
        "3 cases: 1 passed, 2 failed; coverage: 1 of 2 rule parts ran, 2 of 3 results concluded"};
    EXPECT_EQ(vs::CasesLines("p_cases.json", cases, run, true), first);
    std::vector<std::string> inOrder = vs::CasesLines("p_cases.json", cases, run, false);
    ASSERT_EQ(inOrder.size(), first.size());
    EXPECT_EQ(inOrder[0], first[2]);
    EXPECT_EQ(inOrder[1], first[0]);

    // Run several at a time, each case still gets its own outcome.
    run = vs::RunCases(p, "p.vrn", cases, 3, [&](size_t i, const Case&, Report& r) {
        if (i == 2) return std::string("the program ended with status 3");
        r = PlantReport();
        return std::string();
    });
    EXPECT_EQ(run.failed, 2);
    // Outcomes are indexed by the case's place in the file, whichever case finishes first.
    EXPECT_EQ(run.outcomes[1].name, "differs");
    EXPECT_EQ(run.outcomes[2].failure, "the program ended with status 3");
}
