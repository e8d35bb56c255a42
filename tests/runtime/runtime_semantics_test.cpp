// The VORN runtime's semantics, on small rule bases compiled against it.
#include <gtest/gtest.h>

#include <memory>

#include "runtime_harness.h"

using namespace vorn_test;

namespace {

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
    Project p = Base();
    System& s = p.systems[0];
    s.facts = {Temp()};
    s.rules = rules;
    p.externs = {
        "#include <stdio.h>\n\nvoid Show(const char *name, double c)\n{\n\tchar t[100];\n"
        "\tsprintf(t, \"%s=%.4f\", name, c);\n\tput_box(t);\n}\n"};
    p.main = before + "\tint settled = heat.engine();\n" + report;
    return p;
}

class Runtime : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { build = new RuntimeBuild(Base()); }
    static void TearDownTestSuite() {
        delete build;
        build = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(build->ok()) << build->log(); }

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
    p.systems[0].inits = {{"temp", "35", "FULL"}};
    RunOutput r = Go(p);
    // Pass 1 concludes hot, pass 2 raises the alarm (capped by hot's HIGH),
    // pass 3 changes nothing.
    EXPECT_EQ(r.out, "alarm raised\nhot=0.7500\nalarm=0.7500\npasses=3.0000\nsettled=1.0000\n");
}

TEST_F(Runtime, ResultsOfThePreviousRunAreWithdrawn) {
    Project p = OneSystem(kChain, "\tShow(\"hot\", hot);\n", "\tDDEinfo.T = 35;\n");
    p.systems[0].has_inits = true;
    p.systems[0].inits = {{"temp", "DDEinfo.T", "FULL"}};
    // The second run sees a cool temperature: hot no longer holds.
    p.main +=
        "\tDDEinfo.T = 20;\n\theat.engine();\n\tShow(\"hot\", hot);\n"
        "\tShow(\"alarm\", alarm);\n";
    RunOutput r = Go(p);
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
        // hot HIGH caps cold at LOW.
        {"Conclude(cold, FULL);", "Conclude(hot, HIGH);", "hot=0.7500\ncold=0.2500\n"},
        // A weaker conclusion of cold cannot lift it above 1 - hot... but it
        // lowers hot in turn.
        {"Conclude(hot, HIGH);", "Conclude(cold, LOW);", "hot=0.7500\ncold=0.2500\n"},
    };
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
    Project p = OneSystem(rules,
                          "\tShow(\"and\", x);\n\tShow(\"or\", y);\n\tShow(\"xor\", z);\n"
                          "\tShow(\"any\", w);\n",
                          "\thot.conclude(HIGH);\n\tcold.conclude(LOW);\n");
    RunOutput r = Go(p);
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
    Project p = OneSystem(rules, "\tShow(\"x\", x);\n", "\tDDEinfo.T = 20;\n");
    p.systems[0].has_inits = true;
    p.systems[0].inits = {{"temp", "DDEinfo.T", "FULL"}};
    RunOutput r = Go(p);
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
    EXPECT_EQ(r.out, "x=0.1250\ny=0.7500\n");
}

TEST_F(Runtime, RulesThatNeverSettleStopAtTheBound) {
    std::string rules =
        "Rule 1\n"
        "If hot >= NORMAL Then Conclude(cold, FULL); Else Conclude(hot, FULL); EndIf\n"
        "EndRule\n";
    Project p =
        OneSystem(rules, "\tShow(\"settled\", settled);\n\tShow(\"passes\", heat.passes);\n");
    p.systems[0].opposites = {{"hot", "cold"}};
    RunOutput r = Go(p);
    EXPECT_EQ(r.out,
              "INF_1: the rules did not settle in 50 passes; the run stops here\n"
              "settled=0.0000\npasses=50.0000\n");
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
    EXPECT_EQ(r.out, "t1\nt3\ntwo high\n");
}

// The header's text after the rules follows the first pass; rule 1 fires in
// the second.
TEST_F(Runtime, HeaderWrapsTheRulesAndRunsItsTextOnce) {
    Project p = OneSystem(kChain, "\tShow(\"alarm\", alarm);\n");
    p.systems[0].has_inits = true;
    p.systems[0].inits = {{"temp", "35", "FULL"}};
    p.systems[0].has_header = true;
    p.systems[0].header =
        "\tput_box(\"before rules\");\n\tif (temp > 0) {\nVsRules\n\t}\n\tput_box(\"after "
        "rules\");\n";
    RunOutput r = Go(p);
    EXPECT_EQ(r.out, "before rules\nafter rules\nalarm raised\nalarm=0.7500\n");
}

TEST_F(Runtime, FactsKeepInsideTheirLimitsAndRememberTheirHistory) {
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
    RunOutput r = Go(p, "T=35\nNom=xyz\nN=7\n\nT=10\n2=4\nbogus=1\n");
    EXPECT_EQ(r.out, "hot=1.0000\nN=7.0000\nx\nhot=0.0000\nN=4.0000\nx\n");
    EXPECT_NE(r.err.find("not an item: bogus=1"), std::string::npos) << r.err;
}

// Each line is read whole and checked against its item before it is
// applied; a line that does not fit is reported with its number and ignored.
TEST_F(Runtime, ItemLinesAreReadWholeAndChecked) {
    Project p =
        OneSystem("Rule 1\nEndRule\n", "\tShow(\"T\", DDEinfo.T);\n\tShow(\"N\", DDEinfo.N);\n");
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
    EXPECT_EQ(r.err.find("line 11"), std::string::npos) << r.err;
}

TEST_F(Runtime, TraceExplainsWhyEachResultHolds) {
    Project p = OneSystem(kChain, "");
    p.systems[0].has_inits = true;
    p.systems[0].inits = {{"temp", "35", "FULL"}};
    p.systems[0].opposites = {{"hot", "cold"}};
    p.main = "\tcold.conclude(FULL);\n" + p.main;
    for (const char* how : {"env", "arg"}) {
        RunOutput r =
            how == std::string("env") ? Go(p, "", "VORN_TRACE=1") : Go(p, "", "", "--trace");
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
        EXPECT_NE(r.err.find("alarm is HIGH (0.750): concluded by Rule 1, pass 2, in the Then "
                             "part of If that held HIGH (0.750)"),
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

}  // namespace
