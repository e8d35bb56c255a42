/*
 * Pins down the text search, the insertion and the index records that rule numbering rests on,
 * then runs the vorn program over real files. The first tests call the library functions directly,
 * and two of them check FindStr on random texts against a second search. The last ones go through
 * Vorn, which starts the program in a shell, keeps its output in the scratch directory and hands
 * back the exit code and both texts, to be checked along with the files on disk.
 */
#include <gtest/gtest.h>

#include <random>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

#include "rules/rulesfile.h"
#include "scratch_dir.h"

namespace {

// A character that breaks a partial match is used up, not tried as a new start. In "RRule" the
// second R breaks the match begun by the first, and "ule" alone matches nothing, so the result is
// -1; in "RRRule" the third R starts afresh and gives 2.
TEST(FindStr, BrokenPartialMatchesAreNotRetried) {
    struct {
        const char *name, *text;
        ptrdiff_t ini, found;
    } cases[] = {
        {"Rule", "xRule", 0, 1},     {"Rule", "RRule", 0, -1},  {"Rule", "RRRule", 0, 2},
        {"Rule", "RRule", 1, 1},     {"Rule", "RuRule", 0, -1}, {"EndRule", "EEndRule", 0, -1},
        {"Rule", "EndRule", 0, 3},   {"Rule", "Rul", 0, -1},    {"EndRule", "EndEndRule", 0, -1},
        {"Rule", "Rule Rule", 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.text);
        EXPECT_EQ(vs::FindStr(c.name, c.text, ptrdiff_t(std::strlen(c.text)) + 1, c.ini), c.found);
    }
}

// A search cut short by len says where it would go on over a longer text:
// going on there gives what one search over the whole text gives.
TEST(FindStr, ResumesWhereTheEndCutItShort) {
    struct {
        const char *name, *text;
        ptrdiff_t len, resume;
    } cases[] = {
        {"Rule", "abc", 3, 3},       {"Rule", "abRu", 4, 2}, {"Rule", "RuRul", 5, 5},
        {"EndRule", "xEndRu", 6, 1}, {"Rule", "RRu", 3, 3},  {"Rule", "RuxR", 4, 3},
        {"Rule", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.text);
        // A value that no case expects, so a resume left unset shows up.
        ptrdiff_t resume = -7;
        EXPECT_EQ(vs::FindStr(c.name, c.text, c.len, 0, &resume), -1);
        EXPECT_EQ(resume, c.resume);
    }
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 5);
    for (int i = 0; i < 2000; ++i) {
        std::string t;
        for (int j = 0; j < 24; ++j) t += "RuleEx"[pick(rng)];
        const ptrdiff_t whole = vs::FindStr("Rule", t.c_str(), ptrdiff_t(t.size()), 0);
        // Cuts run from 0 to 23, so the shorter search leaves at least one character unread.
        const ptrdiff_t cut = i % 24;
        ptrdiff_t resume = 0;
        ptrdiff_t r = vs::FindStr("Rule", t.c_str(), cut, 0, &resume);
        if (r < 0) r = vs::FindStr("Rule", t.c_str(), ptrdiff_t(t.size()), resume);
        ASSERT_EQ(r, whole) << t << " cut at " << cut;
    }
}

// FindStr against the search read character by character, on random texts
// over the letters of the keywords.
TEST(FindStr, MatchesTheCharacterByCharacterSearch) {
    // When the last letter matches, p is one past the match and k is the length of the name, so
    // "xRule" gives 5 - 4 = 1.
    auto literal = [](const char* name, const std::string& text, ptrdiff_t len, ptrdiff_t ini) {
        ptrdiff_t p = ini, k = 0;
        while (p < len) {
            if (text[size_t(p)] == name[k]) {
                ++p;
                if (name[++k] == '\0') return p - k;
            } else {
                ++p;
                k = 0;
            }
        }
        return ptrdiff_t(-1);
    };
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> letter(0, 6);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int n = i % 60; n > 0; --n) text += "RuleEnd"[letter(rng)];
        // len counts the terminating zero. ini can lie past the end: i = 60 gives an empty text,
        // len 1 and ini 4, and both searches must answer -1.
        ptrdiff_t len = ptrdiff_t(text.size()) + 1, ini = i % 7;
        for (const char* name : {"Rule", "EndRule"})
            ASSERT_EQ(vs::FindStr(name, text.c_str(), len, ini), literal(name, text, len, ini))
                << name << " in " << text << " from " << ini;
    }
}

// The numbers are the place, the current text length and whether a line break follows the word.
// The first call leaves 1 + 4 + 2 + 1 = 8 characters, so the second, at 8, appends.
TEST(InsText, InsertsWithAndWithoutLineBreak) {
    char text[32] = "AB";
    vs::InsText(text, "Rule", 1, 2, 1);
    EXPECT_STREQ(text, "ARule\r\nB");
    vs::InsText(text, " ", 8, 8, 0);
    EXPECT_STREQ(text, "ARule\r\nB ");
}

// The path is cut at its first dot, even one in a directory name, before ".siz" is added.
TEST(RuleIndex, NameRule) {
    EXPECT_EQ(vs::RuleIndexName("C:\\rules\\heat.rul"), "C:\\rules\\heat.siz");
    EXPECT_EQ(vs::RuleIndexName("C:\\proj.old\\heat.rul"), "C:\\proj.siz");
    EXPECT_EQ(vs::RuleIndexName("C:\\rules\\heat"), "C:\\rules\\heat.siz");
}

TEST(RuleIndex, ReadsWholeRecordsOnly) {
    vs::ByteWriter w;
    vs::PutRuleType(w, {20, 1, "Rule 1", 0});
    vs::PutRuleType(w, {18, 2, "Rule 2", 7});
    vs::Bytes b = w.take();
    ASSERT_EQ(b.size(), 2 * vs::kRuleTypeSize);
    b.resize(b.size() + 100);  // a torn third record
    auto v = vs::ReadRuleIndex(b);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].size, 18);
    EXPECT_EQ(v[1].name, "Rule 2");
    EXPECT_EQ(v[1].bor, 7);
}

struct VornRun {
    int code;
    std::string out, err;
};

// args reaches the shell as it stands, so callers quote their paths. Each run overwrites the
// output files of the one before.
VornRun Vorn(const ScratchDir& d, const std::string& args) {
    std::string out = d.Path("stdout.txt"), err = d.Path("stderr.txt");
    std::string cmd = std::string("'") + VORN_EXE + "' " + args + " >'" + out + "' 2>'" + err + "'";
    int st = std::system(cmd.c_str());
    auto text = [](const std::string& p) {
        vs::Bytes b = ReadBytes(p);
        return std::string(b.begin(), b.end());
    };
    // system() gives a wait status, not an exit code; a run that did not exit normally becomes -1,
    // which no test expects.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, text(out), text(err)};
}

TEST(VornRenumber, RenumbersWritesAndDumpsTheIndex) {
    ScratchDir d;
    std::string rul = d.Path("heat.rul");
    WriteText(rul, "Rule 3\r\nA\r\nEndRule\r\nRule\r\nB\r\n");
    VornRun r = Vorn(d, "renumber '" + rul + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Rule 1\nRule 2\n");
    vs::Bytes text = ReadBytes(rul);
    EXPECT_EQ(std::string(text.begin(), text.end()),
              "Rule 1\r\nA\r\nEndRule\r\nRule 2\r\nB\r\nEndRule\r\n");
    EXPECT_EQ(ReadBytes(d.Path("heat.siz")).size(), 2 * vs::kRuleTypeSize);

    VornRun dump = Vorn(d, "dump '" + d.Path("heat.siz") + "'");
    EXPECT_EQ(dump.code, 0) << dump.err;
    // The first rule measured up to the second header: 8 for "Rule 1\r\n", 3 for "A\r\n" and 9 for
    // "EndRule\r\n".
    EXPECT_NE(dump.out.find("\"size\": 20"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"name\": \"Rule 2\""), std::string::npos) << dump.out;
}

TEST(VornRenumber, UnwritableIndexFailsWithAMessage) {
    ScratchDir d;
    std::string rul = d.Path("heat.rul");
    WriteText(rul, "Rule 3\r\nA\r\nEndRule\r\n");
    std::filesystem::create_directory(d.Path("heat.siz"));  // a directory cannot be replaced
    VornRun r = Vorn(d, "renumber '" + rul + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("heat.siz"), std::string::npos) << r.err;
    vs::Bytes text = ReadBytes(rul);  // saved with its index or not at all
    EXPECT_EQ(std::string(text.begin(), text.end()), "Rule 3\r\nA\r\nEndRule\r\n");
}

}  // namespace
