// The tokens of a rules text: C++ with the rule language's keywords. One
// lexer serves every reader of rules: the deep checks walk its tokens, an
// editor colours them (kind, byte offset and length per token, and a line
// at a time: the state at a line's end is all the next line needs).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vs {

enum class TokenKind : uint8_t {
    Identifier,
    RuleKeyword,  // Rule, EndRule, If ... Otherwise
    CppKeyword,
    Number,
    String,  // "..." (an unclosed one ends with its line)
    Char,    // '...'
    Comment,
    Preprocessor,  // a line starting with '#', whole
    Punct,         // an operator or separator: "==", "->", "(" ...
};

// The rule language's keywords.
enum class RuleWord : int8_t {
    None = -1,
    Rule,
    EndRule,
    ForAll,
    EndForAll,
    If,
    EndIf,
    IfOr,
    EndIfOr,
    IfXor,
    EndIfXor,
    IfAny,
    EndIfAny,
    Then,
    Else,
    Otherwise,
};
struct Token {
    TokenKind kind;
    RuleWord word = RuleWord::None;  // which one, for a RuleKeyword
    uint32_t offset;                 // bytes from the start of the text
    uint32_t length;
};

// What a line inherits from the lines before it.
enum class LexState : uint8_t { Normal, InComment };

RuleWord RuleWordOf(std::string_view word);
// Every keyword of the rule language, in RuleWord order.
std::span<const std::string_view> RuleWordNames();
bool IsCppKeyword(std::string_view word);

// Reads tokens one by one from text[from, end); whitespace and line ends are
// skipped. A block comment runs on over line ends as one token.
class Lexer {
  public:
    explicit Lexer(std::string_view text, size_t from = 0, LexState state = LexState::Normal)
        : Lexer(text, from, text.size(), state) {}
    Lexer(std::string_view text, size_t from, size_t end, LexState state);
    bool Next(Token& t);
    // Normal, or InComment when the text ended inside a block comment.
    LexState State() const { return state_; }

  private:
    const char* p_;
    size_t at_, end_;
    LexState state_;
    bool lineStart_ = true;  // only blanks since the last line end
};

// The tokens of one line text[from, end) (without its line end), appended to
// out; returns the state the next line starts in. A changed line needs the
// lines after it lexed again only until their start state is the same.
LexState LexLine(std::string_view text, size_t from, size_t end, LexState in,
                 std::vector<Token>& out);

// The token's text; t must come from text.
inline std::string_view TokenText(std::string_view text, const Token& t) {
    return {text.data() + t.offset, t.length};
}

}  // namespace vs
