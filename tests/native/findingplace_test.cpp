// A finding line of the "Debug Errors" list leads to its rules file and line.
#include <gtest/gtest.h>

#include "rules/findingplace.h"

using vs::FindingLine;
using vs::LocateFinding;

TEST(FindingPlace, ReadsTheLineNumberOfAFindingOnly) {
    struct Case {
        const char* text;
        std::optional<long long> line;
    };
    const Case cases[] = {
        {"Rule 2 : Line :14 : There are If whithout Then", 14},
        {"Rule 1 : Line :0 : Secon Debug:", 0},
        {"My rule : Line :7 : Secon Debug:", 7},
        {"C:\\p\\a.rul", std::nullopt},
        {"Opposite Result not defined - cold", std::nullopt},
        {" : Line :3 : no rule name", std::nullopt},
        {"Rule 1 : Line : : no number", std::nullopt},
        {"Rule 1 : Line :12", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FindingLine(c.text), c.line) << c.text;
}

TEST(FindingPlace, TakesTheRulesFileListedBeforeTheSystemsFindings) {
    const std::vector<std::string> lines = {
        "Opposite Result not defined - cold",             // 0: first system's opposites
        "C:\\p\\a.rul",                                   // 1
        "Rule 1 : Line :3 : Secon Debug:",                // 2
        "Rule 2 : Line :9 : There are If without EndIf",  // 3
        "Opposite Result not defined - warm",             // 4: second system
        "C:\\p\\b.rul",                                   // 5
        "Rule 1 : Line :4 : Secon Debug:",                // 6
    };
    auto at = [&](size_t i) { return LocateFinding(lines, i); };
    ASSERT_TRUE(at(3));
    EXPECT_EQ(at(3)->rulesFile, "C:\\p\\a.rul");
    EXPECT_EQ(at(3)->line, 9);
    ASSERT_TRUE(at(6));
    EXPECT_EQ(at(6)->rulesFile, "C:\\p\\b.rul");
    EXPECT_EQ(at(6)->line, 4);
    for (size_t i : {0u, 1u, 4u, 5u, 7u}) EXPECT_FALSE(at(i)) << i;
    // A finding with no rules file line before it leads nowhere.
    EXPECT_FALSE(LocateFinding({"Rule 1 : Line :1 : Secon Debug:"}, 0));
    EXPECT_FALSE(LocateFinding({"Opposite Result not defined - x", "Rule 1 : Line :1 : x"}, 1));
}

// "FILE:LINE: ..." lines ("Test Cases") lead to FILE at LINE (from 0 here),
// past a drive's colon; any other form leads nowhere.
TEST(FindingPlace, AFileLineLineNamesItsFileAndLine) {
    struct Row {
        std::string text, file;
        long long line;  // -1: none
    } rows[] = {
        {"Z:\\p\\boiler.rul:20: rule 4: never ran in the cases", "Z:\\p\\boiler.rul", 19},
        {"/home/a/plant_cases.json:9: case x: failed: line \"a:1:\": expected",
         "/home/a/plant_cases.json", 8},
        {"b.rul:1: x", "b.rul", 0},
        {"b.rul:0: x", "", -1},
        {"b.rul:12", "", -1},
        {"b.rul: 12: x", "", -1},
        {":3: x", "", -1},
        {"Rule 1 : Line :3 : Secon Debug:", "", -1},
        {"3 cases: 2 passed, 1 failed; coverage: 9 of 12 rule parts ran", "", -1},
    };
    for (const Row& r : rows) {
        auto place = vs::PlaceOfFileLine(r.text);
        if (r.line < 0) {
            EXPECT_FALSE(place) << r.text;
            continue;
        }
        ASSERT_TRUE(place) << r.text;
        EXPECT_EQ(place->rulesFile, r.file);
        EXPECT_EQ(place->line, r.line);
    }
}
