// The names offered while writing rules: which ones a rules file sees in the
// plant project, completion by prefix, and a fact's help.
#include <gtest/gtest.h>

#include "codegen/rulenames.h"
#include "gen_project.h"

namespace {

std::vector<std::string> Names(const std::vector<vs::RuleName>& all, std::string_view prefix) {
    std::vector<std::string> out;
    for (const vs::RuleName* n : vs::Completions(all, prefix)) out.push_back(n->name);
    return out;
}

TEST(RuleNames, ARulesFileSeesItsSystemsFactsAndLocalsAndTheProjectsNames) {
    ScratchDir d;
    const vs::ProjectFiles p = WritePlant(d);
    const auto boiler = vs::RuleNamesOf(p, d.Path("boiler.rul"));
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(boiler, "te"), V{"Temp"});
    EXPECT_EQ(Names(boiler, "P"), V{"Press"});
    EXPECT_EQ(Names(boiler, "c"), V{"count"});
    EXPECT_EQ(Names(boiler, "a"), V{"Alarm"});
    EXPECT_EQ(Names(boiler, "DDEinfo."), (V{"DDEinfo.Count", "DDEinfo.Nom", "DDEinfo.T"}));
    EXPECT_EQ(Names(boiler, "end"),
              (V{"EndForAll", "EndIf", "EndIfAny", "EndIfOr", "EndIfXor", "EndRule"}));
    EXPECT_EQ(Names(boiler, "n"), (V{"NORMAL", "NOTVERYHIGH", "NOTVERYLOW", "NULL"}));
    EXPECT_EQ(Names(boiler, "zz"), V{});

    // Another system's rules do not see the boiler's facts; a file of no
    // system sees every system's.
    EXPECT_EQ(Names(vs::RuleNamesOf(p, d.Path("pump.rul")), "te"), V{});
    EXPECT_EQ(Names(vs::RuleNamesOf(p, "untitled.rul"), "te"), V{"Temp"});
    EXPECT_EQ(Names(vs::RuleNamesOf(p, d.Path("BOILER.RUL")), "te"), V{"Temp"});

    // Unreadable files give nothing and no failure.
    vs::ProjectFiles gone = p;
    gone.ResAux = d.Path("none.aux");
    gone.DDEName = d.Path("none.dde");
    gone.Engines.push_back(d.Path("none.lse"));
    EXPECT_EQ(Names(vs::RuleNamesOf(gone, d.Path("boiler.rul")), "a"), V{});
    EXPECT_EQ(Names(vs::RuleNamesOf(gone, d.Path("boiler.rul")), "te"), V{"Temp"});
}

TEST(RuleNames, AFactsHelpGivesItsDescriptionUnitsAndReferenceValues) {
    ScratchDir d;
    const auto names = vs::RuleNamesOf(WritePlant(d), d.Path("boiler.rul"));
    const vs::RuleName* temp = vs::FindFact(names, "temp");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->help,
              "Temp: Water temperature (C); lowest 10, low 40, normal 80, high 95, highest 110");
    EXPECT_EQ(vs::FindFact(names, "Alarm"), nullptr);  // a result, not a fact
}

TEST(RuleNames, TheNameAroundTheCaret) {
    struct Case {
        const char* line;
        size_t col;
        const char* name;
    } cases[] = {
        {"If Temp > 3", 5, "Temp"},
        {"If Temp > 3", 7, "Temp"},
        {"If Temp > 3", 8, ""},
        {"x=DDEinfo.T;", 11, "DDEinfo.T"},
        {"", 0, ""},
        {"abc", 99, "abc"},
    };
    for (const Case& c : cases) {
        auto [a, b] = vs::NameAt(c.line, c.col);
        EXPECT_EQ(std::string(c.line).substr(a, b - a), c.name) << c.line << " @" << c.col;
    }
}

}  // namespace
