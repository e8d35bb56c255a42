// What an editor paints where in a rules text: the tokens of the shared
// lexer sorted into a few colour classes, a line at a time, and the lexer
// states that let an edit recolour only the lines it touched.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "rules/tokens.h"

namespace vs {

enum class ColourClass : uint8_t {
    Plain,
    Keyword,  // the rule language's block words
    CppKeyword,
    Certainty,  // FULL ... NULL
    String,     // strings and character literals
    Comment,
    Number,
    Preprocessor,
    RuleHeader,  // "Rule 12", shown bold
};

struct ColourSpan {
    uint32_t from;  // bytes from the line's start
    uint32_t length;
    ColourClass cls;
};

// The spans of one line (without its line end) that are not Plain, in order,
// replacing out; returns the state the next line starts in.
LexState ColourLine(std::string_view line, LexState in, std::vector<ColourSpan>& out);

// The start state of every line of a text, kept over its edits.
class LineStates {
  public:
    using LineText = std::function<std::string_view(size_t line)>;
    using Painter = std::function<void(size_t line, const std::vector<ColourSpan>&)>;

    // A whole new text of `lines` lines; every line's start state from lexing
    // it once.
    void Reset(size_t lines, const LineText& text);
    // Lines [first, first + removed) were replaced by `added` lines.
    void Replace(size_t first, size_t removed, size_t added);
    // Paints lines first..through (clamped to the text) and then the lines
    // after them while their start state differs from the one kept: an edit
    // that opens or closes a block comment runs on, any other stops at its
    // last line. Returns the line after the last painted.
    size_t Recolour(size_t first, size_t through, const LineText& text, const Painter& paint);
    // Paints lines [first, end) with the states kept (a view scrolled onto
    // lines not painted yet).
    void PaintLines(size_t first, size_t end, const LineText& text, const Painter& paint) const;

    size_t Lines() const { return starts_.size(); }
    LexState Start(size_t line) const { return starts_[line]; }

  private:
    std::vector<LexState> starts_;
};

// Rules, headers and extern sources are coloured; other files stay plain.
bool ColouredFile(std::string_view path);

}  // namespace vs
