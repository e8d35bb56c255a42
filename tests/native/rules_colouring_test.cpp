// Colour classes of rules lines, and the recolouring of an edit that touches
// only the lines it must.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rules/colouring.h"

namespace {

// The short labels keep the expected strings in the tests readable. A colour class added without a
// case here would show up as "?".
const char* Name(vs::ColourClass c) {
    switch (c) {
        case vs::ColourClass::Plain:
            return "plain";
        case vs::ColourClass::Keyword:
            return "key";
        case vs::ColourClass::CppKeyword:
            return "cpp";
        case vs::ColourClass::Certainty:
            return "cert";
        case vs::ColourClass::String:
            return "str";
        case vs::ColourClass::Comment:
            return "com";
        case vs::ColourClass::Number:
            return "num";
        case vs::ColourClass::Preprocessor:
            return "pre";
        case vs::ColourClass::RuleHeader:
            return "head";
    }
    return "?";
}

// "cls[text]" for each span.
std::string Spans(std::string_view line, vs::LexState in = vs::LexState::Normal,
                  vs::LexState* out = nullptr) {
    std::vector<vs::ColourSpan> spans;
    vs::LexState next = vs::ColourLine(line, in, spans);
    // The state passed in is a copy and out is written after the line is lexed, so a caller may
    // use one variable for both, as the block comment test does with st.
    if (out) *out = next;
    std::string s;
    for (const auto& sp : spans)
        s += std::string(s.empty() ? "" : " ") + Name(sp.cls) + "[" +
             std::string(line.substr(sp.from, sp.length)) + "]";
    return s;
}

TEST(RulesColouring, EachTokenClassHasItsColour) {
    struct Case {
        const char* line;
        const char* spans;
    } cases[] = {
        {"Rule 12 If (hot >= HIGH) Then", "head[Rule 12] key[If] cert[HIGH] key[Then]"},
        {"EndRule", "key[EndRule]"},
        {"Rule", "key[Rule]"},  // a header without its number yet
        {"  x = 0.5; // half", "num[0.5] com[// half]"},
        {"put_box(\"a // b\", 'c');", "str[\"a // b\"] str['c']"},
        {"#include \"x.h\"", "pre[#include \"x.h\"]"},
        {"int n = NULL; return FULLY;", "cpp[int] cert[NULL] cpp[return]"},
        {"s = \"open", "str[\"open]"},  // an unclosed string ends with its line
        {"a /* b */ c", "com[/* b */]"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Spans(c.line), c.spans) << c.line;
}

// Each line starts in the state the line before it ended in. "If still" holds a keyword, but it
// begins inside the comment and so comes out as one comment span.
TEST(RulesColouring, ABlockCommentCarriesOverLines) {
    vs::LexState st;
    EXPECT_EQ(Spans("x /* open", vs::LexState::Normal, &st), "com[/* open]");
    EXPECT_EQ(st, vs::LexState::InComment);
    EXPECT_EQ(Spans("If still", st, &st), "com[If still]");
    EXPECT_EQ(Spans("end */ Then", st, &st), "com[end */] key[Then]");
    EXPECT_EQ(st, vs::LexState::Normal);
}

// A text and its kept line states side by side. Both must change by the same lines, which is why
// edits go through Edit.
struct Doc {
    std::vector<std::string> lines;
    vs::LineStates states;
    std::vector<size_t> painted;
    vs::LineStates::LineText Text() const {
        // The views point into lines and the closure holds this, so the result must be used before
        // the lines change. The calls here ask for a new one each time.
        return [this](size_t i) { return std::string_view(lines[i]); };
    }
    vs::LineStates::Painter Paint() {
        return [this](size_t i, const std::vector<vs::ColourSpan>&) { painted.push_back(i); };
    }
    // Lines [first, first + removed) become `with`; returns the lines painted.
    std::vector<size_t> Edit(size_t first, size_t removed, std::vector<std::string> with) {
        // The text changes first, Replace then shifts the kept states by the same counts, and
        // Recolour comes last because it reads the new text through Text().
        lines.erase(lines.begin() + first, lines.begin() + first + removed);
        lines.insert(lines.begin() + first, with.begin(), with.end());
        states.Replace(first, removed, with.size());
        painted.clear();
        // With nothing put in, the range is still the one line at first, since it now follows a
        // different line. After the tail is deleted, first equals the number of lines, so Recolour
        // is also called with a line past the end.
        size_t last = first + (with.empty() ? 0 : with.size() - 1);
        states.Recolour(first, last, Text(), Paint());
        return painted;
    }
    // The states kept agree with a text lexed from its start.
    void ExpectFresh() const {
        vs::LineStates fresh;
        fresh.Reset(lines.size(), Text());
        // The counts must agree before the loop asks both sides for the start of each line.
        ASSERT_EQ(fresh.Lines(), states.Lines());
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(fresh.Start(i), states.Start(i)) << "line " << i;
    }
};

TEST(RulesColouring, AnEditRecoloursItsLinesAndOnlyAsFarAsTheStateChanges) {
    Doc d;
    d.lines = {"Rule 1 If a", "Then b;", "EndRule", "Rule 2 If c", "Then d;", "EndRule"};
    d.states.Reset(d.lines.size(), d.Text());
    EXPECT_EQ(d.Edit(1, 1, {"Then bb;"}), (std::vector<size_t>{1}));
    EXPECT_EQ(d.Edit(1, 1, {"Then b; /* off"}), (std::vector<size_t>{1, 2, 3, 4, 5}));
    d.ExpectFresh();
    EXPECT_EQ(d.Edit(4, 1, {"Then d; */"}), (std::vector<size_t>{4, 5}));
    d.ExpectFresh();
    // Closed at line 4, so line 5 starts as it did.
    EXPECT_EQ(d.Edit(1, 1, {"Then b;"}), (std::vector<size_t>{1, 2, 3, 4}));
    d.ExpectFresh();
    // A line split in two, and two joined.
    EXPECT_EQ(d.Edit(3, 1, {"Rule 2", " If c"}), (std::vector<size_t>{3, 4}));
    EXPECT_EQ(d.Edit(3, 2, {"Rule 2 If c"}), (std::vector<size_t>{3}));
    d.ExpectFresh();
}

TEST(RulesColouring, RandomEditsKeepTheStatesOfAFreshLexing) {
    const char* pieces[] = {"/*", "*/", "x", " ", "\"", "//", "Rule 3", "If", "'"};
    std::mt19937 rng(7);
    Doc d;
    for (int i = 0; i < 40; ++i) d.lines.push_back("a = b;");
    d.states.Reset(d.lines.size(), d.Text());
    for (int round = 0; round < 2000; ++round) {
        size_t first = rng() % d.lines.size();
        // Clipped to the lines from first on, since Edit erases without checking the range.
        size_t removed = std::min<size_t>(rng() % 3, d.lines.size() - first);
        std::vector<std::string> with(rng() % 3);
        for (auto& l : with)
            for (int k = rng() % 4; k >= 0; --k) l += pieces[rng() % std::size(pieces)];
        // An edit that would leave no lines is skipped, because the next round takes rng() modulo
        // the number of lines.
        if (d.lines.size() - removed + with.size() == 0) continue;
        d.Edit(first, removed, with);
        d.ExpectFresh();
        // A failed ASSERT in ExpectFresh returns from that function alone. Without this check the
        // remaining rounds would repeat the same failure.
        if (HasFatalFailure()) return;
    }
}

TEST(RulesColouring, RulesHeadersAndSourcesAreColoured) {
    for (const char* p : {"a.rul", "C:\\x\\untitled.rul", "eng.H", "ext.cpp", "x.c"})
        EXPECT_TRUE(vs::ColouredFile(p)) << p;
    for (const char* p : {"untitled", "a.tag", "dir.rul\\file", "notes.txt", "a.vrn"})
        EXPECT_FALSE(vs::ColouredFile(p)) << p;
}

}  // namespace
