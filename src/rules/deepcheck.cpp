#include "rules/deepcheck.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "core/certainty.h"
#include "core/fileio.h"
#include "rules/tokens.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vs {

namespace {

// Names every rule may use besides the project's own and the certainty
// words: the runtime's, and standard names that are no calls (calls and
// types are never taken for unknown names).
constexpr std::string_view kKnownNames[] = {
    "PF",
    "DDEinfo",
    "Items",
    "hora",
    "ActivatSB",
    "MAXPASSES",
    "MAXNUMTICKS",
    "MAXFACTS",
    "trace_on",
    "CERTAINTY",
    "DATAFACT",
    "DATAFACTRESULT",
    "INFERENCE_ENGINE",
    "std",
    "vorn",
    "size_t",
    "FILE",
    "stdin",
    "stdout",
    "stderr",
    "EOF",
    "errno",
    "RAND_MAX",
    "INT_MAX",
    "INT_MIN",
    "LONG_MAX",
    "LONG_MIN",
    "UINT_MAX",
    "DBL_MAX",
    "DBL_MIN",
    "DBL_EPSILON",
    "FLT_MAX",
    "M_PI",
    "M_E",
    "HUGE_VAL",
    "INFINITY",
    "NAN",
    "CHAR_MAX",
    "EXIT_SUCCESS",
    "EXIT_FAILURE",
    "__FILE__",
    "__LINE__",
    "__func__",
};

// The value of a certainty word, a number or true/false; -1 for anything else.
double ConstantValue(std::string_view text, TokenKind kind) {
    if (kind == TokenKind::Number) {
        std::string s(text);
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        if (end == s.c_str()) return -1;
        return v;
    }
    if (text == "true") return 1;
    if (text == "false") return 0;
    return CertaintyOfWord(text);
}

enum NameKind : uint8_t { kUnknown, kFact, kResult, kLocal, kKnown, kEveryFact };

struct Name {
    explicit Name(NameKind k = kUnknown) : kind(k) {}
    NameKind kind;
    int result = -1;  // index into the project's results (kResult)
    int fact = -1;    // index into the system's facts (kFact)
    bool reported = false;
    long long line = 0;  // the first use of an unknown name
    std::string rule;
};

struct Effect {
    int result;
    double certainty;  // -1: not known; 0 for a retraction
    bool retract;
    size_t offset;
};

struct Block {
    RuleWord kind;
    size_t condFrom = 0, condTo = 0;  // token indexes of the condition
    bool inCondition = true;
    bool hasElse = false;
    size_t elseOffset = 0;
    size_t startOffset = 0;
    bool topLevel = false;  // not inside another block or a ForAll
    std::vector<Effect> then, other;
    bool inOther = false;  // past its Else or Otherwise
    // The part being read: a reference into this block, taken anew each time
    // since the stack of blocks moves them when it grows.
    std::vector<Effect>& Part() { return inOther ? other : then; }
};

// The blocks open in a rule. The blocks and their lists of effects are kept
// from rule to rule, so that a rule costs no allocation once the first few
// have been read.
class BlockStack {
  public:
    bool empty() const { return n_ == 0; }
    Block& back() { return items_[n_ - 1]; }
    // A new block on top, as a fresh Block would be but for its lists' room.
    Block& Push() {
        if (n_ == items_.size()) items_.emplace_back();
        Block& b = items_[n_++];
        std::vector<Effect> then = std::move(b.then), other = std::move(b.other);
        b = Block{};
        then.clear();
        other.clear();
        b.then = std::move(then);
        b.other = std::move(other);
        return b;
    }
    void pop_back() { --n_; }
    void clear() { n_ = 0; }

  private:
    std::vector<Block> items_;
    size_t n_ = 0;
};

struct Edge {
    int from, to, sign;
    std::string rule;
    long long line;
};

[[gnu::always_inline]] inline bool Same(std::string_view w, std::string_view s) {
    if (w.size() != s.size()) return false;
    switch (s.size()) {
        case 1:
            return w[0] == s[0];
        case 2:
            return w[0] == s[0] && w[1] == s[1];
        default:
            return std::memcmp(w.data(), s.data(), s.size()) == 0;
    }
}

// The names of a system looked up by their text, in front of the map that
// holds them (whose order the findings keep): open addressing on a hash of
// the length and the first and last eight bytes, one probe for most names,
// which are then compared as those two words. A name that is not in the map
// is kept too, as nullptr.
template <class V>
class NameCache {
  public:
    void Clear() {
        slots_.assign(64, Slot{});
        mask_ = 63;
        used_ = 0;
    }
    // The entry for w; found is false for a name not seen before (its entry
    // then waits for Set). The text of w is readable up to limit.
    V*& Entry(std::string_view w, bool& found, const char* limit) {
        if (2 * (used_ + 1) > mask_ + 1) Grow();
        uint64_t head, tail;
        Words(w, limit, head, tail);
        const size_t mask = mask_;  // kept: the size of a slot is no power of two
        for (size_t h = Hash(head, tail, w.size()) & mask;; h = (h + 1) & mask) {
            Slot& s = slots_[h];
            if (!s.p) {
                s = Slot{w.data(), uint32_t(w.size()), head, tail, nullptr};
                ++used_;
                found = false;
                return s.v;
            }
            if (s.n == w.size() && s.head == head && s.tail == tail &&
                (w.size() <= 16 || std::memcmp(s.p + 8, w.data() + 8, w.size() - 16) == 0)) {
                found = true;
                return s.v;
            }
        }
    }

  private:
    struct Slot {
        const char* p = nullptr;
        uint32_t n = 0;
        uint64_t head = 0, tail = 0;  // the first 8 bytes (fewer, the rest 0) and the last 8
        V* v = nullptr;
    };
    // A short name is one load, masked, where its text goes on for 8 bytes.
    static void Words(std::string_view w, const char* limit, uint64_t& head, uint64_t& tail) {
        head = tail = 0;
        const size_t n = w.size();
        if (n >= 8) {
            std::memcpy(&head, w.data(), 8);
            std::memcpy(&tail, w.data() + n - 8, 8);
        } else if (std::endian::native == std::endian::little && limit - w.data() >= 8) {
            std::memcpy(&head, w.data(), 8);
            head &= (uint64_t(1) << (8 * n)) - 1;
        } else {
            for (size_t i = 0; i < n; ++i) head |= uint64_t(uint8_t(w[i])) << (8 * i);
        }
    }
    static size_t Hash(uint64_t a, uint64_t b, size_t n) {
        uint64_t h = (a ^ std::rotl(b, 23) ^ (uint64_t(n) << 56)) * 0x9E3779B97F4A7C15u;
        return size_t(h ^ (h >> 29));
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot{});
        const size_t mask = mask_ = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.p) continue;
            size_t h = Hash(s.head, s.tail, s.n) & mask;
            while (slots_[h].p) h = (h + 1) & mask;
            slots_[h] = s;
        }
    }
    std::vector<Slot> slots_ = std::vector<Slot>(64);
    size_t mask_ = 63;
    size_t used_ = 0;
};

// Two independent 64-bit hashes of a run of token texts, eight bytes at a
// step; each text ends with its length, so that "ab" "c" differs from "a" "bc".
struct Hash2 {
    uint64_t a = 1469598103934665603u, b = 0x9E3779B97F4A7C15u;
    void Add(std::string_view s) {
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            Step(w);
        }
        uint64_t w = uint64_t(s.size()) << 56;  // and the last bytes, the first lowest
        const char* p = s.data() + i;
        const size_t rest = s.size() - i;
        if constexpr (std::endian::native == std::endian::little) {
            int k = 0;
            if (rest & 4) {
                uint32_t x;
                std::memcpy(&x, p, 4);
                w ^= uint64_t(x);
                p += 4;
                k = 32;
            }
            if (rest & 2) {
                uint16_t x;
                std::memcpy(&x, p, 2);
                w ^= uint64_t(x) << k;
                p += 2;
                k += 16;
            }
            if (rest & 1) w ^= uint64_t(uint8_t(*p)) << k;
        } else {
            for (size_t j = 0; j < rest; ++j) w ^= uint64_t(uint8_t(p[j])) << (8 * j);
        }
        Step(w);
    }
    void Step(uint64_t w) {
        a = std::rotl((a ^ w) * 0x9FB21C651E98DF25u, 29);
        b = std::rotl((b + w) * 0xC2B2AE3D27D4EB4Fu, 31) ^ a;
    }
    bool operator==(const Hash2&) const = default;
};
struct Hash2Hash {
    size_t operator()(const Hash2& h) const { return size_t(h.a ^ (h.b >> 1)); }
};

// The line ends in [from, to): eight bytes at a time, each byte equal to
// '\n' found exactly (no carry between the bytes) and the eight summed by one
// multiplication.
long long LineEnds(const char* from, const char* to) {
    long long n = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time where the processor has them: up to 255
    // blocks counted in bytes, then summed.
    const __m128i nl = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    while (to - from >= 16) {
        const size_t blocks = std::min<size_t>(size_t(to - from) / 16, 255);
        __m128i acc = zero;
        for (size_t k = 0; k < blocks; ++k, from += 16)
            acc = _mm_sub_epi8(
                acc, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), nl));
        const __m128i sum = _mm_sad_epu8(acc, zero);
        n += _mm_cvtsi128_si32(sum) + _mm_extract_epi16(sum, 4);
    }
#endif
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu, kNl = 0x0A0A0A0A0A0A0A0Au;
    for (; to - from >= 8; from += 8) {
        uint64_t w;
        std::memcpy(&w, from, 8);
        const uint64_t y = w ^ kNl;  // a zero byte where w holds '\n'
        const uint64_t high = ~(((y & kLow7) + kLow7) | y | kLow7);  // 0x80 per '\n'
        n += (high >> 7) * 0x0101010101010101u >> 56;                // summed in the top byte
    }
    for (; from < to; ++from) n += *from == '\n';
    return n;
}

// The token hash of each rule text met before, by the bytes of the text
// from its first token to its last: the same bytes lex to the same tokens,
// so a copy of a rule is known by one pass over its bytes (four lanes of
// eight, no chain between them) instead of a hash of token after token.
class SpanTable {
  public:
    void Clear() {
        slots_.assign(64, Slot{});
        used_ = 0;
    }
    // The slot of the span; fresh when it is not seen before (its hash then
    // waits to be set).
    Hash2& Entry(std::string_view w, bool& fresh) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        const uint64_t h = Hash(w);
        const size_t mask = slots_.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.p) {
                s = Slot{w.data(), w.size(), h, {}};
                ++used_;
                fresh = true;
                return s.tokens;
            }
            if (s.h == h && s.n == w.size() && std::memcmp(s.p, w.data(), w.size()) == 0) {
                fresh = false;
                return s.tokens;
            }
        }
    }

  private:
    struct Slot {
        const char* p = nullptr;
        size_t n = 0;
        uint64_t h = 0;
        Hash2 tokens;
    };
    static uint64_t Hash(std::string_view w) {
        constexpr uint64_t k = 0x9E3779B97F4A7C15u;
        uint64_t l[4] = {1, 2, 3, 4};
        const char* p = w.data();
        size_t n = w.size();
        auto block = [&](const char* at) {
            for (int j = 0; j < 4; ++j) {
                uint64_t x;
                std::memcpy(&x, at + 8 * j, 8);
                l[j] = std::rotl((l[j] ^ x) * k, 31);
            }
        };
        uint64_t tail = n;
        if (n >= 32) {
            for (; n >= 32; p += 32, n -= 32) block(p);
            if (n > 0) block(w.data() + w.size() - 32);  // the last bytes, overlapping
        } else {
            for (size_t j = 0; j < n; ++j) tail = tail * 131 + uint8_t(p[j]);
        }
        uint64_t h =
            (l[0] ^ std::rotl(l[1], 17) ^ std::rotl(l[2], 33) ^ std::rotl(l[3], 49) ^ tail * k) * k;
        return h ^ (h >> 31) ^ uint64_t(w.size());
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot{});
        const size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.p) continue;
            size_t i = size_t(s.h) & mask;
            while (slots_[i].p) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_ = std::vector<Slot>(64);
    size_t used_ = 0;
};

// Adds every identifier of a text to a set of names.
void NamesOf(std::string_view text, std::unordered_set<std::string_view>& out) {
    Lexer lex(text);
    for (Token t; lex.Next(t);) {
        if (t.kind == TokenKind::Identifier) out.insert(TokenText(text, t));
        if (t.kind == TokenKind::Preprocessor)
            NamesOf(TokenText(text, t).substr(1), out);  // #define NAME
    }
}

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

class Checker {
  public:
    explicit Checker(const DeepProject& pro) : pro_(pro) {
        for (size_t i = 0; i < pro.results.size(); ++i)
            resultIndex_.emplace(pro.results[i], int(i));
        concluded_.assign(pro.results.size(), false);
        read_.assign(pro.results.size(), false);
        opposite_.resize(pro.results.size());
        // Results concluded and read outside the rules: main, extern files,
        // headers and initial facts.
        auto outside = [&](std::string_view text) { ScanText(text); };
        outside(pro.main);
        for (const std::string& e : pro.externs) outside(e);
        for (const DeepSystem& s : pro.systems) {
            outside(s.header);
            for (const std::string& v : s.initialValues) outside(v);
            for (const std::string& op : s.opposites) {
                auto [a, b] = Pair(op);
                if (a >= 0 && b >= 0) {
                    opposite_[a].push_back(b);
                    opposite_[b].push_back(a);
                }
            }
        }
        for (const std::string& e : pro.externs) NamesOf(e, outsideNames_);
    }

    std::vector<DeepFinding> Run() {
        std::vector<DeepFinding> out;
        for (const DeepSystem& s : pro_.systems) System(s, out);
        for (size_t r = 0; r < pro_.results.size(); ++r) {
            bool oppositeRead = false;
            for (int o : opposite_[r]) oppositeRead = oppositeRead || read_[o];
            if (!concluded_[r])
                Add(out, DeepFinding::Project, "V003", pro_.file, "", 0,
                    "result " + Quote(pro_.results[r]) + " is concluded by no rule");
            else if (!read_[r] && !oppositeRead)
                Add(out, DeepFinding::Project, "V004", pro_.file, "", 0,
                    "result " + Quote(pro_.results[r]) +
                        " is concluded but read by no rule, header or main file");
        }
        return out;
    }

  private:
    static void Add(std::vector<DeepFinding>& out, DeepFinding::Scope scope, const char* code,
                    const std::string& file, const std::string& rule, long long line,
                    std::string message) {
        if (out.size() == out.capacity()) Reserve(out, std::max<size_t>(64, 2 * out.size()));
        out.push_back(DeepFinding{scope, code, file, rule, line, std::move(message)});
    }
    // A base that copies its rules has a finding for nearly every rule: the
    // lists are then tens of MB, and fresh memory in large pages costs far
    // fewer page faults.
    static void Reserve(std::vector<DeepFinding>& v, size_t n) {
        if (n <= v.capacity()) return;
        v.reserve(n);
        LargePages(v.data(), v.capacity() * sizeof(DeepFinding));
    }

    std::pair<int, int> Pair(const std::string& op) const {
        size_t tab = op.find('\t');
        if (tab == std::string::npos) return {-1, -1};
        auto find = [&](std::string_view n) {
            auto it = resultIndex_.find(n);
            return it == resultIndex_.end() ? -1 : it->second;
        };
        return {find(std::string_view(op).substr(0, tab)),
                find(std::string_view(op).substr(tab + 1))};
    }

    // Conclusions and reads of results in a text that holds no rules.
    void ScanText(std::string_view text) {
        std::vector<Token> toks;
        Lexer lex(text);
        for (Token t; lex.Next(t);)
            if (t.kind != TokenKind::Comment) toks.push_back(t);
        for (size_t i = 0; i < toks.size(); ++i) {
            if (toks[i].kind != TokenKind::Identifier) continue;
            auto it = resultIndex_.find(TokenText(text, toks[i]));
            if (it == resultIndex_.end()) continue;
            if (Member(text, toks, i)) continue;
            if (WriteOf(text, toks, i))
                concluded_[it->second] = true;
            else
                read_[it->second] = true;
        }
    }

    // The length first: most tokens differ in it, and the short operators
    // are then a byte or two compared in place.
    [[gnu::always_inline]] static bool Is(std::string_view text, const std::vector<Token>& t,
                                          size_t i, std::string_view s) {
        return i < t.size() && Same(TokenText(text, t[i]), s);
    }
    // After ".", "->" or "::": a member, not a name of its own.
    static bool Member(std::string_view text, const std::vector<Token>& t, size_t i) {
        return i > 0 &&
               (Is(text, t, i - 1, ".") || Is(text, t, i - 1, "->") || Is(text, t, i - 1, "::"));
    }
    // The name at i is written: the first argument of Conclude, Retract,
    // Assign or deduce(&x), or followed by "= ", ".conclude(", ".retract(",
    // ".assign(".
    static bool WriteOf(std::string_view text, const std::vector<Token>& t, size_t i) {
        if (Is(text, t, i + 1, "=")) return true;
        if (Is(text, t, i + 1, ".") && Is(text, t, i + 3, "(") &&
            (Is(text, t, i + 2, "conclude") || Is(text, t, i + 2, "retract") ||
             Is(text, t, i + 2, "assign")))
            return true;
        if (i >= 2 && Is(text, t, i - 1, "(") &&
            (Is(text, t, i - 2, "Conclude") || Is(text, t, i - 2, "Retract") ||
             Is(text, t, i - 2, "Assign")))
            return true;
        return i >= 3 && Is(text, t, i - 1, "&") && Is(text, t, i - 2, "(") &&
               Is(text, t, i - 3, "deduce");
    }

    void System(const DeepSystem& s, std::vector<DeepFinding>& out) {
        sys_ = &s;
        names_.clear();
        ruleOut_.clear();
        dupes_.clear();
        spans_.Clear();
        conditions_.clear();
        edges_.clear();
        factRead_.assign(s.facts.size(), false);
        std::unordered_set<std::string_view> declared = outsideNames_;
        NamesOf(s.header, declared);
        for (std::string_view n : kKnownNames) names_[n] = Name{kKnown};
        for (const CertaintyWord& w : kCertaintyWords) names_[w.name] = Name{kKnown};
        names_["PF"] = Name{kEveryFact};
        for (std::string_view n : declared) names_[n] = Name{kKnown};
        for (const DeepSystem& o : pro_.systems) {
            // The engine objects, named after their system files.
            std::string_view f = o.file;
            size_t slash = f.find_last_of("/\\");
            f = f.substr(slash == std::string_view::npos ? 0 : slash + 1);
            names_[f.substr(0, f.find('.'))] = Name{kKnown};
        }
        for (const std::string& l : s.locals) names_[l] = Name{kLocal};
        for (const auto& [n, r] : resultIndex_) {
            Name& x = names_[n];
            x = Name{kResult};
            x.result = r;
        }
        for (size_t f = 0; f < s.facts.size(); ++f) {
            Name& x = names_[s.facts[f]];
            x = Name{kFact};
            x.fact = int(f);
        }
        bool readsAll = declared.count("PF") > 0;
        for (const std::string& v : s.initialValues) {
            std::unordered_set<std::string_view> used;
            NamesOf(v, used);
            for (std::string_view n : used) MarkFactRead(n);
        }
        for (size_t f = 0; f < s.facts.size(); ++f)
            if (declared.count(s.facts[f])) factRead_[f] = true;

        cache_.Clear();
        Rules(s.RulesText(), readsAll);
        const size_t rulesPass = ruleOut_.size();

        for (size_t f = 0; f < s.facts.size(); ++f)
            if (!factRead_[f] && !readsAll_)
                Add(out, DeepFinding::System, "V002", s.file, "", 0,
                    "fact " + Quote(s.facts[f]) + " is read by no rule, header or initial fact");
        for (auto& [n, x] : names_)
            if (x.kind == kUnknown && !declaredInRules_.count(n))
                Add(ruleOut_, DeepFinding::Rule, "V001", s.rulesFile, x.rule, x.line,
                    Quote(n) +
                        " is no fact, result, local variable or declared name of this system");
        OddCycles();
        // By line, stably. The findings of the pass over the rules mostly come
        // in the order of their lines already; the names and cycles found after
        // it are then merged in, and the findings move only as far as they must.
        const auto byLine = [](const DeepFinding& a, const DeepFinding& b) {
            return a.line < b.line;
        };
        const auto mid = ruleOut_.begin() + std::ptrdiff_t(rulesPass);
        if (std::is_sorted(ruleOut_.begin(), mid, byLine)) {
            std::stable_sort(mid, ruleOut_.end(), byLine);
            std::inplace_merge(ruleOut_.begin(), mid, ruleOut_.end(), byLine);
        } else {
            std::stable_sort(ruleOut_.begin(), ruleOut_.end(), byLine);
        }
        if (out.empty()) {
            out = std::move(ruleOut_);
            ruleOut_ = {};
            return;
        }
        Reserve(out, out.size() + ruleOut_.size());
        for (DeepFinding& f : ruleOut_) out.push_back(std::move(f));
    }

    void MarkFactRead(std::string_view n) {
        auto it = names_.find(n);
        if (it != names_.end() && it->second.kind == kFact) factRead_[it->second.fact] = true;
    }

    // The system's name of that text, nullptr for none.
    Name* Find(std::string_view w) {
        bool found;
        Name*& n = cache_.Entry(w, found, limit_);
        if (!found) {
            auto it = names_.find(w);
            n = it == names_.end() ? nullptr : &it->second;
        }
        return n;
    }

    // The rules text rule by rule; the text before the first rule is set-up
    // code whose names the rules may use.
    void Rules(std::string_view text, bool readsAll) {
        readsAll_ = readsAll;
        limit_ = text.data() + text.size();
        declaredInRules_.clear();
        Lexer lex(text);
        toks_.clear();
        bool inRule = false;
        size_t lineAt = 0;
        long long line = 0;
        for (Token t; lex.Next(t);) {
            if (t.kind == TokenKind::Comment) continue;
            if (t.kind == TokenKind::Preprocessor) {  // #define NAME
                NamesOf(TokenText(text, t).substr(1), declaredInRules_);
                continue;
            }
            if (t.kind == TokenKind::RuleKeyword) {
                const RuleWord w = t.word;
                if (w == RuleWord::Rule) {
                    if (inRule) EndOfRule(text);
                    if (!inRule && !toks_.empty()) Preamble(text);
                    line += LineEnds(text.data() + lineAt, text.data() + t.offset);
                    lineAt = t.offset;
                    ruleLine_ = line;
                    ruleAt_ = t.offset;
                    toks_.clear();
                    inRule = true;
                    continue;
                }
                if (w == RuleWord::EndRule && inRule) {
                    EndOfRule(text);
                    inRule = false;
                    toks_.clear();
                    continue;
                }
            }
            toks_.push_back(t);
        }
        if (inRule) EndOfRule(text);
    }

    void Preamble(std::string_view text) {
        for (const Token& t : toks_)
            if (t.kind == TokenKind::Identifier) declaredInRules_.insert(TokenText(text, t));
    }

    long long LineOf(std::string_view text, size_t offset) const {
        return ruleLine_ + LineEnds(text.data() + ruleAt_, text.data() + offset);
    }

    void RuleFinding(std::string_view text, size_t offset, const char* code, std::string msg) {
        Add(ruleOut_, DeepFinding::Rule, code, sys_->rulesFile, rule_, LineOf(text, offset),
            std::move(msg));
    }

    // One rule: toks_ holds its tokens from the number after "Rule" up to
    // its "EndRule".
    void EndOfRule(std::string_view text) {
        const std::vector<Token>& t = toks_;
        size_t i = 0;
        rule_ = "Rule";
        if (!t.empty() && t[0].kind == TokenKind::Number) {
            rule_ += " ";
            rule_ += TokenText(text, t[0]);
            i = 1;
        }
        Duplicate(text, i);
        BlockStack& stack = stack_;
        std::vector<Effect>& outer = outer_;  // the statements outside every block
        stack.clear();
        outer.clear();
        bool inDecl = false;
        int depth = 0;  // parentheses
        auto part = [&]() -> std::vector<Effect>* {
            return stack.empty() ? &outer : &stack.back().Part();
        };
        for (; i < t.size(); ++i) {
            const Token& k = t[i];
            std::string_view w = TokenText(text, k);
            if (k.kind == TokenKind::RuleKeyword) {
                const RuleWord rw = k.word;
                switch (rw) {
                    case RuleWord::If:
                    case RuleWord::IfOr:
                    case RuleWord::IfXor:
                    case RuleWord::IfAny:
                    case RuleWord::ForAll: {
                        const bool top = stack.empty();
                        Block& b = stack.Push();
                        b.kind = rw;
                        b.condFrom = i + 1;
                        b.startOffset = k.offset;
                        b.topLevel = top;
                        b.inCondition = rw != RuleWord::ForAll;
                        break;
                    }
                    case RuleWord::Then:
                        if (!stack.empty() && stack.back().inCondition) {
                            stack.back().inCondition = false;
                            stack.back().condTo = i;
                        }
                        break;
                    case RuleWord::Else:
                    case RuleWord::Otherwise:
                        if (!stack.empty() && !stack.back().inCondition) {
                            PartEnd(text, stack.back().Part());
                            stack.back().hasElse = true;
                            stack.back().elseOffset = k.offset;
                            stack.back().inOther = true;
                        }
                        break;
                    case RuleWord::EndIf:
                    case RuleWord::EndIfOr:
                    case RuleWord::EndIfXor:
                    case RuleWord::EndIfAny:
                    case RuleWord::EndForAll:
                        if (!stack.empty()) {
                            PartEnd(text, stack.back().Part());
                            BlockEnd(text, stack.back());
                            stack.pop_back();
                        }
                        break;
                    default:
                        break;
                }
                continue;
            }
            if (k.kind == TokenKind::Punct) {
                if (Same(w, "(") || Same(w, "[")) ++depth;
                if ((Same(w, ")") || Same(w, "]")) && depth > 0) --depth;
                if (Same(w, ";")) inDecl = false;
                continue;
            }
            if (k.kind != TokenKind::Identifier) continue;
            if (Member(text, t, i) || Is(text, t, i + 1, "::")) continue;
            Name* found = Find(w);
            const bool own =
                found && (found->kind == kFact || found->kind == kResult || found->kind == kLocal);
            if (!own &&
                (Declares(text, t, i) || (inDecl && depth == 0 && Is(text, t, i - 1, ",")))) {
                declaredInRules_.insert(w);
                inDecl = depth == 0;
                continue;
            }
            if (Is(text, t, i + 1, "(")) {  // a call
                if (Same(w, "Conclude") || Same(w, "Retract"))
                    Conclusion(text, t, i + 2, Same(w, "Retract"), part());
                continue;
            }
            if (!found) {
                // A type: followed by a name, or by "*" or "&" and a name.
                if (i + 1 < t.size() &&
                    (t[i + 1].kind == TokenKind::Identifier ||
                     ((Is(text, t, i + 1, "*") || Is(text, t, i + 1, "&")) && i + 2 < t.size() &&
                      t[i + 2].kind == TokenKind::Identifier)))
                    continue;
                Name n{kUnknown};
                n.line = LineOf(text, k.offset);
                n.rule = rule_;
                bool cached;
                cache_.Entry(w, cached, limit_) = &names_.emplace(w, std::move(n)).first->second;
                continue;
            }
            Name& n = *found;
            switch (n.kind) {
                case kFact:
                    if (!WriteOf(text, t, i)) factRead_[n.fact] = true;
                    break;
                case kResult:
                    if (Is(text, t, i + 1, ".") && Is(text, t, i + 3, "(") &&
                        (Is(text, t, i + 2, "conclude") || Is(text, t, i + 2, "retract"))) {
                        bool retract = Is(text, t, i + 2, "retract");
                        Record(text, t, i, i + 4, retract, part());
                    } else if (Is(text, t, i + 1, "=") && depth == 0) {
                        Record(text, t, i, i + 2, false, part());
                    } else if (!WriteOf(text, t, i)) {
                        read_[n.result] = true;
                    }
                    break;
                case kEveryFact:
                    readsAll_ = true;
                    break;
                default:
                    break;
            }
        }
        PartEnd(text, outer);
    }

    // A name declared at i: after a type keyword or a type name, maybe
    // through "*" or "&".
    bool Declares(std::string_view text, const std::vector<Token>& t, size_t i) {
        if (i == 0) return false;
        size_t j = i - 1;
        if ((Is(text, t, j, "*") || Is(text, t, j, "&")) && j > 0) --j;
        if (t[j].kind == TokenKind::Identifier) {
            const Name* n = Find(TokenText(text, t[j]));
            return !n || n->kind == kKnown;
        }
        if (t[j].kind != TokenKind::CppKeyword) return false;
        static const std::unordered_set<std::string_view> kTypes = {
            "int",    "double", "char",     "float",    "long",   "short",    "unsigned",
            "signed", "bool",   "auto",     "const",    "static", "struct",   "class",
            "enum",   "void",   "volatile", "register", "union",  "typename", "wchar_t"};
        return kTypes.count(TokenText(text, t[j])) > 0;
    }

    // Conclude(r, c) or Retract(r), the arguments from i.
    void Conclusion(std::string_view text, const std::vector<Token>& t, size_t i, bool retract,
                    std::vector<Effect>* part) {
        if (i >= t.size() || t[i].kind != TokenKind::Identifier) return;
        const Name* n = Find(TokenText(text, t[i]));
        if (!n || n->kind != kResult) return;
        Record(text, t, i, Is(text, t, i + 1, ",") ? i + 2 : t.size(), retract, part);
    }

    // The result at i concluded (the certainty alone at c, ended by ")" or
    // ";") or retracted.
    void Record(std::string_view text, const std::vector<Token>& t, size_t i, size_t c,
                bool retract, std::vector<Effect>* part) {
        const int r = Find(TokenText(text, t[i]))->result;
        double certainty = -1;
        if (retract)
            certainty = 0;
        else if (c + 1 < t.size() && (Is(text, t, c + 1, ")") || Is(text, t, c + 1, ";")))
            certainty = ConstantValue(TokenText(text, t[c]), t[c].kind);
        if (!retract) concluded_[r] = true;
        part->push_back(Effect{r, certainty, retract, t[i].offset});
    }

    // Opposites concluded together, a result concluded and retracted.
    void PartEnd(std::string_view text, const std::vector<Effect>& part) {
        for (size_t a = 0; a < part.size(); ++a) {
            for (size_t b = 0; b < a; ++b) {
                const Effect &x = part[b], &y = part[a];
                if (x.result == y.result && x.retract != y.retract) {
                    RuleFinding(text, y.offset, "V006",
                                "result " + Quote(pro_.results[x.result]) +
                                    " is concluded and retracted in one part");
                } else if (!x.retract && !y.retract && Opposites(x.result, y.result) &&
                           x.certainty > 0 && y.certainty > 0 && x.certainty + y.certainty > 1) {
                    RuleFinding(text, y.offset, "V005",
                                "opposites " + Quote(pro_.results[x.result]) + " and " +
                                    Quote(pro_.results[y.result]) +
                                    " are both concluded in one part");
                }
            }
        }
    }

    bool Opposites(int a, int b) const {
        for (const std::string& op : sys_->opposites) {
            auto [x, y] = Pair(op);
            if ((x == a && y == b) || (x == b && y == a)) return true;
        }
        return false;
    }

    // Constant conditions, Else parts that never run, conditions shared with
    // other rules, and the switches the cycles are made of.
    void BlockEnd(std::string_view text, const Block& b) {
        if (b.kind == RuleWord::ForAll || b.inCondition) return;
        const std::vector<Token>& t = toks_;
        // The conditions, split at the commas outside parentheses.
        std::vector<std::pair<size_t, size_t>>& conds = conds_;
        conds.clear();
        int depth = 0;
        size_t from = b.condFrom;
        for (size_t i = b.condFrom; i < b.condTo; ++i) {
            if (t[i].kind != TokenKind::Punct) continue;  // the only ones that can be "(" "," ")"
            std::string_view w = TokenText(text, t[i]);
            if (Same(w, "(")) ++depth;
            if (Same(w, ")")) --depth;
            if (Same(w, ",") && depth == 0) {
                conds.emplace_back(from, i);
                from = i + 1;
            }
        }
        conds.emplace_back(from, b.condTo);
        int constants = 0, trues = 0;
        for (auto [f, e] : conds) {
            // A constant alone, maybe in parentheses.
            while (e - f >= 3 && Is(text, t, f, "(") && Is(text, t, e - 1, ")")) ++f, --e;
            if (e - f != 1) continue;
            double v = ConstantValue(TokenText(text, t[f]), t[f].kind);
            if (v < 0) continue;
            ++constants;
            if (v > 0) ++trues;
        }
        const int n = int(conds.size());
        const bool all = constants == n;
        bool alwaysHolds = false;
        if (b.kind == RuleWord::If) alwaysHolds = all && trues == n;
        if (b.kind == RuleWord::IfOr || b.kind == RuleWord::IfAny) alwaysHolds = trues > 0;
        const bool idiom = b.kind == RuleWord::If && n == 1 && all && !b.hasElse &&
                           TokenText(text, t[conds[0].first]) == "1";
        if (alwaysHolds && b.hasElse) {
            RuleFinding(text, b.elseOffset, "V010",
                        "the condition always holds: this part never runs");
        } else if (all && !idiom) {
            RuleFinding(text, b.startOffset, "V009",
                        trues == n ? "the condition is constant: its part always runs"
                                   : "the condition is constant: its part never runs");
        }
        if (!b.topLevel) return;
        SameCondition(text, b);
        // A switch: one result decides, the Then part raises or lowers a
        // result and the other part does the reverse.
        if (n != 1 || conds[0].second - conds[0].first != 1 || !b.hasElse) return;
        const Name* nx = Find(TokenText(text, t[conds[0].first]));
        if (!nx || nx->kind != kResult) return;
        const int x = nx->result;
        auto sign = [&](const std::vector<Effect>& part, int y) {
            int s = 0;
            for (const Effect& e : part) {
                if (e.result == y) s = e.retract ? -1 : e.certainty > 0 ? 1 : s;
                if (!e.retract && e.certainty >= 1 && Opposites(e.result, y)) s = -1;
            }
            return s;
        };
        std::unordered_set<int> ys;
        for (const auto* part : {&b.then, &b.other})
            for (const Effect& e : *part) {
                ys.insert(e.result);
                if (!e.retract && e.certainty >= 1)
                    for (int o : opposite_[e.result])
                        if (Opposites(e.result, o)) ys.insert(o);
            }
        for (int y : ys) {
            const int a = sign(b.then, y), c = sign(b.other, y);
            if (a != 0 && a == -c) edges_.push_back(Edge{x, y, a, rule_, ruleLine_});
        }
    }

    // Two rules whose first block has the same condition and that conclude
    // opposites at strengths that cannot both hold.
    void SameCondition(std::string_view text, const Block& b) {
        // A Then part that concludes nothing firmly neither finds nor leaves
        // anything to find: its condition need not be hashed.
        if (std::none_of(b.then.begin(), b.then.end(),
                         [](const Effect& e) { return !e.retract && e.certainty > 0; }))
            return;
        Hash2 h;
        h.Add(RuleWordText(b.kind));
        for (size_t i = b.condFrom; i < b.condTo; ++i) h.Add(TokenText(text, toks_[i]));
        auto& seen = conditions_[h];
        for (const Effect& e : b.then) {
            if (e.retract || e.certainty <= 0) continue;
            for (int o : opposite_[e.result]) {
                if (!Opposites(e.result, o)) continue;
                auto it = seen.find(o);
                if (it != seen.end() && it->second.rule != rule_ &&
                    it->second.certainty + e.certainty > 1)
                    RuleFinding(text, e.offset, "V008",
                                "the same condition as " + it->second.rule +
                                    " concludes the opposite " + Quote(pro_.results[e.result]) +
                                    " of its " + Quote(pro_.results[o]));
            }
        }
        for (const Effect& e : b.then)
            if (!e.retract && e.certainty > 0)
                seen.try_emplace(e.result, Concl{rule_, e.certainty});
    }

    static std::string_view RuleWordText(RuleWord w) {
        switch (w) {
            case RuleWord::IfOr:
                return "IfOr";
            case RuleWord::IfXor:
                return "IfXor";
            case RuleWord::IfAny:
                return "IfAny";
            default:
                return "If";
        }
    }

    // The rule's text without blanks and comments, against every rule before.
    void Duplicate(std::string_view text, size_t from) {
        if (from >= toks_.size()) return;
        const size_t begin = toks_[from].offset, end = toks_.back().offset + toks_.back().length;
        bool freshText;
        Hash2& h = spans_.Entry(text.substr(begin, end - begin), freshText);
        if (freshText)
            for (size_t i = from; i < toks_.size(); ++i) h.Add(TokenText(text, toks_[i]));
        auto [it, fresh] = dupes_.try_emplace(h, rule_);
        if (!fresh) RuleFinding(text, ruleAt_, "V007", "the same rule as " + it->second);
    }

    // A cycle of switches with an odd number of reversals turns over at
    // every pass: the run only ends at the pass bound.
    void OddCycles() {
        if (edges_.empty()) return;
        std::unordered_map<int, std::vector<size_t>> from;
        for (size_t e = 0; e < edges_.size(); ++e) from[edges_[e].from].push_back(e);
        // Strongly connected parts (Tarjan), then a parity per node inside each.
        std::unordered_map<int, int> index, low, comp;
        std::vector<int> stack;
        std::unordered_set<int> onStack;
        int next = 0, comps = 0;
        std::function<void(int)> visit = [&](int v) {
            index[v] = low[v] = next++;
            stack.push_back(v);
            onStack.insert(v);
            for (size_t e : from[v]) {
                int w = edges_[e].to;
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
            if (low[v] == index[v]) {
                for (int w = -1; w != v;) {
                    w = stack.back();
                    stack.pop_back();
                    onStack.erase(w);
                    comp[w] = comps;
                }
                ++comps;
            }
        };
        for (const Edge& e : edges_)
            if (!index.count(e.from)) visit(e.from);
        std::unordered_map<int, int> parity;
        std::vector<bool> reported(size_t(comps), false);
        for (const Edge& e0 : edges_) {
            const int c = comp[e0.from];
            if (reported[size_t(c)] || parity.count(e0.from)) continue;
            parity[e0.from] = 1;
            std::vector<int> todo{e0.from};
            bool odd = false;
            while (!todo.empty() && !odd) {
                int v = todo.back();
                todo.pop_back();
                for (size_t e : from[v]) {
                    const Edge& g = edges_[e];
                    if (comp[g.to] != c) continue;
                    auto [it, fresh] = parity.emplace(g.to, parity[v] * g.sign);
                    if (fresh)
                        todo.push_back(g.to);
                    else if (it->second != parity[v] * g.sign)
                        odd = true;
                }
            }
            if (!odd) continue;
            reported[size_t(c)] = true;
            std::vector<std::string> rules, results;
            for (const Edge& g : edges_) {
                if (comp[g.from] != c || comp[g.to] != c) continue;
                if (std::find(rules.begin(), rules.end(), g.rule) == rules.end())
                    rules.push_back(g.rule);
                for (int r : {g.from, g.to})
                    if (std::find(results.begin(), results.end(), pro_.results[r]) == results.end())
                        results.push_back(pro_.results[r]);
            }
            std::string list;
            for (const std::string& r : rules) list += (list.empty() ? " " : ", ") + r;
            std::string through;
            for (const std::string& r : results)
                through += (through.empty() ? "" : ", ") + Quote(r);
            Add(ruleOut_, DeepFinding::Rule, "V011", sys_->rulesFile, e0.rule, e0.line,
                "the rules" + list + " keep undoing each other through " + through +
                    ": the run stops only at the pass bound");
        }
    }

    struct Concl {
        std::string rule;
        double certainty;
    };

    const DeepProject& pro_;
    std::unordered_map<std::string_view, int> resultIndex_;
    std::vector<bool> concluded_, read_;
    std::vector<std::vector<int>> opposite_;
    std::unordered_set<std::string_view> outsideNames_;

    // Per system.
    const DeepSystem* sys_ = nullptr;
    std::unordered_map<std::string_view, Name> names_;
    NameCache<Name> cache_;        // in front of names_, filled as the rules are read
    const char* limit_ = nullptr;  // the end of the rules text being read
    std::unordered_set<std::string_view> declaredInRules_;
    std::vector<bool> factRead_;
    bool readsAll_ = false;
    std::vector<DeepFinding> ruleOut_;
    std::unordered_map<Hash2, std::string, Hash2Hash> dupes_;
    SpanTable spans_;  // in front of dupes_
    std::unordered_map<Hash2, std::unordered_map<int, Concl>, Hash2Hash> conditions_;
    std::vector<Edge> edges_;

    // Per rule.
    std::vector<Token> toks_;
    BlockStack stack_;
    std::vector<Effect> outer_;
    std::vector<std::pair<size_t, size_t>> conds_;  // of the block that ends
    std::string rule_;
    long long ruleLine_ = 0;
    size_t ruleAt_ = 0;
};

}  // namespace

std::vector<DeepFinding> DeepCheck(const DeepProject& pro) {
    return Checker(pro).Run();
}

std::string GnuLine(const DeepFinding& f) {
    if (f.scope != DeepFinding::Rule) return f.file + ": " + f.code + " " + f.message;
    return f.file + ":" + std::to_string(f.line + 1) + ": " + f.rule + ": " + f.code + " " +
           f.message;
}

std::string ListLine(const DeepFinding& f) {
    if (f.scope != DeepFinding::Rule) return f.code + " " + f.message;
    return f.rule + " : Line :" + std::to_string(f.line) + " : " + f.code + " " + f.message;
}

std::vector<ListRow> ListRowsOf(const DeepProject& pro, const std::vector<DeepFinding>& found) {
    std::vector<ListRow> lines;
    auto add = [&](const DeepFinding& f) {
        std::optional<FindingPlace> place;
        if (f.scope == DeepFinding::Rule && !f.file.empty()) place = FindingPlace{f.file, f.line};
        lines.push_back({ListLine(f), std::move(place)});
    };
    size_t i = 0;
    for (const DeepSystem& s : pro.systems) {
        for (; i < found.size() && found[i].scope == DeepFinding::System && found[i].file == s.file;
             ++i)
            add(found[i]);
        lines.push_back({s.rulesFile, std::nullopt});
        for (; i < found.size() && found[i].scope == DeepFinding::Rule &&
               found[i].file == s.rulesFile;
             ++i)
            add(found[i]);
    }
    for (; i < found.size(); ++i) add(found[i]);
    return lines;
}

std::vector<std::string> ListLines(const DeepProject& pro, const std::vector<DeepFinding>& found) {
    std::vector<std::string> lines;
    for (ListRow& r : ListRowsOf(pro, found)) lines.push_back(std::move(r.text));
    return lines;
}

}  // namespace vs
