// A finding line of the "Debug Errors" list leads to its rules file and line.
#include <gtest/gtest.h>

#include "rules/findingplace.h"

using vs::FindingLine;
using vs::LocatedFinding;
using vs::LocateFinding;
using vs::LocateFindings;

// A finding needs a rule name, a number after "Line :" and a further " : " behind it, so "Rule 1 :
// Line :12" does not count. The name itself is free, as "My rule" shows.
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
    // Opposites and rules file lines have no place themselves, and index 7, one past the last
    // entry, must give nothing instead of reading beyond the list.
    for (size_t i : {0u, 1u, 4u, 5u, 7u}) EXPECT_FALSE(at(i)) << i;
    // A finding with no rules file line before it leads nowhere.
    EXPECT_FALSE(LocateFinding({"Rule 1 : Line :1 : Secon Debug:"}, 0));
    // The opposite line above must not be taken for a rules file name.
    EXPECT_FALSE(LocateFinding({"Opposite Result not defined - x", "Rule 1 : Line :1 : x"}, 1));
}

// The one pass over the list agrees with LocateFinding line by line.
TEST(FindingPlace, AllFindingsOfAListInOnePassAsEachOneAlone) {
    // Three entries have a place: 2 and 3 under a.rul and 8 under b.rul. Entry 0 comes before any
    // file, and entry 5 follows an opposite, which ends the reach of a.rul.
    const std::vector<std::string> lines = {
        "Rule 1 : Line :1 : before any file",
        "C:\\p\\a.rul",
        "Rule 1 : Line :3 : Secon Debug:",
        "Rule 2 : Line :9 : There are If without EndIf",
        "Opposite Result not defined - warm",
        "Rule 3 : Line :2 : after an opposite",
        "",
        "C:\\p\\b.rul",
        "Rule 1 : Line :4 : Secon Debug:",
    };
    std::vector<LocatedFinding> all = LocateFindings(lines);
    std::vector<std::string> expected, got;
    for (size_t i = 0; i < lines.size(); ++i)
        if (auto p = LocateFinding(lines, i))
            expected.push_back(p->rulesFile + "|" + std::to_string(p->line) + "|" + lines[i]);
    for (const auto& f : all)
        got.push_back(f.place.rulesFile + "|" + std::to_string(f.place.line) + "|" + f.text);
    EXPECT_EQ(got, expected);
    // Two empty lists would be equal as well, so the count is checked too.
    EXPECT_EQ(got.size(), 3u);
}
