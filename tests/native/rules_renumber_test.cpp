/*
 * Checks the numbering of rules by running the same text through vs::ReNumRules and through
 * literal::ReNumRules, which makes its changes one at a time, and comparing what each leaves
 * behind. RunFast, RunLiteral and RunFile each collect an Outcome from a run: the text, the list,
 * the bytes of the index file and the count. Fixed cases pin down the odd inputs, and random texts
 * then go through ExpectSame, which also numbers them from a file through small buffers. The
 * SaveRules tests cover the writing of the rules file and its index as a pair, including long
 * names and failures on either one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/fileio.h"
#include "rules/renumber.h"
#include "rules_literal.h"

namespace fs = std::filesystem;

namespace {

// A directory of its own for each object, deleted with its content at the end of the scope. It is
// passed by reference, since a copy's destructor would delete the directory while the original
// still uses it.
struct TempDir {
    fs::path dir;
    TempDir() {
        // The counter separates directories within one process and the process id separates test
        // programs running at the same time.
        static int n = 0;
        dir = fs::temp_directory_path() /
              ("vs_rules_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::create_directories(dir);
    }
    ~TempDir() { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

std::string Slurp(const std::string& path) {
    vs::Bytes b;
    vs::ReadWhole(path, b);
    return std::string(b.begin(), b.end());
}

// A rules list holding n entries with one of them selected (-1: none).
void FillList(vs::VectorLines& l, int n, int sel) {
    for (int i = 0; i < n; ++i) l.Insert(-1, "old");
    l.Select(sel);
}

// What one numbering run leaves behind. RunFile has no window and no selection, so its result and
// top stay 0 and are not compared.
struct Outcome {
    std::string text;
    std::vector<std::string> list;
    std::string index;
    int ruleNum = 0, result = 0, top = 0;
};

Outcome RunFast(const std::string& in, int sel, const std::string& index) {
    vs::MemoryRulesText win(in);
    vs::VectorLines list;
    // Five stale entries go in first, so a run that fails to clear the list shows up in the
    // comparison. A selection may be -1 or 0 to 4.
    FillList(list, 5, sel);
    vs::RulesState st;
    st.RuleSize = index;
    vs::ScriptedReporter rep;
    Outcome o;
    // The 1 asks for the index to be written to st.RuleSize.
    o.result = vs::ReNumRules(win, list, 1, st, rep);
    o.text = win.text();
    o.list = list.All();
    o.index = Slurp(st.RuleSize);
    o.ruleNum = st.RuleNum;
    o.top = win.TopLine;
    EXPECT_TRUE(rep.shown.empty());
    return o;
}

Outcome RunLiteral(const std::string& in, int sel, const std::string& index) {
    vs::MemoryRulesText win(in);
    vs::VectorLines list;
    FillList(list, 5, sel);
    vs::RulesState st;
    vs::ScriptedReporter rep;
    Outcome o;
    {
        // The index is closed, and its writer gone, before Slurp reads the file below, so that the
        // records are complete on disk.
        vs::RuleIndexWriter idx(index, rep);
        o.result = literal::ReNumRules(win, list, &idx, st);
        idx.Close();
    }
    o.text = win.text();
    o.list = list.All();
    o.index = Slurp(index);
    o.ruleNum = st.RuleNum;
    o.top = win.TopLine;
    return o;
}

Outcome RunFast(const std::string& in, int sel = -1) {
    // The index was read into the Outcome before this directory is deleted, so the result does not
    // depend on the file.
    TempDir t;
    return RunFast(in, sel, t.Path("r.siz"));
}

Outcome RunLiteral(const std::string& in, int sel = -1) {
    TempDir t;
    return RunLiteral(in, sel, t.Path("r.siz"));
}

std::vector<std::string> RuleNames(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back("Rule " + std::to_string(i));
    return v;
}

// Index records are 267 bytes: a 32-bit size at 0, another 32-bit value at 4, a name field of 255
// bytes at 8 and a last 32-bit value at 263. Record 1 therefore starts at byte 267.
int32_t SizeAt(const std::string& index, int rec) {
    return vs::GetI32(reinterpret_cast<const uint8_t*>(index.data()) + rec * 267);
}

struct Case {
    const char* what;
    std::string in, out;
    int rules;
};

// The search takes "Rule" wherever it finds it, even inside "Rules". In "// Rules here" it closes
// rule 1 after "// " and makes "Rule" into "Rule 2", which leaves "s here" behind the number. An
// "EndRule" put in gets a CR LF after it but none before it, so "A" at the end of a text becomes
// "AEndRule".
const Case kCases[] = {
    {"headers 3 and 7", "Rule 3\r\nA\r\nEndRule\r\nRule 7\r\nB\r\nEndRule\r\n",
     "Rule 1\r\nA\r\nEndRule\r\nRule 2\r\nB\r\nEndRule\r\n", 2},
    {"bare header", "Rule\r\nA\r\nEndRule\r\n", "Rule 1\r\nA\r\nEndRule\r\n", 1},
    {"header without space", "Rule5\r\nA\r\nEndRule\r\n", "Rule 1\r\nA\r\nEndRule\r\n", 1},
    {"leading zero", "Rule 01\r\nA\r\nEndRule\r\n", "Rule 1\r\nA\r\nEndRule\r\n", 1},
    {"number of 25 digits", "Rule 1234567890123456789012345\r\nA\r\nEndRule\r\n",
     "Rule 1\r\nA\r\nEndRule\r\n", 1},
    {"EndRule missing before the next rule", "Rule 1\r\nA\r\nRule 2\r\nB\r\nEndRule\r\n",
     "Rule 1\r\nA\r\nEndRule\r\nRule 2\r\nB\r\nEndRule\r\n", 2},
    {"EndRule missing at the end, no final line break", "Rule 1\r\nA", "Rule 1\r\nAEndRule\r\n", 1},
    {"EndRule without a rule", "Rule 1\r\nA\r\nEndRule\r\nEndRule\r\n",
     "Rule 1\r\nA\r\nEndRule\r\nRule 2\r\nEndRule\r\n", 2},
    {"the word Rules in a body", "Rule 1\r\n// Rules here\r\nEndRule\r\n",
     "Rule 1\r\n// EndRule\r\nRule 2s here\r\nEndRule\r\n", 2},
    // FindStr misses the "Rule" of "RRule"; the "Rule" ending the next
    // "EndRule" is taken instead, and a header is inserted before that.
    {"RRule", "Rule 1\r\nA\r\nEndRule\r\nRRule 2\r\nB\r\nEndRule\r\n",
     "Rule 1\r\nA\r\nEndRule\r\nRRule 2\r\nB\r\nRule 2\r\nEndRule\r\n", 2},
    {"no rule at all", "abc", "abc", 0},
    // An inserted "EndRule" that FindStr cannot see (it follows an "E") still
    // closes its rule: the next rule is not swallowed, and the scan never
    // goes back.
    {"hidden EndRule before the next rule", "Rule 1\r\nAERule 2\r\nB\r\nEndRule\r\n",
     "Rule 1\r\nAEEndRule\r\nRule 2\r\nB\r\nEndRule\r\n", 2},
    {"hidden EndRule at the end", "Rule 1\r\nxE", "Rule 1\r\nxEEndRule\r\n", 1},
};

TEST(ReNumRules, EdgeCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Outcome o = RunFast(c.in);
        EXPECT_EQ(o.text, c.out);
        EXPECT_EQ(o.list, RuleNames(c.rules));
        EXPECT_EQ(o.ruleNum, c.rules);
        // A text without a rule still has an index, of 0 bytes.
        EXPECT_EQ(o.index.size(), size_t(c.rules) * 267);
        // The expected texts also have to hold for the literal numbering, so a wrong row in the
        // table cannot pass by agreeing with one side alone.
        Outcome l = RunLiteral(c.in);
        EXPECT_EQ(l.text, o.text);
        EXPECT_EQ(l.index, o.index);
    }
}

TEST(ReNumRules, SixLineIndex) {
    Outcome o = RunFast("Rule 1\r\nA\r\nEndRule\r\nRule 2\r\nB\r\nEndRule\r\n");
    ASSERT_EQ(o.index.size(), 2u * 267);
    const auto* p = reinterpret_cast<const uint8_t*>(o.index.data());
    // The first size runs from one header to the next: 8 + 3 + 9 = 20 bytes. The last rule is as
    // long, but its size ends with "EndRule" and leaves out the final CR LF, which gives 18.
    EXPECT_EQ(vs::GetI32(p), 20);
    EXPECT_EQ(vs::GetI32(p + 4), 1);
    EXPECT_EQ(vs::GetField(p + 8, 255), "Rule 1");
    EXPECT_EQ(vs::GetI32(p + 263), 0);
    EXPECT_EQ(vs::GetI32(p + 267), 18);
    EXPECT_EQ(vs::GetField(p + 267 + 8, 255), "Rule 2");
    EXPECT_EQ(vs::GetI32(p + 267 + 263), 0);
    EXPECT_EQ(o.top, 3);  // six lines: the end of the text is on line 6
}

TEST(ReNumRules, TextBeforeTheFirstRuleIsInNoChunk) {
    Outcome o = RunFast("head\r\nRule 1\r\nA\r\nEndRule\r\nRule 2\r\nB\r\nEndRule\r\n");
    // "head" and its line break are 6 bytes, and the first size is 20 and not 26.
    EXPECT_EQ(SizeAt(o.index, 0), 20);
    EXPECT_EQ(SizeAt(o.index, 1), 18);
}

TEST(ReNumRules, ReturnValue) {
    const std::string right = "Rule 1\r\nA\r\nEndRule\r\nRule 2\r\nB\r\nEndRule\r\n";
    const std::string wrong = "Rule 1\r\nA\r\nEndRule\r\nRule 9\r\nB\r\nEndRule\r\n";
    EXPECT_EQ(RunFast(right, -1).result, -1);
    // The text has two rules but the selection 2 comes back as it was. The result is the old
    // selection and not an index checked against the new list.
    EXPECT_EQ(RunFast(right, 2).result, 2);
    // One changed number anywhere gives -1, here "Rule 9" becoming "Rule 2", because the selected
    // entry may no longer name the same rule.
    EXPECT_EQ(RunFast(wrong, 2).result, -1);
    // A space alone is no rewritten number.
    EXPECT_EQ(RunFast("Rule1\r\nA\r\nEndRule\r\n", 0).result, 0);
}

TEST(ReNumRules, WithoutIndexWritesNothing) {
    TempDir t;
    vs::MemoryRulesText win("Rule 4\r\nA\r\nEndRule\r\n");
    vs::VectorLines list;
    vs::RulesState st;
    st.RuleSize = t.Path("r.siz");
    vs::ScriptedReporter rep;
    // With 0 the text is numbered all the same, but no index file appears even though RuleSize
    // names one.
    vs::ReNumRules(win, list, 0, st, rep);
    EXPECT_EQ(win.text(), "Rule 1\r\nA\r\nEndRule\r\n");
    EXPECT_FALSE(fs::exists(st.RuleSize));
}

TEST(SaveRules, WritesTextAndIndex) {
    TempDir t;
    vs::RulesState st;
    st.RuleFile = t.Path("heat.rul");
    st.RuleSize = vs::RuleIndexName(st.RuleFile);
    vs::ScriptedReporter rep;
    vs::VectorLines list;
    // A text with no rules is saved unchanged, and its index is created empty.
    vs::MemoryRulesText small("abc");
    EXPECT_EQ(vs::SaveRules(small, list, st, rep), 0);
    EXPECT_EQ(Slurp(st.RuleFile), "abc");
    EXPECT_EQ(fs::file_size(st.RuleSize), 0u);

    // The rule is already closed, so saving changes the number and adds no line break at the end.
    vs::MemoryRulesText win("Rule 2\r\nA\r\nEndRule");
    EXPECT_EQ(vs::SaveRules(win, list, st, rep), 0);
    EXPECT_EQ(Slurp(st.RuleFile), "Rule 1\r\nA\r\nEndRule");
    EXPECT_EQ(fs::file_size(st.RuleSize), 267u);
    EXPECT_TRUE(rep.shown.empty());
}

// Renumbered whatever the length of a name the file system takes: the old
// index kept aside while the pair is replaced has a name that fits too.
TEST(SaveRules, TheLongestRulesNamesRenumber) {
    // The lengths include ".rul". A file name of 255 bytes is the longest that common Linux file
    // systems take, so at that length a helper name made by adding to the old one would not fit.
    for (size_t len : {242u, 255u}) {
        TempDir t;
        vs::RulesState st;
        st.RuleFile = t.Path((std::string(len - 4, 'r') + ".rul").c_str());
        st.RuleSize = vs::RuleIndexName(st.RuleFile);
        // Both names are written once to show that the file system takes them. It also gives the
        // pair an old index that has to be kept aside during the save.
        ASSERT_EQ(vs::WriteWhole(st.RuleFile, {'x'}), 0);
        ASSERT_EQ(vs::WriteWhole(st.RuleSize, {'y'}), 0);
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before SaveRulesFile opens the file.
        std::ofstream(st.RuleFile, std::ios::binary) << "Rule 4\r\nA\r\nEndRule\r\n";
        vs::ScriptedReporter rep;
        vs::VectorLines list;
        EXPECT_EQ(vs::SaveRulesFile(list, st, rep), 0)
            << len << " " << (rep.shown.empty() ? "" : rep.shown[0].text);
        EXPECT_EQ(Slurp(st.RuleFile), "Rule 1\r\nA\r\nEndRule\r\n");
        EXPECT_EQ(fs::file_size(st.RuleSize), 267u);
        EXPECT_TRUE(rep.shown.empty());
        // No helper file with ".vs~" in its name may stay behind once the pair has been replaced.
        for (const auto& e : fs::directory_iterator(t.dir))
            EXPECT_EQ(e.path().string().find(".vs~"), std::string::npos);
    }
}

// The rules file and its index change together or not at all: whichever
// cannot be written is reported, and both keep their old content.
TEST(SaveRules, AFailureOnEitherFileKeepsBothAsTheyWere) {
    struct Case {
        const char* what;
        bool indexDirMissing, rulesReadOnly, rulesIsDirectory;
        bool indexFails;
    } cases[] = {
        {"index cannot be created", true, false, false, true},
        {"rules file is read-only", false, true, false, false},
        {"rules file cannot be replaced", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir t;
        vs::RulesState st;
        st.RuleFile = t.Path("heat.rul");
        st.RuleSize = c.indexDirMissing ? t.Path("missing/heat.siz") : t.Path("heat.siz");
        if (c.rulesIsDirectory) {
            // A directory with something in it stands where the rules file should go, and a file
            // cannot be renamed over that. In this case the index could be written, and it must
            // still keep its old content.
            fs::create_directories(st.RuleFile + "/x");
        } else {
            std::ofstream(st.RuleFile, std::ios::binary) << "old rules";
        }
        if (c.rulesReadOnly)
            fs::permissions(
                st.RuleFile,
                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        if (!c.indexDirMissing) std::ofstream(st.RuleSize, std::ios::binary) << "old index";
        vs::ScriptedReporter rep;
        vs::VectorLines list;
        vs::MemoryRulesText win("Rule 2\r\nA\r\nEndRule\r\n");
        vs::SaveErrors errs;
        EXPECT_EQ(vs::SaveRules(win, list, st, rep, &errs), -1);
        // One failure gives one message, even though two files are involved.
        ASSERT_EQ(rep.shown.size(), 1u);
        EXPECT_EQ(rep.shown[0].caption, "WARNING");
        // Just one of the two error codes is set, and it tells which file was the cause.
        EXPECT_EQ(errs.index != 0, c.indexFails);
        EXPECT_EQ(errs.rules != 0, !c.indexFails);
        if (!c.rulesIsDirectory) {
            EXPECT_EQ(Slurp(st.RuleFile), "old rules");
        }
        if (!c.indexDirMissing) {
            EXPECT_EQ(Slurp(st.RuleSize), "old index");
        }
        // The text is still numbered in the window, ready for another save.
        EXPECT_EQ(win.text(), "Rule 1\r\nA\r\nEndRule\r\n");
        EXPECT_EQ(list.All(), RuleNames(1));
        // The failed save must also clear away its helper files.
        for (const auto& e : fs::directory_iterator(t.dir))
            EXPECT_EQ(e.path().filename().string().find(".vs~"), std::string::npos);
    }
}

// Texts built from the pieces that steer the numbering, so that missing and
// stray delimiters, hidden keywords and odd numbers come up often.
std::string RandomText(std::mt19937& rng, int pieces) {
    static const char* kPieces[] = {
        "Rule",  "Rule ", "EndRule", "\r\n", " ",  "R",     "E",  "End", "Ru",   "Rul",
        "Rules", "x",     "0",       "7",    "12", "99999", "\n", "e",   "EndR", "ule",
    };
    std::uniform_int_distribution<int> pick(0, int(std::size(kPieces)) - 1);
    std::string s;
    for (int i = 0; i < pieces; ++i) s += kPieces[pick(rng)];
    return s;
}

// Mostly well-formed rules with a few faults each.
std::string RandomRules(std::mt19937& rng, int rules) {
    // Values 0 to 5 each bring in one fault and the other 14 of 20 give a well-formed rule. 0
    // leaves out the number, 1 the space, 2 makes the number one too high, 3 adds a line with
    // "Rules", 4 leaves out "EndRule" and 5 adds a second one.
    std::uniform_int_distribution<int> roll(0, 19);
    std::string s;
    for (int i = 1; i <= rules; ++i) {
        int r = roll(rng);
        s += r == 0   ? "Rule"
             : r == 1 ? "Rule" + std::to_string(i)
                      : "Rule " + std::to_string(i + (r == 2));
        s += "\r\nIf A Then B\r\n";
        if (r == 3) s += "// Rules\r\n";
        if (r != 4) s += "EndRule";
        if (r == 5) s += "\r\nEndRule";
        s += "\r\n";
    }
    return s;
}

// The numbering of a file on disk through a buffer of window bytes.
Outcome RunFile(const TempDir& t, const std::string& in, size_t window) {
    vs::RulesState st;
    st.RuleFile = t.Path("file.rul");
    st.RuleSize = vs::RuleIndexName(st.RuleFile);
    // Opening the stream empties the file, so the text of an earlier call in the same directory
    // does not mix with this one.
    std::ofstream(st.RuleFile, std::ios::binary) << in;
    vs::VectorLines list;
    FillList(list, 5, -1);
    vs::ScriptedReporter rep;
    // The window is the size in bytes of the buffer the file is numbered through. It must not
    // change the result.
    EXPECT_EQ(vs::SaveRulesFile(list, st, rep, nullptr, window), 0);
    EXPECT_TRUE(rep.shown.empty());
    Outcome o;
    o.text = Slurp(st.RuleFile);
    o.list = list.All();
    o.index = Slurp(st.RuleSize);
    o.ruleNum = st.RuleNum;
    return o;
}

void ExpectSame(const TempDir& t, const std::string& in, int sel) {
    Outcome f = RunFast(in, sel, t.Path("fast.siz")),
            l = RunLiteral(in, sel, t.Path("literal.siz"));
    // The input is printed with its line breaks escaped, so a failing text can be copied into
    // kCases.
    ASSERT_EQ(f.text, l.text) << "input: " << testing::PrintToString(in);
    ASSERT_EQ(f.list, l.list) << testing::PrintToString(in);
    ASSERT_EQ(f.index, l.index) << testing::PrintToString(in);
    ASSERT_EQ(f.ruleNum, l.ruleNum) << testing::PrintToString(in);
    ASSERT_EQ(f.result, l.result) << testing::PrintToString(in);
    ASSERT_EQ(f.top, l.top) << testing::PrintToString(in);
    // The same through a file read and written a piece at a time, the
    // pieces as small as 16 bytes, so that searches and edits cross them.
    static int turn = 0;
    const size_t windows[] = {16, 37, 1000, size_t(1) << 20};
    Outcome s = RunFile(t, in, windows[turn++ % std::size(windows)]);
    ASSERT_EQ(s.text, l.text) << "from a file: " << testing::PrintToString(in);
    ASSERT_EQ(s.list, l.list) << testing::PrintToString(in);
    ASSERT_EQ(s.index, l.index) << testing::PrintToString(in);
    ASSERT_EQ(s.ruleNum, l.ruleNum) << testing::PrintToString(in);
}

TEST(ReNumRules, MatchesTheChangeByChangeNumbering) {
    // The generator's numbers are fixed by the C++ standard, but the way the distributions use
    // them is not. The same seed can give other texts with another standard library.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> sel(-1, 4);
    TempDir t;
    // The texts have 0 to 39 pieces, so the empty text is among them.
    for (int i = 0; i < 1500; ++i) ExpectSame(t, RandomText(rng, i % 40), sel(rng));
    // From 5 up to 195 rules, long enough for searches and edits to cross the small buffers many
    // times.
    for (int i = 0; i < 20; ++i) ExpectSame(t, RandomRules(rng, 5 + i * 10), sel(rng));
    // Texts that grow by more than the room they are edited in: bare headers
    // become numbered, closed rules several times their size.
    for (int i = 0; i < 3; ++i) ExpectSame(t, RandomText(rng, 3000), sel(rng));
    std::string bare;
    // One piece in seven brings an "EndRule" of its own. The others depend on the numbering to
    // close them, so nearly every header needs both a number and an insertion.
    for (int i = 0; i < 1500; ++i) bare += i % 7 ? "Rule" : "RuleEndRule";
    ExpectSame(t, bare, -1);
}

}  // namespace
