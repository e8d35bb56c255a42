#include "rules/checker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <memory>
#include <vector>

#include "core/fileio.h"
#include "core/fixed.h"
#include "core/hostpath.h"
#include "model/projectdoc.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"

namespace vs {

const char* const kKeyword[kKeywords] = {
    "Rule",    "EndRule", "ForAll",   "EndForAll", "If",        "EndIf", "IfOr",
    "EndIfOr", "IfXor",   "EndIfXor", "Then",      "Else",      "IfAny", "EndIfAny",
    "/*",      "*/",      "//",       "\"",        "Otherwise",
};

const char* const kDebugMessage[kDebugMessages] = {
    "There are ForAll without EndForAll",
    "There are too many EndForAll",
    "There are If without EndIf",
    "There are too many EndIf",
    "There are IfOr whithout EndIfOr",
    "There are too many EndIfOr",
    "There are IfAny whithout EndIfAny",
    "There are too many EndIfAny",
    "There are If whithout Then",
    "There are IfOr whithout Then",
    "There are IfAny whithout Then",
    "There are Then whithout any kind of If",
    "There are Else whithout Then",
    "Wrong Kind of End for this If",
    "Command Before Rule",
    "Command After EndRule",
    "There is a If or a For without End",
    "There is no Rule",
    "There is no EndRule",
    "Secon Debug:",
    "There are IfXor whithout Then",
    "There are too many EndIfXor",
    "There are Otherwise whithout Then",
    "There are IfXor whithout EndIfXor",
    "There are blocks nested too deep",
};

namespace {

enum Kw {
    kRule,
    kEndRule,
    kForAll,
    kEndForAll,
    kIf,
    kEndIf,
    kIfOr,
    kEndIfOr,
    kIfXor,
    kEndIfXor,
    kThen,
    kElse,
    kIfAny,
    kEndIfAny,
    kOpenCom,
    kCloseCom,
    kLineCom,
    kQuote,
    kOtherwise,
};
enum Comment { kNormal, kInLine, kInBlock, kInString };

// The 19 keyword matchers advanced together, with the line-end state, form
// one automaton: its state is the tuple of matched lengths plus "a CR was
// just read". Built once, it advances everything with one look-up per
// character. A state also tells what the step into it found (the keywords
// completed, a CR LF pair), so the pass stores the states and looks for the
// findings afterwards instead of testing each step.
struct Matchers {
    static constexpr int kClasses = 32;
    static constexpr uint32_t kLineEnd = 1u << kKeywords;
    // Rows of the states reached by a step that found something: bit 13 set
    // (rows 256 to 511; the plain states fit below). A small table is
    // quickly built at every start.
    static constexpr uint32_t kFoundRow = 0x2000;
    std::array<uint8_t, 256> cls{};  // character class; 0 takes no part
    // Per state row (state * kClasses) and class: the next state's row.
    std::vector<uint16_t> step;
    std::vector<uint32_t> found{0};  // keywords completed, and kLineEnd
    std::vector<uint8_t> foundOf;    // per state: what the step into it found, into found
    // Per index into found, twice (the next character O, A or X or not):
    // the keyword taken, and the keywords counted.
    struct Taken {
        int K;
        uint32_t counted;
    };
    std::vector<Taken> taken;

    Matchers() {
        int n = 1;
        auto add = [&](char c) {
            if (!cls[uint8_t(c)]) cls[uint8_t(c)] = uint8_t(n++);
        };
        for (const char* k : kKeyword)
            for (const char* c = k; *c; ++c) add(*c);
        add('\r');
        add('\n');
        std::array<char, kClasses> rep{};  // one character of each class
        for (int c = 0; c < 256; ++c)
            if (cls[c]) rep[cls[c]] = char(c);
        using State = std::array<uint8_t, kKeywords + 1>;  // matched lengths, CR
        // Hashed: the automaton is built at every start, and a tiny check
        // should not wait for it.
        struct Hash {
            size_t operator()(const State& a) const {
                uint64_t w[3] = {};
                std::memcpy(w, a.data(), sizeof a);
                return size_t((w[0] * 0x9E3779B97F4A7C15u) ^ (w[1] * 0xC2B2AE3D27D4EB4Fu) ^
                              (w[2] * 0x165667B19E3779F9u) >> 7);
            }
        };
        std::unordered_map<State, uint32_t, Hash> ids{{State{}, 0}};
        ids.reserve(512);
        std::vector<State> states{State{}};
        // Per state and class: the next state, and what the step found (an
        // index into found).
        std::vector<std::pair<uint32_t, uint32_t>> next;
        for (size_t s = 0; s < states.size(); ++s) {
            next.resize((s + 1) * kClasses);
            for (int k = 0; k < n; ++k) {
                State a = states[s];
                uint32_t m = 0;
                for (int j = 0; j < kKeywords; ++j) {
                    const char* w = kKeyword[j];
                    // Class 0 stands for every character outside the keywords.
                    if (k != 0 && w[a[j]] == rep[k]) {
                        if (w[a[j] + 1] == '\0') {
                            m |= 1u << j;
                            a[j] = 0;
                        } else {
                            ++a[j];
                        }
                    } else {
                        a[j] = 0;
                    }
                }
                if (k != 0 && rep[k] == '\n' && a[kKeywords]) m |= kLineEnd;
                a[kKeywords] = k != 0 && rep[k] == '\r';
                auto it = ids.find(a);
                if (it == ids.end()) {
                    it = ids.emplace(a, uint32_t(states.size())).first;
                    states.push_back(a);
                }
                uint32_t f = 0;
                if (m) {
                    f = uint32_t(std::find(found.begin(), found.end(), m) - found.begin());
                    if (f == found.size()) found.push_back(m);
                }
                next[s * kClasses + k] = {it->second, f};
            }
        }
        // A state entered with a finding is a copy of the plain one, numbered
        // from kFoundRow / kClasses on.
        const uint32_t base = kFoundRow / kClasses;
        if (states.size() > base || found.size() > 0x100) std::abort();
        // The marked copy of state to entered with finding f, by to * found + f.
        std::vector<uint32_t> marked(states.size() * found.size(), 0);
        std::vector<std::pair<uint32_t, uint32_t>> copies;  // (to, f), by id - base
        for (auto [to, f] : next) {
            uint32_t& id = marked[to * found.size() + f];
            if (f && !id) {
                id = base + uint32_t(copies.size());
                copies.emplace_back(to, f);
            }
        }
        if (copies.size() > base) std::abort();
        step.resize((base + copies.size()) * kClasses);
        foundOf.resize(base + copies.size());
        for (size_t i = 0; i < next.size(); ++i) {
            auto [to, f] = next[i];
            step[i] = uint16_t((f ? marked[to * found.size() + f] : to) * kClasses);
        }
        for (size_t c = 0; c < copies.size(); ++c) {
            auto [to, f] = copies[c];
            std::copy_n(&step[to * kClasses], kClasses, &step[(base + c) * kClasses]);
            foundOf[base + c] = uint8_t(f);
        }
        for (uint32_t m : found)
            for (bool oax : {false, true}) taken.push_back(ObsInst(m, oax));
    }

    // Keyword resolution: the keyword taken for the character just read
    // (the highest of those completed), or -1, and the keywords it counts.
    // oax: the following character is O, A or X.
    static Taken ObsInst(uint32_t PCom, bool oax) {
        Taken t{-1, 0};
        for (uint32_t left = PCom & (kLineEnd - 1); left; left &= left - 1) {
            const int j = std::countr_zero(left);
            bool opener = j == kForAll || j == kIf || j == kIfOr || j == kIfXor || j == kIfAny;
            if (opener && (PCom >> (j + 1) & 1)) continue;  // its End form completed too
            if ((j == kIf || j == kEndIf) && oax)
                continue;  // the start of IfOr, IfAny, IfXor or their End
            t.K = j;
            if (j != kThen && j != kElse) t.counted |= 1u << j;
        }
        return t;
    }
};

const Matchers& TheMatchers() {
    static const Matchers m;
    return m;
}

// Reads a file block by block; a missing file reads as empty.
class BlockReader {
  public:
    // Blocks of at least `least` bytes (what one Fill may ask for).
    BlockReader(const std::string& path, size_t block, size_t least)
        : f_(std::fopen(HostPath(path).c_str(), "rb")) {
        if (f_) std::setvbuf(f_, nullptr, _IONBF, 0);  // read straight into the block
        // A small file gets a block of its size: a tiny project starts quickly.
        const long long size = f_ ? FileSize(path) : -1;
        if (size >= 0 && static_cast<unsigned long long>(size) < block) block = size_t(size) + 1;
        if (f_) buf_.resize(std::max(block, least));
        eof_ = !f_;
    }
    ~BlockReader() {
        if (f_) std::fclose(f_);
    }
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    bool Open() const { return f_ != nullptr; }
    // Makes at least need bytes available, fewer only at the end of the file.
    size_t Fill(size_t need) {
        if (end_ - pos_ >= need || eof_) return end_ - pos_;
        std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        while (end_ < need && !eof_) {
            size_t want = buf_.size() - end_;
            size_t got = std::fread(buf_.data() + end_, 1, want, f_);
            if (got < want) eof_ = true;
            end_ += got;
        }
        return end_ - pos_;
    }
    // No bytes beyond those available.
    bool AtEnd() const { return eof_; }
    const uint8_t* Data() const { return buf_.data() + pos_; }
    void Consume(size_t n) { pos_ += n; }

  private:
    std::FILE* f_;
    std::vector<uint8_t> buf_;
    size_t pos_ = 0, end_ = 0;
    bool eof_ = false;
};

// The per-file and per-rule state of the check of one rules file.
class RuleCheck {
  public:
    static constexpr size_t kPiece = size_t(1) << 16;  // characters of one pass at most
    static constexpr int kStreams = 5;                 // enough to hide the latency of the look-ups
    static constexpr int kGroup = 32;                  // states gathered into one word of marks

    RuleCheck(const std::string& rulesPath, CheckSink& sink)
        : m_(TheMatchers()), file_(rulesPath), sink_(sink) {}

    void BeginRule(std::string_view name) {
        name_.assign(name);
        s_ = 0;
        std::fill(std::begin(B), std::end(B), 0);
        PIf = 0;
        niv1[0] = -1;
        niv2[0] = -1;
        deep_ = 0;
    }

    // A character after which the automaton is in its start state whatever
    // came before: one outside the keywords, or LF.
    bool Resets(uint8_t c) const { return m_.cls[c] == 0 || c == '\n'; }

    // The matchers are run over p[0, n) on from the state they are in; what
    // the steps find waits for Take or Skip. The text must end with a
    // character that resets the matchers, or at the end of the file.
    //
    // Each step waits for the one before; after a resetting character the
    // automaton is in its start state whatever came before, so the piece is
    // cut there into streams that are stepped side by side and overlap
    // their look-ups.
    [[gnu::noinline]] void Pass(const uint8_t* p, size_t n) {
        if (states_.size() < n + kGroup) states_.resize(n + kGroup);
        uint16_t* out = states_.data();
        // Stream i covers [from[i], from[i + 1]); it starts at 0 or after a
        // resetting character, or it is empty.
        size_t from[kStreams + 1];
        from[0] = 0;
        from[kStreams] = n;
        for (int i = 1; i < kStreams; ++i) {
            size_t j = n / kStreams * i;
            while (j > from[i - 1] && !Resets(p[j - 1])) --j;
            from[i] = std::max(j, from[i - 1]);
        }
        size_t len = n;
        size_t st[kStreams];
        for (int i = 0; i < kStreams; ++i) {
            len = std::min(len, from[i + 1] - from[i]);
            st[i] = from[i] == 0 ? s_ : 0;
        }
        size_t at[kStreams];  // where each stream is
        for (int i = 0; i < kStreams; ++i) at[i] = from[i];
        Interleaved(p, out, at, st, len);
        const uint8_t* cls = m_.cls.data();
        const uint16_t* step = m_.step.data();
        for (int i = 0; i < kStreams; ++i) {
            for (size_t q = at[i]; q < from[i + 1]; ++q) {
                st[i] = step[st[i] + cls[p[q]]];
                out[q] = uint16_t(st[i]);
            }
        }
        s_ = st[kStreams - 1];
        // The groups of marks read past the piece: nothing found there.
        std::fill(out + n, out + (n + kGroup - 1) / kGroup * kGroup, 0);
        at_ = 0;
    }

    // len steps of every stream, side by side; kept apart from the rest of
    // the pass so that the compiler keeps all their states in registers.
    [[gnu::noinline]] void Interleaved(const uint8_t* p, uint16_t* out, size_t (&at)[kStreams],
                                       size_t (&st)[kStreams], size_t len) const {
        static_assert(kStreams == 5, "one line per stream below");
        const uint8_t* cls = m_.cls.data();
        const uint16_t* step = m_.step.data();
        // A state is stored at out + 2 * (its character's address - p), so
        // that one pointer per stream serves both.
        const uintptr_t to = reinterpret_cast<uintptr_t>(out) - 2 * reinterpret_cast<uintptr_t>(p);
        auto put = [to](const uint8_t* c, size_t s) {
            *reinterpret_cast<uint16_t*>(to + 2 * reinterpret_cast<uintptr_t>(c)) = uint16_t(s);
        };
        const uint8_t *c0 = p + at[0], *c1 = p + at[1], *c2 = p + at[2], *c3 = p + at[3],
                      *c4 = p + at[4];
        size_t s0 = st[0], s1 = st[1], s2 = st[2], s3 = st[3], s4 = st[4];
        for (const uint8_t* const end = c0 + len; c0 != end;) {
            s0 = step[s0 + cls[*c0]];
            put(c0++, s0);
            s1 = step[s1 + cls[*c1]];
            put(c1++, s1);
            s2 = step[s2 + cls[*c2]];
            put(c2++, s2);
            s3 = step[s3 + cls[*c3]];
            put(c3++, s3);
            s4 = step[s4 + cls[*c4]];
            put(c4++, s4);
        }
        for (int i = 0; i < kStreams; ++i) at[i] += len;
        st[0] = s0, st[1] = s1, st[2] = s2, st[3] = s3, st[4] = s4;
    }

    // Bit i set: the state at g + i was entered with a finding. The marks
    // of 4 states at a time are gathered into one word, so that states
    // without findings cost no branch each.
    uint32_t Marks(size_t g) const {
        uint32_t marks = 0;
        for (int i = 0; i < kGroup / 4; ++i) {
            uint64_t w;
            std::memcpy(&w, states_.data() + g + 4 * i, 8);
            // The marks (bit 13 of each state) moved to bits 15, 31, 47, 63,
            // then multiplied up to 60..63 without carries.
            const uint64_t top = (w << 2) & 0x8000800080008000u;
            marks |= uint32_t((top * 0x0000200040008001u) >> 60) << (4 * i);
        }
        return marks;
    }

    // Takes, in order, what the pass found before position upto.
    void Take(size_t upto, const uint8_t* p, const uint8_t* limit) {
        const uint16_t* out = states_.data();
        while (at_ < upto) {
            const size_t g = at_ / kGroup * kGroup;
            const size_t end = std::min(g + kGroup, upto);
            uint32_t marks = Marks(g) >> (at_ - g) << (at_ - g);
            if (end - g < kGroup) marks &= (1u << (end - g)) - 1;
            for (; marks; marks &= marks - 1) {
                const size_t q = g + size_t(std::countr_zero(marks));
                Found(m_.foundOf[out[q] / Matchers::kClasses], p + q + 1 < limit ? p[q + 1] : -1);
            }
            at_ = end;
        }
    }
    // Drops what the pass found before position upto.
    void Skip(size_t upto) { at_ = std::max(at_, upto); }

    // Runs the matchers step by step over p[from, to) from state st, taking
    // what they find at once. With stopAtReset, stops after the first
    // resetting character. Returns where it stopped.
    size_t Steps(const uint8_t* p, size_t from, size_t to, const uint8_t* limit, uint32_t& st,
                 bool stopAtReset) {
        for (size_t q = from; q < to; ++q) {
            st = m_.step[st + m_.cls[p[q]]];
            if (st & Matchers::kFoundRow)
                Found(m_.foundOf[st / Matchers::kClasses], p + q + 1 < limit ? p[q + 1] : -1);
            if (stopAtReset && Resets(p[q])) return q + 1;
        }
        return to;
    }
    uint32_t& State() { return s_; }
    const std::string& Name() const { return name_; }

    // The end-of-rule checks.
    void EndRule() {
        MessageError(kMsgSeconDebug);
        if (B[kRule] == 0) MessageError(kMsgNoRule);
        if (B[kEndRule] == 0) MessageError(kMsgNoEndRule);
        Compare(kForAll, kEndForAll, kMsgForAllWithoutEnd, kMsgTooManyEndForAll);
        Compare(kIf, kEndIf, kMsgIfWithoutEnd, kMsgTooManyEndIf);
        Compare(kIfOr, kEndIfOr, kMsgIfOrWithoutEnd, kMsgTooManyEndIfOr);
        Compare(kIfAny, kEndIfAny, kMsgIfAnyWithoutEnd, kMsgTooManyEndIfAny);
        Compare(kIfXor, kEndIfXor, kMsgIfXorWithoutEnd, kMsgTooManyEndIfXor);
    }

  private:
    // What the step into the character just read found (an index into
    // found); next is the following character of the file, -1 at its end.
    void Found(uint32_t f, int next) {
        if (m_.found[f] & Matchers::kLineEnd) {
            // No keyword ends in a line end: the step can only end a line comment.
            ++NumLin;
            if (Anul == kInLine) Anul = kNormal;
            return;
        }
        const Matchers::Taken& t = m_.taken[f * 2 + (next == 'O' || next == 'A' || next == 'X')];
        for (uint32_t left = t.counted; left; left &= left - 1) ++B[std::countr_zero(left)];
        DebugError(t.K);
    }

    static bool Condition(int state) {
        return state == kIf || state == kIfOr || state == kIfXor || state == kIfAny;
    }
    // A block opened inside a condition: the message names the condition.
    void InCondition(int state) {
        switch (state) {
            case kIf:
                MessageError(kMsgIfWithoutThen);
                break;
            case kIfOr:
                MessageError(kMsgIfOrWithoutThen);
                break;
            case kIfXor:
                MessageError(kMsgIfXorWithoutThen);
                break;
            case kIfAny:
                MessageError(kMsgIfAnyWithoutThen);
                break;
        }
    }
    void Push(int kind) {
        if (PIf == kMaxNesting || deep_ > 0) {
            // Past the stack the blocks are only counted, so that their Ends
            // do not close the blocks below.
            if (deep_++ == 0) MessageError(kMsgTooDeep);
            return;
        }
        ++PIf;
        niv1[PIf] = kind;
        niv2[PIf] = kind;
    }
    void Pop() {
        niv1[PIf] = -1;
        niv2[PIf] = -1;
        --PIf;
    }

    // One structure step for the keyword K taken on the character just read.
    void DebugError(int K) {
        if (K == kOpenCom) Anul = kInBlock;
        if (K == kLineCom) Anul = kInLine;
        if (K == kQuote) Anul = Anul == kInString ? kNormal : kInString;
        if (Anul != kNormal) {
            if (K == kCloseCom && Anul == kInBlock) Anul = kNormal;
            return;
        }
        if (deep_ > 0 && K != kRule && K != kEndRule) {
            switch (K) {
                case kForAll:
                case kIf:
                case kIfOr:
                case kIfXor:
                case kIfAny:
                    ++deep_;
                    break;
                case kEndForAll:
                case kEndIf:
                case kEndIfOr:
                case kEndIfXor:
                case kEndIfAny:
                    --deep_;
                    break;
            }
            return;
        }
        const int state = niv2[PIf], kind = niv1[PIf];
        switch (K) {
            case kRule:
                if (PIf == 0 && state == -1)
                    niv2[0] = 0;
                else
                    MessageError(kMsgCommandBeforeRule);
                break;
            case kEndRule:
                if (PIf == 0 && state == 0)
                    niv2[0] = 1;
                else
                    MessageError(kMsgBlockWithoutEnd);
                break;
            case kForAll:
            case kIf:
            case kIfOr:
            case kIfXor:
            case kIfAny:
                if (Condition(state))
                    InCondition(state);
                else
                    Push(K);
                break;
            case kEndForAll:
                if (state == kForAll)
                    Pop();
                else
                    MessageError(kMsgTooManyEndForAll);
                break;
            case kEndIf:
            case kEndIfOr:
            case kEndIfXor:
                if (state == kThen || state == kElse) {
                    if ((kind == kIf || kind == kIfOr || kind == kIfXor) && K != kind + 1)
                        MessageError(kMsgWrongEnd);
                    Pop();
                } else if (kind == kIf || kind == kIfOr || kind == kIfXor) {
                    InCondition(kind);
                }
                break;
            case kThen:
                if (Condition(state))
                    niv2[PIf] = kThen;
                else
                    MessageError(kMsgThenWithoutIf);
                break;
            case kElse:
                if (state == kThen)
                    niv2[PIf] = kElse;
                else
                    MessageError(kMsgElseWithoutThen);
                break;
            case kEndIfAny:
                if (state == kThen || state == kOtherwise)
                    Pop();
                else
                    MessageError(kMsgIfAnyWithoutThen);
                break;
            case kOtherwise:
                if (state == kThen)
                    niv2[PIf] = kOtherwise;
                else
                    MessageError(kMsgOtherwiseWithoutThen);
                break;
        }
    }

    void Compare(int open, int close, DebugMsg fewerEnds, DebugMsg tooManyEnds) {
        if (B[open] > B[close]) MessageError(fewerEnds);
        if (B[open] < B[close]) MessageError(tooManyEnds);
    }

    // One line: the rule's name, " : Line :", NumLin, " : ", the message.
    void MessageError(DebugMsg Terr) {
        char num[24];
        char* end = std::to_chars(num, num + sizeof num, NumLin).ptr;
        line_.assign(name_);
        line_ += " : Line :";
        line_.append(num, end);
        line_ += " : ";
        line_ += kDebugMessage[Terr];
        Finding f{Finding::Rule, line_, file_, name_, NumLin, Terr};
        sink_.Add(f);
    }

    const Matchers& m_;
    const std::string& file_;
    CheckSink& sink_;
    std::string name_, line_;

    // Per file.
    long long NumLin = 0;
    int Anul = kNormal;
    // Per rule.
    uint32_t s_ = 0;            // row of the matchers and Ret; 0 for all unmatched, no CR
    int32_t B[kKeywords] = {};  // at most one a character: a chunk has fewer than 2^31
    int niv1[kMaxNesting + 1] = {}, niv2[kMaxNesting + 1] = {};
    int PIf = 0;
    int deep_ = 0;                  // blocks opened past the stack, still open
    std::vector<uint16_t> states_;  // per character of the piece, the state it led to
    size_t at_ = 0;  // the first character of the piece whose finding is not yet taken
};

std::string_view GetRuleName(const uint8_t* rec) {
    return FieldView(rec + 8, kPathField);
}

}  // namespace

void CheckRules(const std::string& rulesPath, const std::string& indexPath, CheckSink& sink,
                CheckProgress& progress, const CheckOptions& opt) {
    RecoverRules(rulesPath, indexPath);
    BlockReader index(indexPath, opt.block, kRuleTypeSize);
    if (!index.Open()) return;
    BlockReader rules(rulesPath, opt.block, 2);
    RuleCheck check(rulesPath, sink);
    bool active = false;
    size_t left = 0;                         // characters of the chunk still to read
    size_t sinceReport = opt.progressBytes;  // report the first rule
    char last = 0;
    // Ends the current rule and starts the next; false when the index ends
    // (a trailing partial record is not a rule).
    auto nextRule = [&] {
        if (active) check.EndRule();
        active = false;
        if (index.Fill(kRuleTypeSize) < kRuleTypeSize) return false;
        const int32_t size = GetI32(index.Data());
        check.BeginRule(GetRuleName(index.Data()));
        index.Consume(kRuleTypeSize);
        active = true;
        left = size > 0 ? size_t(size) : 0;
        if (sinceReport >= opt.progressBytes) {
            progress.Reading(check.Name(), last);
            sinceReport = 0;
        }
        return true;
    };
    bool any = nextRule();
    // The chunks follow each other from the first byte of the file.
    for (bool more = any; more;) {
        while (more && left == 0) more = nextRule();
        if (!more) break;
        size_t avail = rules.Fill(2);
        if (avail == 0) {  // the file has ended: the chunks left are empty
            left = 0;
            continue;
        }
        const uint8_t* p = rules.Data();
        const uint8_t* limit = p + avail;
        // One byte beyond stays for the look-ahead of If and EndIf, and the
        // piece ends on a character that resets the matchers, so that the
        // next one starts in their start state.
        size_t n = std::min(RuleCheck::kPiece, rules.AtEnd() ? avail : avail - 1);
        size_t w = n;
        if (!(rules.AtEnd() && n == avail))
            while (w > 0 && !check.Resets(p[w - 1])) --w;
        size_t pos = 0;
        if (w == 0) {
            // No such character: step by step within this chunk.
            pos = std::min(n, left);
            check.Steps(p, 0, pos, limit, check.State(), false);
            left -= pos;
        } else {
            check.Pass(p, w);
            while (pos < w) {
                if (left == 0) {
                    if (!(more = nextRule())) break;
                    // The pass ran on from the previous chunk; a chunk starts
                    // in the start state, so the steps up to the next
                    // resetting character are redone.
                    if (left > 0 && !check.Resets(p[pos - 1])) {
                        uint32_t st = 0;
                        size_t stop = check.Steps(p, pos, std::min(w, pos + left), limit, st, true);
                        check.Skip(stop);
                        left -= stop - pos;
                        pos = stop;
                    }
                    continue;
                }
                size_t end = std::min(w, pos + left);
                check.Take(end, p, limit);
                left -= end - pos;
                pos = end;
            }
        }
        if (pos > 0) last = char(p[pos - 1]);
        rules.Consume(pos);
        sinceReport += pos;
    }
    if (any) progress.Reading(check.Name(), last);
}

ResultSet ReadResults(const std::string& resultsPath) {
    Bytes b;
    if (ReadWhole(resultsPath, b) != 0) return {};
    std::vector<std::string> names = ReadNameRecords(b);
    return ResultSet(names.begin(), names.end());
}

void IsResult(const std::string& op, const ResultSet& results, const std::string& systemPath,
              CheckSink& sink) {
    // A pair without a TAB has no second name, which no result can define.
    size_t tab = op.find('\t');
    bool hasSecond = tab != std::string::npos;
    std::string first = op.substr(0, tab);
    std::string second = hasSecond ? op.substr(tab + 1) : std::string();
    auto report = [&](const std::string& name, bool canBeDefined) {
        if (canBeDefined && results.count(name)) return;
        std::string line = "Opposite Result not defined - " + name;
        sink.Add(Finding{Finding::Opposite, line, systemPath, {}, 0, -1});
    };
    report(first, true);
    report(second, hasSecond);
}

bool CheckSystem(const std::string& systemPath, const ResultSet& results, CheckSink& sink,
                 CheckProgress& progress, const CheckOptions& opt) {
    progress.SystemPath(systemPath);
    Bytes b;
    if (ReadLseFile(systemPath, b) != 0) return false;
    LseFile lse = DecodeLse(b);
    b = Bytes();
    for (const std::string& op : lse.Opposites) IsResult(op, results, systemPath, sink);

    progress.RulesPath(lse.RuleName);
    sink.Add(Finding{Finding::RulesFile, lse.RuleName, lse.RuleName, {}, 0, -1});
    CheckRules(lse.RuleName, lse.RuleSizeName, sink, progress, opt);
    return true;
}

int CheckProject(const ProjectFiles& pro, CheckSink& sink, CheckProgress& progress,
                 std::string* failedSystem, const CheckOptions& opt) {
    progress.ProjectPath(pro.VORNName);
    // Read once for the whole check, not once per opposite pair.
    const ResultSet results = ReadResults(pro.Results);

    for (const std::string& path : pro.Engines) {
        if (!CheckSystem(path, results, sink, progress, opt)) {
            if (failedSystem) *failedSystem = path;
            return -1;
        }
    }
    return 0;
}

std::optional<FindingPlace> PlaceOf(const Finding& f) {
    if (f.kind != Finding::Rule || f.file.empty()) return std::nullopt;
    return FindingPlace{std::string(f.file), f.line};
}

}  // namespace vs
