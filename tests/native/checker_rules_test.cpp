// The check of one rules file: whole rules files with the lines they must
// give, read in blocks of every size so that a keyword, a line end or the
// look-ahead of If may fall across the edge of a block.
#include <gtest/gtest.h>

#include <cstdint>

#include <random>
#include <sstream>

#include "checker_literal.h"
#include "rules/checker.h"
#include "rules/renumber.h"
#include "scratch_dir.h"

namespace {

std::string Fixture(const std::string& name) {
    // Read as bytes, so the CR LF pairs that the line count depends on stay as they are in the
    // file.
    vs::Bytes b = ReadBytes(std::string(VS_FIXTURES) + "/checker/" + name);
    return std::string(b.begin(), b.end());
}

std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    // Splits at LF only, so a CR in a .lines file would stay in the expected text. A final LF adds
    // no empty line, and an empty file means no lines.
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// Writes the text and the index the rule editor would write for it (the
// text must need no renumbering).
void WriteRules(const ScratchDir& d, const std::string& text) {
    WriteText(d.Path("r.rul"), text);
    vs::MemoryRulesText win(text);
    vs::VectorLines list;
    vs::RulesState st;
    st.RuleSize = d.Path("r.siz");
    vs::ScriptedReporter rep;
    vs::ReNumRules(win, list, 1, st, rep);
    // If the texts differ, the index fits the renumbered text and not the file written above. A
    // failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(win.text(), text) << "the fixture needs renumbering";
}

// An index written by hand: (size, name) per record.
void WriteIndex(const std::string& path, std::initializer_list<std::pair<int, const char*>> recs) {
    vs::ByteWriter w;
    for (auto [size, name] : recs) vs::PutRuleType(w, vs::rule_type{size, 0, name, 0});
    WriteBytes(path, w.bytes());
}

// Reads r.rul and r.siz from the directory, so a test writes them first, or leaves one out to see
// what its absence does.
std::vector<std::string> Check(const ScratchDir& d, size_t block = vs::CheckOptions{}.block) {
    vs::VectorLines out;
    vs::LinesSink sink(out);
    vs::CheckProgress progress;
    vs::CheckOptions opt;
    opt.block = block;
    vs::CheckRules(d.Path("r.rul"), d.Path("r.siz"), sink, progress, opt);
    return out.All();
}

// With a block of 1 every keyword and CR LF pair is split; the last entry is the size used by
// default.
const size_t kBlocks[] = {1, 2, 3, 5, 64, vs::CheckOptions{}.block};

class FixtureCase : public testing::TestWithParam<const char*> {};

// The files are written once and only the block size changes, so a difference between two rounds
// comes from how the text is read and not from the index.
TEST_P(FixtureCase, GivesItsLinesWhateverTheBlockSize) {
    ScratchDir d;
    WriteRules(d, Fixture(std::string(GetParam()) + ".rul"));
    auto want = SplitLines(Fixture(std::string(GetParam()) + ".lines"));
    for (size_t block : kBlocks) EXPECT_EQ(Check(d, block), want) << "block " << block;
}

// Each name stands for a pair of fixtures, name.rul with the rules and name.lines with the
// expected output.
INSTANTIATE_TEST_SUITE_P(Checker, FixtureCase,
                         testing::Values("correct", "if_in_condition", "ifany_else", "if_endifor",
                                         "ifxor_endif", "endif_at_rule_level",
                                         "keywords_in_comments", "ifabc", "lone_lf_in_comment",
                                         "text_before_rule", "first_line"));

struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
};

// Short texts where one character decides; the whole text is one chunk.
TEST(Checker, LookAheadAndSubstrings) {
    // Each text is the smallest that shows its point. In the IfOr case the chunk stops after If,
    // but the O that follows in the file keeps it from being taken, so no missing EndIf is
    // reported.
    const Case cases[] = {
        {"If at the end of the file has no next character and is taken",
         "Rule 1\r\nIf",
         {"Rule 1 : Line :1 : Secon Debug:", "Rule 1 : Line :1 : There is no EndRule",
          "Rule 1 : Line :1 : There are If without EndIf"}},
        {"the look-ahead reads past the chunk into the next one",
         "Rule 1\r\nIfOr x",
         {"Rule 1 : Line :1 : Secon Debug:", "Rule 1 : Line :1 : There is no EndRule"}},
        {"Iffy holds an If",
         "Rule 1 Iffy EndRule",
         {"Rule 1 : Line :0 : There is a If or a For without End",
          "Rule 1 : Line :0 : Secon Debug:", "Rule 1 : Line :0 : There are If without EndIf"}},
        {"EndIfOr counts as neither If nor EndIf",
         "Rule 1 EndIfOr EndRule",
         {"Rule 1 : Line :0 : Secon Debug:", "Rule 1 : Line :0 : There are too many EndIfOr"}},
        {"the character breaking a partial match starts no new one",
         "Rule 1 IIf EndRule",
         {"Rule 1 : Line :0 : Secon Debug:"}},
        {"a quote inside a block comment starts a string",
         "Rule 1 /* \" */ Then EndRule",
         {"Rule 1 : Line :0 : Secon Debug:"}},
        {"keywords before Rule",
         "Then Rule 1 EndRule Rule",
         {"Rule 1 : Line :0 : There are Then whithout any kind of If",
          "Rule 1 : Line :0 : Command Before Rule", "Rule 1 : Line :0 : Secon Debug:"}},
        {"a CR LF split by the chunk edge is no line end",
         "Rule 1\r\nRule 2\r\n",
         {"Rule 1 : Line :0 : Secon Debug:", "Rule 1 : Line :0 : There is no EndRule",
          "Rule 2 : Line :1 : Secon Debug:", "Rule 2 : Line :1 : There is no EndRule"}},
    };
    for (const Case& c : cases) {
        ScratchDir d;
        WriteText(d.Path("r.rul"), c.text);
        std::string t = c.text;
        // The two texts that need a special cut are found by their content, so editing one in the
        // table means editing it here as well; otherwise it falls to the last branch and becomes
        // one chunk.
        if (t == "Rule 1\r\nIfOr x")
            WriteIndex(d.Path("r.siz"), {{10, "Rule 1"}});  // the chunk ends after If
        else if (t == "Rule 1\r\nRule 2\r\n")
            WriteIndex(d.Path("r.siz"), {{7, "Rule 1"}, {9, "Rule 2"}});
        else
            WriteIndex(d.Path("r.siz"), {{int(t.size()), "Rule 1"}});
        for (size_t block : kBlocks) EXPECT_EQ(Check(d, block), c.lines) << c.what;
    }
}

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

TEST(Checker, NestingBeyondTheStackIsOneFindingAndClosesRight) {
    // The deepest nesting that fits, one level more, and far more: the last two must give the same
    // single finding, and the matching closers must bring the check back to rule level before
    // EndRule.
    for (int depth : {vs::kMaxNesting, vs::kMaxNesting + 1, vs::kMaxNesting + 50}) {
        ScratchDir d;
        std::string text = "Rule 1\r\n" + Repeat("ForAll ", depth) + "\r\n" +
                           Repeat("EndForAll ", depth) + "\r\nEndRule\r\n";
        WriteRules(d, text);
        std::vector<std::string> want;
        if (depth > vs::kMaxNesting)
            want.push_back("Rule 1 : Line :1 : There are blocks nested too deep");
        want.push_back("Rule 1 : Line :3 : Secon Debug:");
        EXPECT_EQ(Check(d), want) << depth;
    }
}

TEST(Checker, NestingBeyondTheStackStillFindsAnUnclosedBlock) {
    ScratchDir d;
    // In the character-by-character check 199 of the 250 openers fit the stack and 51 are only
    // counted. The 249 closers use up those 51 and then pop 198, so one block is still open at
    // EndRule.
    WriteRules(d, "Rule 1 " + Repeat("ForAll ", 250) + Repeat("EndForAll ", 249) + "EndRule");
    EXPECT_EQ(Check(d),
              (std::vector<std::string>{"Rule 1 : Line :0 : There are blocks nested too deep",
                                        "Rule 1 : Line :0 : There is a If or a For without End",
                                        "Rule 1 : Line :0 : Secon Debug:",
                                        "Rule 1 : Line :0 : There are ForAll without EndForAll"}));
}

TEST(Checker, MissingFiles) {
    ScratchDir d;
    WriteText(d.Path("r.rul"), "Rule 1 EndIf EndRule");
    // The index alone says which rules exist, so the stray EndIf goes unreported.
    EXPECT_TRUE(Check(d).empty()) << "no index: no rule examined";

    std::remove(d.Path("r.rul").c_str());
    WriteIndex(d.Path("r.siz"), {{20, "Rule 1"}, {5, "Rule 2"}});
    EXPECT_EQ(Check(d),
              (std::vector<std::string>{
                  "Rule 1 : Line :0 : Secon Debug:", "Rule 1 : Line :0 : There is no Rule",
                  "Rule 1 : Line :0 : There is no EndRule",
                  "Rule 2 : Line :0 : Secon Debug:", "Rule 2 : Line :0 : There is no Rule",
                  "Rule 2 : Line :0 : There is no EndRule"}));
}

TEST(Checker, DamagedIndexRecords) {
    ScratchDir d;
    WriteText(d.Path("r.rul"), "Rule 1 EndRule");
    // The negative size takes no characters, so the second record gets all 14. Its lines say Rule
    // 2 although the text says Rule 1, because the name comes from the index.
    WriteIndex(d.Path("r.siz"), {{-5, "Rule 1"}, {14, "Rule 2"}});
    vs::Bytes b = ReadBytes(d.Path("r.siz"));
    b.resize(b.size() + 100, 0);  // a partial record at the end is no rule
    WriteBytes(d.Path("r.siz"), b);
    EXPECT_EQ(Check(d),
              (std::vector<std::string>{
                  "Rule 1 : Line :0 : Secon Debug:", "Rule 1 : Line :0 : There is no Rule",
                  "Rule 1 : Line :0 : There is no EndRule", "Rule 2 : Line :0 : Secon Debug:"}));
}

// An index record asking for 2 GB takes what the file holds and no more;
// the rules after it are empty.
TEST(Checker, AChunkOfTwoGigabytesEndsWithTheFile) {
    ScratchDir d;
    WriteText(d.Path("r.rul"), "Rule 1 EndRule");
    // The second record starts where the first stopped, at the end of the file, so its 14
    // characters do not exist.
    WriteIndex(d.Path("r.siz"), {{INT32_MAX, "Rule 1"}, {14, "Rule 2"}});
    for (size_t block : kBlocks)
        EXPECT_EQ(
            Check(d, block),
            (std::vector<std::string>{
                "Rule 1 : Line :0 : Secon Debug:", "Rule 2 : Line :0 : Secon Debug:",
                "Rule 2 : Line :0 : There is no Rule", "Rule 2 : Line :0 : There is no EndRule"}))
            << "block " << block;
}

// Texts made of keywords, their pieces, quotes, comment marks and line ends,
// cut into chunks of any size, against the check done character by character.
TEST(Checker, SameLinesAsTheCharacterByCharacterCheck) {
    // Fragments can join into keywords, as "EndI" and "f" do, or break one off halfway. CR LF and
    // the space are listed twice to come up more often.
    const char* const pieces[] = {
        "Rule",  "EndRule",  "ForAll", "EndForAll", "If",    "EndIf",    "IfOr",      "EndIfOr",
        "IfXor", "EndIfXor", "Then",   "Else",      "IfAny", "EndIfAny", "Otherwise", "/*",
        "*/",    "//",       "\"",     "Ru",        "End",   "EndI",     "Fo",        "Th",
        "Oth",   "O",        "A",      "X",         "I",     "f",        "/",         "*",
        "\r",    "\n",       "\r\n",   "\r\n",      " ",     " ",        "x = 1",
    };
    // The fixed seed makes a failing round come up again on the next run with the same library.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int n = std::uniform_int_distribution<>(1, 400)(rng);
        for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
        std::vector<std::pair<std::string, int>> chunks;
        // Starting 5 above the text length lets chunks run past its end. Sizes of 0 and below read
        // nothing but are counted as 1 here, so that the loop ends.
        for (int left = int(text.size()) + 5; left > 0;) {
            int size = std::uniform_int_distribution<>(-2, 120)(rng);
            chunks.push_back({"Rule " + std::to_string(chunks.size() + 1), size});
            left -= std::max(size, 1);
        }
        ScratchDir d;
        WriteText(d.Path("r.rul"), text);
        vs::ByteWriter w;
        for (const auto& [name, size] : chunks) vs::PutRuleType(w, vs::rule_type{size, 0, name, 0});
        WriteBytes(d.Path("r.siz"), w.bytes());
        auto want = literal::Check(text, chunks);
        // Stops at the first difference, and the message gives the round and block size needed to
        // repeat it.
        for (size_t block : {size_t(1), size_t(3), size_t(20), size_t(4096)})
            ASSERT_EQ(Check(d, block), want) << "round " << round << " block " << block;
    }
}

TEST(Checker, DeepNestingLikeTheCharacterByCharacterCheck) {
    std::string text = "Rule 1 ";
    for (int i = 0; i < 205; ++i) text += i % 3 ? "ForAll " : "If a Then ";
    // These arrive while the nesting is beyond the stack. The 205 openers leave 6 uncounted by it;
    // Else and Then are ignored there, while EndIf and EndIfAny each take one off, leaving 4.
    text += "Else EndIf Then EndIfAny ";
    // The closers alternate and so often do not match the openers, which follow a pattern of
    // three. The expected lines are therefore taken from the other check and not written out.
    for (int i = 0; i < 205; ++i) text += i % 2 ? "EndForAll " : "EndIf ";
    text += "EndRule";
    ScratchDir d;
    WriteText(d.Path("r.rul"), text);
    WriteIndex(d.Path("r.siz"), {{int(text.size()), "Rule 1"}});
    EXPECT_EQ(Check(d), literal::Check(text, {{"Rule 1", int(text.size())}}));
}

}  // namespace
