// The VORN runtime's semantics, on small rule bases compiled against it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "runtime_harness.h"

using namespace vorn_test;

namespace {

// The five levels lie 10 apart, so a value between two of them belongs partly to both: 25 is
// halfway from normal to high and counts 0.5 for each. The tests rely on these numbers, and on 35
// being above the threshold of 30 that their rules use.
Fact Temp() {
    Fact f;
    f.name = "temp";
    f.description = "Water temperature";
    f.type = "Temp";
    f.units = "C";
    f.inf_limit = 0;
    f.sup_limit = 100;
    f.step = 1;
    f.lowest = 0;
    f.low = 10;
    f.normal = 20;
    f.high = 30;
    f.highest = 40;
    f.ident = 1;
    return f;
}

// Every case shares these items, types and history length, so that the
// runtime is compiled once.
Project Base() {
    Project p;
    // The order of the items matters: an input line may name an item by its position counted from
    // zero, so "2=4" sets N.
    p.items = {{"T", "double"}, {"Nom", "char"}, {"N", "int"}};
    p.history = 4;
    p.results = {"hot", "cold", "alarm", "x", "y", "z", "w"};
    System s;
    s.name = "heat";
    s.types = {"Temp"};
    p.systems.push_back(s);
    return p;
}

// One system "heat" with the fact temp and the given rules; main runs it
// and then `report`.
Project OneSystem(const std::string& rules, const std::string& report,
                  const std::string& before = "") {
    // The text in `before` runs ahead of the engine, which lets a test set items or results first.
    // The variable `settled` is declared in main, so the report, and any text a test later appends
    // to main, can use it.
    Project p = Base();
    System& s = p.systems[0];
    s.facts = {Temp()};
    s.rules = rules;
    // Show prints a value with four decimals, which is why the expected texts read 0.7500. Its
    // buffer holds 100 characters, so the names passed to it have to be short.
    p.externs = {
        "#include <stdio.h>\n\nvoid Show(const char *name, double c)\n{\n\tchar t[100];\n"
        "\tsprintf(t, \"%s=%.4f\", name, c);\n\tput_box(t);\n}\n"};
    p.main = before + "\tint settled = heat.engine();\n" + report;
    return p;
}

// Shares one compiled runtime among all tests of the suite, because compiling it for each test
// would be slow. The build is made before the first test and deleted after the last, and its
// destructor then removes the scratch directory unless VORN_TEST_KEEP is set.
class Runtime : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { build = new RuntimeBuild(Base()); }
    static void TearDownTestSuite() {
        delete build;
        build = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so a runtime that did not compile
    // is reported with its log and not as a wrong output.
    void SetUp() override { ASSERT_TRUE(build->ok()) << build->log(); }

    // Builds and runs the project in a directory named after the current test. A second call in
    // the same test writes over the first one's files, so tests with several programs call
    // build->Run with names of their own. A status other than 0 fails the test but still returns
    // the output for the checks that follow.
    RunOutput Go(const Project& p, const std::string& input = "", const std::string& env = "",
                 const std::string& args = "") {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        RunOutput r = build->Run(p, name, input, env, args);
        EXPECT_EQ(r.status, 0) << r.build_log << r.err;
        return r;
    }
    static RuntimeBuild* build;
};
RuntimeBuild* Runtime::build = nullptr;

// Rule 1 reads hot, which only the later Rule 2 concludes, so a single pass in text order cannot
// raise the alarm. Many tests below use this chain.
const char* kChain =
    "Rule 1\n"
    "If hot Then\n"
    "\tConclude(alarm, FULL);\n"
    "\tput_box(\"alarm raised\");\n"
    "EndIf\n"
    "EndRule\n"
    "Rule 2\n"
    "If temp > 30 Then\n"
    "\tConclude(hot, HIGH);\n"
    "EndIf\n"
    "EndRule\n";

TEST_F(Runtime, LaterRuleFeedsEarlierOneInTheNextPassAndPartsDoNotRepeat) {
    Project p = OneSystem(kChain,
                          "\tShow(\"hot\", hot);\n\tShow(\"alarm\", alarm);\n"
                          "\tShow(\"passes\", heat.passes);\n\tShow(\"settled\", settled);\n");
    p.systems[0].has_inits = true;
    // With temp at 35 and certainty FULL, Rule 2's condition holds fully and hot gets HIGH, 0.75.
    // Rule 1 concludes FULL, but under a condition of 0.75, so alarm ends at min(1, 0.75) = 0.75.
    p.systems[0].inits = {{"temp", "35", "FULL"}};
    RunOutput r = Go(p);
    // Pass 1 concludes hot, pass 2 raises the alarm (capped by hot's HIGH),
    // pass 3 changes nothing.
    EXPECT_EQ(r.out, "alarm raised\nhot=0.7500\nalarm=0.7500\npasses=3.0000\nsettled=1.0000\n");
}

TEST_F(Runtime, ResultsOfThePreviousRunAreWithdrawn) {
    Project p = OneSystem(kChain, "\tShow(\"hot\", hot);\n", "\tDDEinfo.T = 35;\n");
    p.systems[0].has_inits = true;
    // The initial value is an expression that is evaluated again at the start of each run, so
    // changing the item between two runs is enough to change temp.
    p.systems[0].inits = {{"temp", "DDEinfo.T", "FULL"}};
    // The second run sees a cool temperature: hot no longer holds.
    p.main +=
        "\tDDEinfo.T = 20;\n\theat.engine();\n\tShow(\"hot\", hot);\n"
        "\tShow(\"alarm\", alarm);\n";
    RunOutput r = Go(p);
    // "alarm raised" comes once, from the first run; in the second, temp is 20, no condition
    // holds, and both results are back at 0.
    EXPECT_EQ(r.out, "alarm raised\nhot=0.7500\nhot=0.0000\nalarm=0.0000\n");
}

TEST_F(Runtime, OppositesAreLoweredToTheComplement) {
    struct Case {
        const char* first;
        const char* second;
        const char* expect;
    } cases[] = {
        // cold HIGH, then hot FULL: cold drops to NULL.
        {"Conclude(cold, HIGH);", "Conclude(hot, FULL);", "hot=1.0000\ncold=0.0000\n"},
        // cold FULL prevails over hot HIGH, whichever comes last.
        {"Conclude(cold, FULL);", "Conclude(hot, HIGH);", "hot=0.0000\ncold=1.0000\n"},
        // A weaker conclusion of cold cannot lift it above 1 - hot.
        {"Conclude(hot, HIGH);", "Conclude(cold, LOW);", "hot=0.7500\ncold=0.2500\n"},
    };
    // Gives each case a directory of its own, Opposites0 to Opposites2, where Go would put them
    // all under the test's name.
    int n = 0;
    for (const Case& c : cases) {
        std::string rules = std::string("Rule 1\nIf 1 Then\n\t") + c.first +
                            "\nEndIf\nEndRule\nRule 2\nIf 1 Then\n\t" + c.second +
                            "\nEndIf\nEndRule\n";
        Project p = OneSystem(rules, "\tShow(\"hot\", hot);\n\tShow(\"cold\", cold);\n");
        p.systems[0].opposites = {{"hot", "cold"}};
        RunOutput r = build->Run(p, "Opposites" + std::to_string(n++));
        EXPECT_EQ(r.out, c.expect) << c.first << " " << c.second << r.build_log << r.err;
    }
}

TEST_F(Runtime, ConditionKindsCombineCertainties) {
    // hot HIGH (0.75) and cold LOW (0.25), set before the run.
    std::string rules =
        "Rule 1\n"
        "If hot, cold Then Conclude(x, FULL); EndIf\n"
        "IfOr hot, cold Then Conclude(y, FULL); EndIfOr\n"
        "IfXor hot, cold Then Conclude(z, FULL); EndIfXor\n"
        "IfAny hot, cold Then Conclude(w, FULL); EndIfAny\n"
        "EndRule\n";
    // Certainties that main concludes before the run are kept when the engine starts; only what an
    // earlier run concluded is withdrawn.
    Project p = OneSystem(rules,
                          "\tShow(\"and\", x);\n\tShow(\"or\", y);\n\tShow(\"xor\", z);\n"
                          "\tShow(\"any\", w);\n",
                          "\thot.conclude(HIGH);\n\tcold.conclude(LOW);\n");
    RunOutput r = Go(p);
    // With 0.75 and 0.25, "and" is the smaller and "or" the larger. "Any" adds up the evidence:
    // 0.75 + 0.25 - 0.75 * 0.25 = 0.8125. "Xor" gives 0.75 here, but falls to NULL when both
    // conditions are certain, as the next test shows.
    EXPECT_EQ(r.out, "and=0.2500\nor=0.7500\nxor=0.7500\nany=0.8125\n");
}

TEST_F(Runtime, ElseAndOtherwiseRunWhenTheConditionIsNull) {
    std::string rules =
        "Rule 1\n"
        "If temp > 50 Then put_box(\"then\"); Else put_box(\"else\"); Conclude(x, HIGH); EndIf\n"
        "IfAny hot, cold Then put_box(\"any\"); Otherwise put_box(\"otherwise\"); EndIfAny\n"
        "IfXor 1, 1 Then put_box(\"xor\"); Else put_box(\"not xor\"); EndIfXor\n"
        "If hot Then If 1 Then put_box(\"inner\"); EndIf Else put_box(\"outer else\"); EndIf\n"
        // Mixed forms the rule checker lets through mean the same.
        "IfOr hot, cold Then put_box(\"or\"); Otherwise put_box(\"or otherwise\"); EndIfAny\n"
        "IfAny 1 Then put_box(\"any\"); EndIf\n"
        "EndRule\n";
    // At 20 degrees temp > 50 is NULL, and nothing concludes hot or cold, so the parts that depend
    // on them take their Else or Otherwise branch.
    Project p = OneSystem(rules, "\tShow(\"x\", x);\n", "\tDDEinfo.T = 20;\n");
    p.systems[0].has_inits = true;
    p.systems[0].inits = {{"temp", "DDEinfo.T", "FULL"}};
    RunOutput r = Go(p);
    // The lines follow the order of the blocks in the rule. "outer else" shows that an Else after
    // the inner EndIf belongs to the outer If. An Else part runs with full certainty when its
    // condition is NULL, so x receives the whole HIGH, 0.75.
    EXPECT_EQ(r.out, "else\notherwise\nnot xor\nouter else\nor otherwise\nany\nx=0.7500\n");
}

TEST_F(Runtime, NestedPartsConcludeNoMoreThanTheirWeakestCondition) {
    std::string rules =
        "Rule 1\n"
        "If hot Then\n"
        "\tIf cold Then Conclude(x, FULL); EndIf\n"
        "\tConclude(y, FULL);\n"
        "EndIf\n"
        "EndRule\n";
    Project p = OneSystem(rules, "\tShow(\"x\", x);\n\tShow(\"y\", y);\n",
                          "\thot.conclude(HIGH);\n\tcold.conclude(VERYLOW);\n");
    RunOutput r = Go(p);
    // x lies under both conditions and gets min(1, 0.75, 0.125) = 0.125. y comes after the inner
    // EndIf, so only hot limits it.
    EXPECT_EQ(r.out, "x=0.1250\ny=0.7500\n");
}

TEST_F(Runtime, RulesThatNeverSettleStopAtTheBound) {
    std::string rules =
        "Rule 1\n"
        "If hot >= NORMAL Then Conclude(cold, FULL); Else Conclude(hot, FULL); EndIf\n"
        "EndRule\n";
    Project p = OneSystem(rules, "\tShow(\"settled\", settled);\n");
    // The rule undoes its own answer. While hot is NULL the Else part concludes it; then the
    // condition holds, the Else part's support is withdrawn and hot falls back, so no state is
    // stable.
    p.systems[0].opposites = {{"hot", "cold"}};
    // Go also expects exit status 0 here: a run stopped at the bound prints its message and
    // returns 0 from engine(), and the program itself ends normally.
    RunOutput r = Go(p);
    EXPECT_EQ(r.out,
              "INF_1: the rules did not settle: a cycle through Rule 1; the run stops here\n"
              "settled=0.0000\n");
    // y supports x, x retracts y: the message names the two rules, not the third.
    p.systems[0].rules =
        "Rule 1\nIf x Then Retract(y); EndIf\nEndRule\n"
        "Rule 2\nIf 1 Then Conclude(y, FULL); EndIf\nEndRule\n"
        "Rule 3\nIf y Then Conclude(x, FULL); EndIf\nEndRule\n";
    r = build->Run(p, "TwoRuleCycle");
    EXPECT_EQ(r.out,
              "INF_1: the rules did not settle: a cycle through Rule 1, Rule 3; the run stops "
              "here\nsettled=0.0000\n")
        << r.build_log << r.err;
}

TEST_F(Runtime, ForAllVisitsEveryFactOfTheSystem) {
    Project p = Base();
    System& s = p.systems[0];
    Fact a = Temp(), b = Temp(), c = Temp();
    a.name = "t1";
    b.name = "t2";
    c.name = "t3";
    s.facts = {a, b, c};
    s.has_vars = true;
    s.vars = {{"highs", "int", "0"}};
    s.has_inits = true;
    // t2 has an empty value and a blank certainty, which must count as no assignment. t1 at 35 and
    // t3 at 31 both lie between high, 30, and highest, 40, so these two are counted and shown.
    s.inits = {{"t1", "35", "FULL"}, {"t2", "", "  "}, {"t3", "31", "HIGH"}};
    s.rules =
        "Rule 1\n"
        "ForAll\n"
        "\tIf PF->IsHigh() + PF->IsHighest() > 0 Then highs++; put_box(PF->label); EndIf\n"
        "EndForAll\n"
        "EndRule\n"
        "Rule 2\n"
        "If highs >= 2 Then put_box(\"two high\"); EndIf\n"
        "EndRule\n";
    p.main = "\theat.engine();\n";
    RunOutput r = Go(p);
    // Rule 2 needs both increments of highs. Each label appears once although the rules are passed
    // over again, because a part whose input is unchanged does not repeat.
    EXPECT_EQ(r.out, "t1\nt3\ntwo high\n");
}

// The header's text after the rules follows the first pass; rule 1 fires in
// the second.
TEST_F(Runtime, HeaderWrapsTheRulesAndRunsItsTextOnce) {
    Project p = OneSystem(kChain, "\tShow(\"alarm\", alarm);\n");
    p.systems[0].has_inits = true;
    p.systems[0].inits = {{"temp", "35", "FULL"}};
    p.systems[0].has_header = true;
    // VsRules marks the place where the rules go, so the if opened before it and closed after it
    // encloses them all.
    p.systems[0].header =
        "\tput_box(\"before rules\");\n\tif (temp > 0) {\nVsRules\n\t}\n\tput_box(\"after "
        "rules\");\n";
    RunOutput r = Go(p);
    EXPECT_EQ(r.out, "before rules\nafter rules\nalarm raised\nalarm=0.7500\n");
    // What the text after the rules changes is seen by the rules that read it.
    p.systems[0].inits = {{"temp", "20", "FULL"}};
    // temp starts at 20 and no rule fires in the first pass. The assignment after the rules raises
    // it to 35, which has to wake Rule 2 and, through hot, Rule 1.
    p.systems[0].header = "VsRules\n\ttemp.assign(35, FULL);\n";
    r = build->Run(p, "HeaderAfterRules");
    EXPECT_EQ(r.out, "alarm raised\nalarm=0.7500\n") << r.build_log << r.err;
}

TEST_F(Runtime, FactsKeepInsideTheirLimitsAndRememberTheirHistory) {
    // Five assignments go into a history of four. The -5 is held at the lower limit and is the 0
    // shown for History(3); the oldest entry has dropped out, and History(4), beyond the length,
    // gives 0.
    std::string body =
        "\ttemp.assign(150, HIGH);\n\ttemp.assign(-5, LOW);\n\ttemp.assign(12, NORMAL);\n"
        "\ttemp.assign(13, NORMAL);\n\ttemp.assign(14, NORMAL);\n"
        "\tShow(\"value\", temp);\n\tShow(\"ticks\", temp.Ticks());\n"
        "\tfor (int k = 0; k < 5; k++) Show(\"history\", temp.History(k));\n"
        "\ttemp.assign(25, FULL);\n\tdeduce(&temp);\n"
        "\tShow(\"level\", temp.level);\n\tShow(\"normal\", temp.IsNormal());\n"
        "\tShow(\"high\", temp.IsHigh());\n\ttemp.assign(25, LOW);\n\tShow(\"high\", "
        "temp.IsHigh());\n";
    Project p = OneSystem("Rule 1\nIf 1 Then\n" + body + "EndIf\nEndRule\n", "");
    RunOutput r = Go(p);
    // At 25 with certainty FULL the fact is 0.5 normal and 0.5 high. Assigning the same value with
    // LOW caps the membership at min(0.5, 0.25) = 0.25, the last line expected.
    EXPECT_EQ(r.out,
              "value=14.0000\nticks=4.0000\nhistory=14.0000\nhistory=13.0000\nhistory=12.0000\n"
              "history=0.0000\nhistory=0.0000\nlevel=2.0000\nnormal=0.5000\nhigh=0.5000\n"
              "high=0.2500\n");
}

TEST_F(Runtime, ItemValuesComeFromStandardInputInGroups) {
    std::string rules =
        "Rule 1\n"
        "If DDEinfo.T > 30 Then Conclude(hot, FULL); EndIf\n"
        "EndRule\n";
    Project p = OneSystem(rules,
                          "\tShow(\"hot\", hot);\n\tShow(\"N\", DDEinfo.N);\n"
                          "\tchar t[4] = {DDEinfo.Nom, 0};\n\tput_box(t);\n");
    // A blank line ends a group, and main runs once for each group. Items keep their values
    // between groups: the second sets T and N only, so Nom is still x. Of a longer text, a char
    // item takes the first character.
    RunOutput r = Go(p, "T=35\nNom=xyz\nN=7\n\nT=10\n2=4\nbogus=1\n");
    EXPECT_EQ(r.out, "hot=1.0000\nN=7.0000\nx\nhot=0.0000\nN=4.0000\nx\n");
    EXPECT_NE(r.err.find("not an item: bogus=1"), std::string::npos) << r.err;
}

// Each line is read whole and checked against its item before it is
// applied; a line that does not fit is reported with its number and ignored.
TEST_F(Runtime, ItemLinesAreReadWholeAndChecked) {
    Project p =
        OneSystem("Rule 1\nEndRule\n", "\tShow(\"T\", DDEinfo.T);\n\tShow(\"N\", DDEinfo.N);\n");
    // The long third line would break apart in a reader with a fixed buffer, and its tail could
    // then set N to 9. 2147483648 is one more than an int holds, and 4294967296 would wrap to item
    // 0 in 32 bits. The length 6 is needed because the zero byte would otherwise end the string
    // literal.
    const std::string input = "T=35\n \t N=7\n" + ("T=70" + std::string(5000, ' ') + "N=9\n") +
                              "N=abc\nN=12abc\nN=2147483648\n4294967296=55\nT=1e999\n" +
                              std::string("N=5\0x\n", 6) + "N=1.5\n\t\n2=-4\nT = 2.5 \n";
    RunOutput r = Go(p, input);
    EXPECT_EQ(r.out, "T=35.0000\nN=7.0000\nT=2.5000\nN=-4.0000\n");
    for (const char* line :
         {"line 3: T: not a number: T=70    ", "line 4: N: not a whole number: N=abc\n",
          "line 5: N: not a whole number: N=12abc\n",
          "line 6: N: out of the item's range: N=2147483648\n",
          "line 7: not an item: 4294967296=55\n", "line 8: T: out of the item's range: T=1e999\n",
          "line 9: holds a zero byte: N=5?x\n", "line 10: N: not a whole number: N=1.5\n"})
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
    // A line of white space separates groups and must not be reported as an error.
    EXPECT_EQ(r.err.find("line 11"), std::string::npos) << r.err;
}

TEST_F(Runtime, TraceExplainsWhyEachResultHolds) {
    Project p = OneSystem(kChain, "");
    p.systems[0].has_inits = true;
    p.systems[0].inits = {{"temp", "35", "FULL"}};
    p.systems[0].opposites = {{"hot", "cold"}};
    // cold has to be FULL before the run so that there is something to lower: once hot is HIGH,
    // its opposite may be at most 1 - 0.75 = 0.25, and the trace must name that reason.
    p.main = "\tcold.conclude(FULL);\n" + p.main;
    // The environment variable and the command line argument must give the same trace.
    for (const char* how : {"env", "arg"}) {
        RunOutput r =
            how == std::string("env") ? Go(p, "", "VORN_TRACE=1") : Go(p, "", "", "--trace");
        // The two parts are the Then parts of Rule 2 and Rule 1; the third pass only confirms that
        // nothing changes.
        EXPECT_NE(r.err.find("INF_1, run 1: settled after 3 passes, 2 rule parts run"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("pass 1, Rule 2 fired: Then part of If, certainty FULL (1.000)"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("result hot: NULL (0.000) -> HIGH (0.750)"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("result cold: FULL (1.000) -> LOW (0.250), as the opposite of hot"),
                  std::string::npos)
            << r.err;
        // The chain: the part's conditions, the result they read with its
        // own support (explained once), down to the fact.
        EXPECT_NE(r.err.find("  alarm is HIGH (0.750): concluded by Rule 1, pass 2, in the Then "
                             "part of If that held HIGH (0.750)\n"
                             "    conditions: HIGH (0.750)\n"
                             "    hot is HIGH (0.750): shown above\n"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("  hot is HIGH (0.750): concluded by Rule 2, pass 1, in the Then part "
                             "of If that held FULL (1.000)\n"
                             "    conditions: FULL (1.000)\n"
                             "    fact temp = 35 FULL (1.000)\n"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(
            r.err.find("cold is LOW (0.250): lowered by Rule 2, pass 1 as the opposite of hot"),
            std::string::npos)
            << r.err;
    }
    // Without the switch, standard error stays quiet.
    EXPECT_EQ(Go(p).err, "");
}

// What each row of the engine's order questions now answers: the same rules
// in either order give the same results.
std::string Reversed(const std::vector<std::string>& rules) {
    std::string text;
    // Testing before decrementing lets the unsigned index stop at zero: for two rules the body
    // sees 1 and then 0, and for an empty list it does not run.
    for (size_t i = rules.size(); i-- > 0;) text += rules[i];
    return text;
}

std::string Joined(const std::vector<std::string>& rules) {
    std::string text;
    for (const std::string& r : rules) text += r;
    return text;
}

TEST_F(Runtime, AnswersDoNotDependOnTheOrderOfTheRules) {
    struct Case {
        const char* name;
        std::vector<std::string> rules;
        // An opposite's limit comes from what was concluded for the other result, not from its
        // lowered value. With both at HIGH each becomes 1 - 0.75 = 0.25, whichever rule comes
        // first.
        std::vector<std::pair<std::string, std::string>> opposites;
        const char* report;
        const char* expect;
    } cases[] = {
        // A nested block whose condition a later rule concludes.
        {"Nested",
         {"Rule 1\nIf x Then\n\tIf y Then Conclude(z, FULL); EndIf\nEndIf\nEndRule\n",
          "Rule 2\nIf 1 Then Conclude(x, FULL); EndIf\nEndRule\n",
          "Rule 3\nIf x Then Conclude(y, HIGH); EndIf\nEndRule\n"},
         {},
         "\tShow(\"z\", z);\n",
         "z=0.7500\n"},
        // Opposites both HIGH: the stronger prevails; equal ones cap each other.
        {"Opposites",
         {"Rule 1\nIf 1 Then Conclude(hot, HIGH); EndIf\nEndRule\n",
          "Rule 2\nIf 1 Then Conclude(cold, HIGH); EndIf\nEndRule\n",
          "Rule 3\nIf hot Then Conclude(alarm, FULL); EndIf\nEndRule\n"},
         {{"hot", "cold"}},
         "\tShow(\"hot\", hot);\n\tShow(\"cold\", cold);\n\tShow(\"alarm\", alarm);\n",
         "hot=0.2500\ncold=0.2500\nalarm=0.2500\n"},
        // The stronger of two opposites keeps its certainty.
        {"Stronger",
         {"Rule 1\nIf 1 Then Conclude(cold, FULL); EndIf\nEndRule\n",
          "Rule 2\nIf 1 Then Conclude(hot, HIGH); EndIf\nEndRule\n"},
         {{"hot", "cold"}},
         "\tShow(\"hot\", hot);\n\tShow(\"cold\", cold);\n",
         "hot=0.0000\ncold=1.0000\n"},
        // A retraction withdraws what was concluded from the result.
        {"Retract",
         {"Rule 1\nIf 1 Then Conclude(x, FULL); EndIf\nEndRule\n",
          "Rule 2\nIf x Then Conclude(z, FULL); EndIf\nEndRule\n",
          "Rule 3\nIf temp > 30 Then Retract(x); EndIf\nEndRule\n"},
         {},
         "\tShow(\"x\", x);\n\tShow(\"z\", z);\n",
         "x=0.0000\nz=0.0000\n"},
        // An Else part's conclusion goes when its condition comes to hold.
        {"Else",
         {"Rule 1\nIf y Then Conclude(x, LOW); Else Conclude(w, FULL); EndIf\nEndRule\n",
          "Rule 2\nIf 1 Then Conclude(y, FULL); EndIf\nEndRule\n"},
         {},
         "\tShow(\"x\", x);\n\tShow(\"w\", w);\n",
         "x=0.2500\nw=0.0000\n"},
    };
    for (const Case& c : cases)
        for (bool reverse : {false, true}) {
            // Reversing changes only the place of the rules in the text; their numbers stay with
            // them.
            std::string rules = reverse ? Reversed(c.rules) : Joined(c.rules);
            Project p = OneSystem(rules, std::string(c.report) + "\tShow(\"settled\", settled);\n");
            p.systems[0].opposites = c.opposites;
            p.systems[0].has_inits = true;
            // Only the Retract case reads temp, and needs it above 30; the other cases are not
            // affected by it.
            p.systems[0].inits = {{"temp", "35", "FULL"}};
            RunOutput r = build->Run(p, std::string(c.name) + (reverse ? "Reverse" : "Text"));
            // One expected text serves both orders, which is the point of the test. The added
            // settled line rules out a matching state that was merely reached when the engine gave
            // up.
            EXPECT_EQ(r.out, std::string(c.expect) + "settled=1.0000\n")
                << c.name << (reverse ? " reversed" : "") << r.build_log << r.err;
        }
}

// A chain of rules written against the order of its conclusions settles,
// each rule running only as often as its input changes.
TEST_F(Runtime, LongChainsInReverseOrderSettle) {
    for (int n : {60, 200}) {
        Project p = Base();
        p.results.clear();
        std::vector<std::string> rules;
        for (int i = 0; i < n; ++i) {
            p.results.push_back("c" + std::to_string(i));
            // The first link has the constant condition 1 and starts the chain; each later one
            // waits for the result before it.
            std::string cond = i == 0 ? "1" : "c" + std::to_string(i - 1);
            rules.push_back("Rule " + std::to_string(i + 1) + "\nIf " + cond + " Then Conclude(c" +
                            std::to_string(i) + ", FULL); EndIf\nEndRule\n");
        }
        // Rule 1 now stands last, so the conclusions run from the bottom of the text to the top,
        // against the order in which the rules are read.
        p.systems[0].rules = Reversed(rules);
        p.main = "\tint settled = heat.engine();\n\tint all = 1;\n";
        for (int i = 0; i < n; ++i)
            p.main += "\tall = all && c" + std::to_string(i) + " == FULL;\n";
        p.main +=
            "\tchar t[80];\n\tsprintf(t, \"settled=%d all=%d fired=%d\", settled, all, "
            "heat.fired);\n\tput_box(t);\n";
        RunOutput r = build->Run(p, "Chain" + std::to_string(n));
        // The count of fired parts must equal the number of rules: 200 links take 200 firings, so
        // no rule runs again for a change it does not read.
        EXPECT_EQ(r.out, "settled=1 all=1 fired=" + std::to_string(n) + "\n")
            << r.build_log << r.err;
    }
}

// Each visit of a block in a loop is a part of its own; a settled run does
// not repeat them, and the next run starts afresh.
TEST_F(Runtime, APartInALoopRunsForEachIteration) {
    // When Rule 2 concludes x, the If inside the loop must fire for i = 0, 1 and 2. If the three
    // visits were taken for one part, count would stop at 1.
    Project p = OneSystem(
        "Rule 1\nIf 1 Then for (int i = 0; i < 3; i++) {\n\tIf x Then count++; Conclude(y, x); "
        "EndIf\n}\n"
        "EndIf\nEndRule\n"
        "Rule 2\nIf 1 Then Conclude(x, HIGH); EndIf\nEndRule\n"
        "Rule 3\nIf y Then\n\tchar t[40];\n\tsprintf(t, \"count %d\", count);\n\tput_box(t);\n"
        "EndIf\nEndRule\n",
        "\theat.engine();\n\tShow(\"y\", y);\n");
    p.systems[0].has_vars = true;
    p.systems[0].vars = {{"count", "int", "0"}};
    RunOutput r = Go(p);
    // The program runs the engine twice, once from OneSystem's main and once from the report. The
    // second "count 3" shows that count starts from 0 again and that the parts may fire anew.
    EXPECT_EQ(r.out, "count 3\ncount 3\ny=0.7500\n");
}

// Rule bases made at random, strata of results so that they have one answer,
// run in several orders of their rules within one program (a system per
// order): every result, local variable and fact comes out the same. The fact
// flow is assigned by one rule from x and read by the strata above it.
TEST_F(Runtime, RandomRuleBasesGiveTheSameStateInEveryOrder) {
    const std::vector<std::string> strata = {"x", "y", "z", "w", "alarm"};
    const char* words[] = {"FULL", "VERYHIGH", "HIGH", "NORMAL", "LOW", "VERYLOW"};
    const int kRules = 8, kOrders = 8;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        // Taking the remainder gives the same rules from a seed with every standard library,
        // whereas the results of the standard distributions may differ between them.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // A condition from below the target's stratum: a result, a fact or a constant.
        auto cond = [&](int level) -> std::string {
            // A result is chosen only when k is below level, so a rule reads only strata under its
            // target and no cycle can arise. At level 0 flow is left out as well, because flow is
            // computed from x and reading it there would close a loop.
            int k = pick(level + 3);
            if (k < level) return strata[pick(level)];
            if (k == level) return "temp.IsHigh()";
            if (k == level + 1 && level > 0) return pick(2) ? "flow.IsHigh()" : "flow > 50";
            return "temp > 30";
        };
        std::vector<std::string> rules;
        for (int i = 0; i < kRules; ++i) {
            int level = pick(6);  // 5: hot or cold, the opposite pair above every stratum
            std::string t = level == 5 ? (pick(2) ? "hot" : "cold") : strata[level];
            std::string w = words[pick(6)], a = cond(level), b = cond(level);
            // Each rule writes a variable of its own. If two rules wrote the same one, its final
            // value would depend on their order.
            std::string v = "v" + std::to_string(i);
            std::string body;
            switch (pick(6)) {
                case 0:
                    body = "If " + a + " Then Conclude(" + t + ", " + w + "); EndIf";
                    break;
                case 1:
                    body = "IfOr " + a + ", " + b + " Then Conclude(" + t + ", " + w + "); EndIfOr";
                    break;
                case 2:
                    body = "If " + a + " Then If " + b + " Then Conclude(" + t + ", " + w + "); " +
                           v + " = " + b + "; EndIf EndIf";
                    break;
                case 3:
                    body = "If " + a + " Then Conclude(" + t + ", " + w + "); " + v + " = " + a +
                           "; Else Conclude(" + t + ", LOW); " + v + " = -1; EndIf";
                    break;
                case 4:
                    body = "IfAny " + a + ", " + b + " Then Retract(" + t + "); EndIfAny";
                    break;
                // The loop visits one If with thresholds 0, 0.3 and 0.6. A condition of 0.5 passes
                // the first two, which conclude the chosen word and that word less 0.1.
                default:
                    body = "If 1 Then for (int i = 0; i < 3; i++) { If (" + a +
                           ") >= i * 0.3 Then Conclude(" + t + ", " + w +
                           " - i * 0.1); EndIf } EndIf";
                    break;
            }
            rules.push_back("Rule " + std::to_string(i + 1) + "\n" + body + "\nEndRule\n");
        }
        // The only rule that assigns flow. As x goes from 0 to 1 the value goes from 20 to 80,
        // inside the fact's limits, and passes 50 once x is above 0.5.
        rules.push_back(
            "Rule 9\nIf 1 Then flow.assign(20 + 60 * x.certainty(), temp.IsHigh()); "
            "EndIf\nEndRule\n");
        Project p = Base();
        p.systems.clear();
        std::string show;
        for (const char* r : {"x", "y", "z", "w", "alarm", "hot", "cold"})
            show += "\tShow(\"" + std::string(r) + "\", " + r + ");\n";
        // The systems share the results, so these are retracted after each report; otherwise one
        // order would start with what the previous one left.
        std::string reset;
        for (const char* r : {"x", "y", "z", "w", "alarm", "hot", "cold"})
            reset += "\t" + std::string(r) + ".retract();\n";
        std::vector<int> order(rules.size());
        for (size_t i = 0; i < rules.size(); ++i) order[i] = static_cast<int>(i);
        for (int k = 0; k < kOrders; ++k) {
            System s = OneSystem("", "").systems[0];
            s.name = "order" + std::to_string(k);
            Fact flow = Temp();
            flow.name = "flow";
            flow.description = "Flow";
            flow.ident = 2;
            s.facts.push_back(flow);
            s.opposites = {{"hot", "cold"}};
            s.has_inits = true;
            s.inits = {{"temp", "35", "HIGH"}};
            s.has_vars = true;
            for (int i = 0; i < kRules; ++i)
                s.vars.push_back({"v" + std::to_string(i), "double", "0"});
            // Order 0 is the text as made, order 1 its reverse, and each later one a shuffle of
            // the order before it.
            if (k == 1) std::reverse(order.begin(), order.end());
            if (k > 1) std::shuffle(order.begin(), order.end(), rng);
            for (int i : order) s.rules += rules[i];
            // The local variables and the fact as the run leaves them.
            s.has_header = true;
            // The rules' local variables end with the run, so main cannot read them. These two
            // objects are declared ahead of the rules, and their destructors copy the final values
            // into `kept` when the run's scope ends. The eight names are written out, so a change
            // of kRules needs a change here and in KeepLocals.
            s.header =
                "\tKeepLocals keep(&v0, &v1, &v2, &v3, &v4, &v5, &v6, &v7);\n"
                "\tKeepFact<DATAFACT> keep_flow(&flow);\nVsRules\n";
            p.systems.push_back(s);
            p.main += "\tShow(\"settled\", " + s.name + ".engine());\n" + show + reset;
            for (int i = 0; i < kRules; ++i)
                p.main +=
                    "\tShow(\"v" + std::to_string(i) + "\", kept[" + std::to_string(i) + "]);\n";
            p.main += "\tShow(\"flow\", kept[8]);\n\tShow(\"flow certainty\", kept[9]);\n";
        }
        p.externs = OneSystem("", "").externs;
        // Slots 0 to 7 of `kept` hold the local variables, slot 8 the value of flow and slot 9 its
        // certainty. The text is added to the entry that already defines Show.
        p.externs[0] +=
            "double kept[10];\nstruct KeepLocals {\n\tdouble *v[8];\n"
            "\tKeepLocals(double *a, double *b, double *c, double *d, double *e, double *f, "
            "double *g, double *h) : v{a, b, c, d, e, f, g, h} {}\n"
            "\t~KeepLocals() { for (int i = 0; i < 8; i++) kept[i] = *v[i]; }\n};\n"
            "template <class F> struct KeepFact {\n\tF *f;\n\tKeepFact(F *g) : f(g) {}\n"
            "\t~KeepFact() { kept[8] = f->fact_value.value; kept[9] = f->fact_value.certainty; "
            "}\n};\n";
        RunOutput r = build->Run(p, "Orders" + std::to_string(seed));
        ASSERT_EQ(r.status, 0) << r.build_log << r.err;
        size_t lines = std::count(r.out.begin(), r.out.end(), '\n');
        // Each order prints the settled line and seven results, eight variables and two lines for
        // flow: 18 lines, 144 for eight orders. The check is fatal because the slicing below
        // assumes that every report is there.
        ASSERT_EQ(lines, static_cast<size_t>(kOrders * (8 + kRules + 2))) << r.out;
        // Equal reports have equal lengths, so the output divides evenly. If one differs in
        // length, the slices after it shift, and the failure may name a later order than the one
        // that went astray.
        size_t per = r.out.size() / kOrders;
        std::string first = r.out.substr(0, per);
        // Checking the first report is enough, since the loop compares every other one with it,
        // settled line included.
        EXPECT_NE(first.find("settled=1.0000"), std::string::npos) << first;
        for (int k = 1; k < kOrders; ++k)
            EXPECT_EQ(r.out.substr(k * per, per), first)
                << "seed " << seed << ", order " << k << "\n"
                << Joined(rules);
    }
}

}  // namespace
