/*
 * Turns lexer tokens into coloured spans for an editor and keeps one lexer state per line, so that
 * a line can be coloured without lexing the text above it. ColourLine does the work for one line;
 * LineStates feeds it the kept start state and hands the spans to the painter. Reset must come
 * first, and an edit goes through Replace before Recolour, which repairs the states that Replace
 * only fills in provisionally.
 */
#include "rules/colouring.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/certainty.h"

namespace vs {

namespace {

ColourClass ClassOf(std::string_view line, const Token& t) {
    switch (t.kind) {
        case TokenKind::RuleKeyword:
            return ColourClass::Keyword;
        case TokenKind::CppKeyword:
            return ColourClass::CppKeyword;
        case TokenKind::Number:
            return ColourClass::Number;
        case TokenKind::String:
        case TokenKind::Char:
            return ColourClass::String;
        case TokenKind::Comment:
            return ColourClass::Comment;
        case TokenKind::Preprocessor:
            return ColourClass::Preprocessor;
        case TokenKind::Identifier:
            // Zero counts as a certainty too; only a negative value means an ordinary name.
            return CertaintyOfWord(TokenText(line, t)) >= 0 ? ColourClass::Certainty
                                                            : ColourClass::Plain;
        case TokenKind::Punct:
            break;
    }
    return ColourClass::Plain;
}

}  // namespace

LexState ColourLine(std::string_view line, LexState in, std::vector<ColourSpan>& out) {
    out.clear();
    // Kept between calls so its room is reused, one per thread.
    thread_local std::vector<Token> tokens;
    tokens.clear();
    LexState next = LexLine(line, 0, line.size(), in, tokens);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // "Rule 12": the header with its number, as one bold span.
        if (t.word == RuleWord::Rule && i + 1 < tokens.size() &&
            tokens[i + 1].kind == TokenKind::Number) {
            const Token& n = tokens[i + 1];
            // With "Rule" at offset 2 and "12" at offset 7, the length is 7 + 2 - 2 = 7, blanks
            // between included.
            out.push_back({t.offset, n.offset + n.length - t.offset, ColourClass::RuleHeader});
            ++i;
            continue;
        }
        ColourClass cls = ClassOf(line, t);
        if (cls != ColourClass::Plain) out.push_back({t.offset, t.length, cls});
    }
    return next;
}

void LineStates::Reset(size_t lines, const LineText& text) {
    starts_.assign(lines, LexState::Normal);
    std::vector<Token> tokens;
    // The last line is not lexed, as no line needs its end state.
    for (size_t i = 0; i + 1 < lines; ++i) {
        std::string_view line = text(i);
        tokens.clear();
        starts_[i + 1] = LexLine(line, 0, line.size(), starts_[i], tokens);
    }
}

void LineStates::Replace(size_t first, size_t removed, size_t added) {
    first = std::min(first, starts_.size());
    // With 5 lines, Replace(3, 4, 1) removes only 2 and leaves 4.
    removed = std::min(removed, starts_.size() - first);
    // The line now at `first` starts where the removed one did; the lines
    // after it are lexed again by the recolouring that follows.
    LexState keep = first < starts_.size() ? starts_[first] : LexState::Normal;
    starts_.erase(starts_.begin() + first, starts_.begin() + first + removed);
    starts_.insert(starts_.begin() + first, added, keep);
    if (first < starts_.size()) starts_[first] = keep;
}

size_t LineStates::Recolour(size_t first, size_t through, const LineText& text,
                            const Painter& paint) {
    const size_t n = starts_.size();
    if (first >= n) return n;
    std::vector<ColourSpan> spans;
    for (size_t i = first;; ++i) {
        LexState next = ColourLine(text(i), starts_[i], spans);
        paint(i, spans);
        if (i + 1 >= n) return n;
        // Equal states mean the lines below would lex as before, so their kept states still hold.
        // After Replace, through must reach the last added line, or a provisional state could
        // match by chance and end the loop early.
        if (i >= through && starts_[i + 1] == next) return i + 1;
        starts_[i + 1] = next;
    }
}

void LineStates::PaintLines(size_t first, size_t end, const LineText& text,
                            const Painter& paint) const {
    std::vector<ColourSpan> spans;
    for (size_t i = first; i < std::min(end, starts_.size()); ++i) {
        ColourLine(text(i), starts_[i], spans);
        paint(i, spans);
    }
}

bool ColouredFile(std::string_view path) {
    size_t dot = path.find_last_of('.');
    // A separator after the last dot puts that dot in a directory name: "a.d/readme" has no
    // extension.
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos)
        return false;
    std::string ext(path.substr(dot + 1));
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* e : {"rul", "h", "hpp", "c", "cpp", "cc"})
        if (ext == e) return true;
    return false;
}

}  // namespace vs
