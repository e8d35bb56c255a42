/*
 * Pins down how numbers are turned into text and back, and how a resource path gives its kind and
 * its types file. Each test runs a table of literal inputs through a function and compares the
 * results exactly, so a changed rounding, cut or limit shows up as the row that broke. Parsing
 * gives 0 for text without a number, and the separate whole-text check is what tells a typed 0
 * from junk.
 */
#include <gtest/gtest.h>

#include <climits>

#include "knowledge/knwfiles.h"
#include "core/numbers.h"

namespace {

TEST(KnowledgeNumbers, FiveSignificantDigitsInGeneralFormat) {
    // 99999.5 rounds up to 100000, which needs a sixth digit, so it moves to the exponent form as
    // 1e+05.
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {12.5, "12.5"},
        {100, "100"},
        {-3.14159, "-3.1416"},
        {123456, "1.2346e+05"},
        {99999.5, "1e+05"},
        {0.0001, "0.0001"},
        {0.00001234, "1.234e-05"},
        {1e300, "1e+300"},
        {2.0 / 3, "0.66667"},
    };
    for (const auto& c : cases) EXPECT_EQ(vs::FormatNumber(c.v), c.text) << c.v;
    EXPECT_EQ(vs::FormatInteger(123456), "123456");
}

TEST(KnowledgeNumbers, ReadsTheLeadingDecimalNumberOfFourteenCharacters) {
    // In "1234567890123e5" the fourteenth character is the e; the 5 is cut off, and an exponent
    // without digits is ignored.
    struct Case {
        const char* text;
        double v;
    } cases[] = {
        {"  12.5 kg", 12.5},
        {"-.5", -0.5},
        {"+3", 3},
        {"1e3", 1000},
        {"2e", 2},
        {"2e+", 2},
        {"1,5", 1},
        {"7E-2x", 0.07},
        {"", 0},
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"0x10", 0},
        {"inf", 0},
        {"nan", 0},
        {"1e999", 0},
        {"12345678901234567", 12345678901234.0},  // only 14 characters count
        {"            7", 7},
        {"              7", 0},  // blanks count toward them
        {"1234567890123e5", 1234567890123.0},
    };
    for (const auto& c : cases) EXPECT_EQ(vs::ParseNumber(c.text), c.v) << '"' << c.text << '"';
}

// What a dialog may store: a blank field, or a number read whole.
TEST(KnowledgeNumbers, ANumberTextIsReadWholeOrIsBlank) {
    for (const char* yes : {"", "   ", "12.5", " -.5 ", "+3", "1e3", "7E-2", "0"})
        EXPECT_TRUE(vs::IsNumberText(yes)) << '"' << yes << '"';
    // The seventeen digits are refused because only fourteen characters would be read.
    for (const char* no :
         {"abc", "12abc", "1,5", "2e", "-", ".", "1 2", "1e999", "inf", "12345678901234567"})
        EXPECT_FALSE(vs::IsNumberText(no)) << '"' << no << '"';
}

TEST(KnowledgeNumbers, IntegersTruncateTowardZeroWithinRange) {
    struct Case {
        const char* text;
        int32_t v;
    } cases[] = {
        {"3.9", 3}, {"-3.9", -3}, {"8", 8}, {"x", 0}, {"1e12", INT32_MAX}, {"-1e12", INT32_MIN},
    };
    // 1e12 lies beyond 32 bits and is held at the nearest limit, not wrapped.
    for (const auto& c : cases) EXPECT_EQ(vs::ParseInteger(c.text), c.v) << c.text;
}

TEST(KnowledgeFiles, TypesPathAndResourceKindCutAtTheFirstDot) {
    EXPECT_EQ(vs::TypesPath("C:\\kb\\plant.fac"), "C:\\kb\\plant.typ");
    EXPECT_EQ(vs::TypesPath("C:\\a.b\\kb.fac"), "C:\\a.typ");
    // Everything after the first dot must match, in lower case: x.tag.bak yields tag.bak, which is
    // no kind.
    struct Case {
        const char* path;
        vs::ResourceKind kind;
    } cases[] = {
        {"C:\\kb\\x.tag", vs::ResourceKind::Tags},  {"C:\\kb\\x.rst", vs::ResourceKind::Results},
        {"C:\\kb\\x.fac", vs::ResourceKind::Facts}, {"C:\\my.dir\\x.tag", vs::ResourceKind::None},
        {"C:\\kb\\X.TAG", vs::ResourceKind::None},  {"C:\\kb\\x.tag.bak", vs::ResourceKind::None},
        {"C:\\kb\\x", vs::ResourceKind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(vs::KindOfResource(c.path), c.kind) << c.path;
}

}  // namespace
