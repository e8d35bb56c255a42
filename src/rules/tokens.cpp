#include "rules/tokens.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "core/cnames.h"

namespace vs {

namespace {

constexpr std::array<std::string_view, 15> kRuleWords = {
    "Rule",  "EndRule",  "ForAll", "EndForAll", "If",   "EndIf", "IfOr",      "EndIfOr",
    "IfXor", "EndIfXor", "IfAny",  "EndIfAny",  "Then", "Else",  "Otherwise",
};

// Open addressing over a hash of the length and three characters: a word
// costs one or two comparisons.
class WordTable {
  public:
    template <size_t N>
    constexpr explicit WordTable(const std::array<std::string_view, N>& words) : slots_{} {
        for (auto& s : slots_) s.index = -1;
        for (size_t i = 0; i < N; ++i) {
            size_t h = Hash(words[i]);
            while (slots_[h].index >= 0) h = (h + 1) % kSlots;
            const std::string_view w = words[i];
            slots_[h] = Slot{Word(w.data(), w.size() < 8 ? w.size() : 8),
                             w.size() > 8 ? Word(w.data() + w.size() - 8, 8) : 0, int16_t(i),
                             uint8_t(w.size())};
        }
    }
    // A word is compared as its first and last 8 bytes (at most 16 in all),
    // with no call.
    // A text that goes on for 8 bytes past the word's start (readable up to
    // limit) gives a short word's head in one load, masked, instead of a
    // byte at a time.
    int Find(std::string_view w, const char* limit = nullptr) const {
        if (w.size() < 2 || w.size() > 16) return -1;
        const size_t n = w.size();
        uint64_t head = 0, tail = 0;
        if (n >= 8) {
            std::memcpy(&head, w.data(), 8);
            if (n > 8) std::memcpy(&tail, w.data() + n - 8, 8);
        } else if (std::endian::native == std::endian::little && limit && limit - w.data() >= 8) {
            std::memcpy(&head, w.data(), 8);
            head &= (uint64_t(1) << (8 * n)) - 1;
        } else {
            head = Word(w.data(), n);
        }
        if constexpr (std::endian::native != std::endian::little) {
            head = Word(w.data(), n < 8 ? n : 8);
            tail = n > 8 ? Word(w.data() + n - 8, 8) : 0;
        }
        for (size_t h = Hash(w); slots_[h].index >= 0; h = (h + 1) % kSlots) {
            const Slot& s = slots_[h];
            if (s.length == n && s.head == head && s.tail == tail) return s.index;
        }
        return -1;
    }

  private:
    struct Slot {
        uint64_t head, tail;
        int16_t index;
        uint8_t length;
    };
    // Up to 8 bytes as a little-endian number.
    static constexpr uint64_t Word(const char* p, size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t(uint8_t(p[i])) << (8 * i);
        return v;
    }
    static constexpr size_t kSlots = 256;
    static constexpr size_t Hash(std::string_view w) {
        return (w.size() * 97 + uint8_t(w[0]) * 31 + uint8_t(w[1]) * 7 + uint8_t(w.back())) %
               kSlots;
    }
    std::array<Slot, kSlots> slots_;
};

constexpr bool CapitalsApart() {
    for (std::string_view w : kRuleWords)
        if (!(w[0] >= 'A' && w[0] <= 'Z')) return false;
    for (std::string_view w : kCppKeywords)
        if (w[0] >= 'A' && w[0] <= 'Z') return false;
    return true;
}
static_assert(CapitalsApart(), "the lexer looks a word up in one table by its first letter");

constexpr WordTable kRuleTable(kRuleWords);
constexpr WordTable kCppTable(kCppKeywords);
const WordTable& RuleTable() {
    return kRuleTable;
}
const WordTable& CppTable() {
    return kCppTable;
}

enum Cls : uint8_t { kOther, kSpace, kNewline, kIdent, kDigit, kQuote, kApos, kSlash, kHash, kDot };

constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> c{};
    for (int i = 0; i < 256; ++i) {
        if (i == ' ' || i == '\t' || i == '\r' || i == '\v' || i == '\f')
            c[i] = kSpace;
        else if (i == '\n')
            c[i] = kNewline;
        else if ((i >= 'a' && i <= 'z') || (i >= 'A' && i <= 'Z') || i == '_')
            c[i] = kIdent;
        else if (i >= '0' && i <= '9')
            c[i] = kDigit;
    }
    c['"'] = kQuote;
    c['\''] = kApos;
    c['/'] = kSlash;
    c['#'] = kHash;
    c['.'] = kDot;
    return c;
}
constexpr std::array<uint8_t, 256> kCls = MakeClasses();

bool IdentChar(char c) {
    uint8_t k = kCls[uint8_t(c)];
    return k == kIdent || k == kDigit;
}

// Two-character operators; the rest stand alone.
bool Pair(char a, char b) {
    switch (a) {
        case '-':
            return b == '>' || b == '-' || b == '=';
        case ':':
            return b == ':';
        case '=':
        case '!':
        case '*':
        case '/':
        case '%':
        case '^':
            return b == '=';
        case '<':
            return b == '=' || b == '<';
        case '>':
            return b == '=' || b == '>';
        case '&':
            return b == '&' || b == '=';
        case '|':
            return b == '|' || b == '=';
        case '+':
            return b == '+' || b == '=';
    }
    return false;
}

// The token in two stores, of 8 and 4 bytes: a reader that loads its first
// 8 bytes at once then takes them straight from the store (written field by
// field, the load waits for the stores to reach the cache).
[[gnu::always_inline]] inline void Store(Token& t, TokenKind k, RuleWord w, uint32_t offset,
                                         uint32_t length) {
    if constexpr (std::endian::native == std::endian::little && offsetof(Token, kind) == 0 &&
                  offsetof(Token, word) == 1 && offsetof(Token, offset) == 4 &&
                  offsetof(Token, length) == 8 && sizeof(Token) == 12) {
        const uint64_t head =
            uint64_t(uint8_t(k)) | uint64_t(uint8_t(w)) << 8 | uint64_t(offset) << 32;
        std::memcpy(reinterpret_cast<char*>(&t), &head, 8);
        std::memcpy(reinterpret_cast<char*>(&t) + 8, &length, 4);
    } else {
        t = Token{k, w, offset, length};
    }
}

}  // namespace

std::span<const std::string_view> RuleWordNames() {
    return kRuleWords;
}

RuleWord RuleWordOf(std::string_view word) {
    return RuleWord(RuleTable().Find(word));
}

bool IsCppKeyword(std::string_view word) {
    return CppTable().Find(word) >= 0;
}

Lexer::Lexer(std::string_view text, size_t from, size_t end, LexState state)
    : p_(text.data()), at_(from), end_(end < text.size() ? end : text.size()), state_(state) {}

bool Lexer::Next(Token& t) {
    const char* p = p_;
    size_t i = at_;
    const size_t end = end_;
    auto emit = [&](TokenKind k, size_t from, RuleWord word = RuleWord::None) {
        Store(t, k, word, uint32_t(from), uint32_t(i - from));
        at_ = i;
        lineStart_ = false;
        return true;
    };
    if (state_ == LexState::InComment) {
        const size_t from = i;
        while (i < end && !(p[i] == '*' && i + 1 < end && p[i + 1] == '/')) ++i;
        if (i < end) {
            i += 2;
            state_ = LexState::Normal;
        }
        if (i > from) return emit(TokenKind::Comment, from);
    }
    for (; i < end; ++i) {
        const uint8_t c = kCls[uint8_t(p[i])];
        if (c == kSpace) continue;
        if (c == kNewline) {
            lineStart_ = true;
            continue;
        }
        break;
    }
    if (i >= end) {
        at_ = i;
        return false;
    }
    const size_t from = i;
    // A word is most tokens: tested first, so that its branch is predicted
    // instead of taking the jump through the table of the switch below.
    if (kCls[uint8_t(p[i])] == kIdent) {
        while (++i < end && IdentChar(p[i])) {
        }
        // The rule language's keywords all begin with a capital, the C++
        // keywords never: one table to look in.
        std::string_view w(p + from, i - from);
        if (p[from] >= 'A' && p[from] <= 'Z') {
            const int rule = kRuleTable.Find(w, p + end);
            if (rule >= 0) return emit(TokenKind::RuleKeyword, from, RuleWord(rule));
            return emit(TokenKind::Identifier, from);
        }
        return emit(kCppTable.Find(w, p + end) >= 0 ? TokenKind::CppKeyword : TokenKind::Identifier,
                    from);
    }
    switch (kCls[uint8_t(p[i])]) {
        case kDot:
            if (!(i + 1 < end && kCls[uint8_t(p[i + 1])] == kDigit)) break;
            [[fallthrough]];
        case kDigit:
            // Digits, letters, dots, and a sign right after an exponent.
            while (++i < end) {
                const char c = p[i];
                if (IdentChar(c) || c == '.' || c == '\'') continue;
                if ((c == '+' || c == '-') &&
                    (p[i - 1] == 'e' || p[i - 1] == 'E' || p[i - 1] == 'p' || p[i - 1] == 'P'))
                    continue;
                break;
            }
            return emit(TokenKind::Number, from);
        case kQuote:
        case kApos: {
            const char q = p[i];
            while (++i < end && p[i] != q && p[i] != '\n')
                if (p[i] == '\\' && i + 1 < end && p[i + 1] != '\n') ++i;
            if (i < end && p[i] == q) ++i;
            return emit(q == '"' ? TokenKind::String : TokenKind::Char, from);
        }
        case kSlash:
            if (i + 1 < end && p[i + 1] == '/') {
                const void* nl = std::memchr(p + i, '\n', end - i);
                i = nl ? size_t(static_cast<const char*>(nl) - p) : end;
                return emit(TokenKind::Comment, from);
            }
            if (i + 1 < end && p[i + 1] == '*') {
                i += 2;
                state_ = LexState::InComment;
                while (i < end && !(p[i] == '*' && i + 1 < end && p[i + 1] == '/')) ++i;
                if (i < end) {
                    i += 2;
                    state_ = LexState::Normal;
                }
                return emit(TokenKind::Comment, from);
            }
            break;
        case kHash:
            if (lineStart_) {
                // The directive runs to the end of its line, and on over a
                // line end escaped by a backslash.
                while (i < end && p[i] != '\n') {
                    if (p[i] == '\\' && i + 1 < end && (p[i + 1] == '\n' || p[i + 1] == '\r')) {
                        i += p[i + 1] == '\r' && i + 2 < end && p[i + 2] == '\n' ? 3 : 2;
                        continue;
                    }
                    ++i;
                }
                while (i > from && (p[i - 1] == '\r')) --i;
                return emit(TokenKind::Preprocessor, from);
            }
            break;
    }
    i += i + 1 < end && Pair(p[i], p[i + 1]) ? 2 : 1;
    return emit(TokenKind::Punct, from);
}

LexState LexLine(std::string_view text, size_t from, size_t end, LexState in,
                 std::vector<Token>& out) {
    Lexer lex(text, from, end, in);
    for (Token t; lex.Next(t);) out.push_back(t);
    return lex.State();
}

}  // namespace vs
