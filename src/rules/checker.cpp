#include "rules/checker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/fileio.h"
#include "core/fixed.h"
#include "core/hostpath.h"
#include "model/vsproject.h"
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
// just read", and each step yields the keywords completed and whether a
// CR LF pair was. Built once, it advances everything with one look-up per
// character.
struct Matchers {
    static constexpr int kClasses = 32;
    static constexpr uint32_t kLineEnd = 1u << kKeywords;
    std::array<uint8_t, 256> cls{};  // character class; 0 takes no part
    // Per state row and class: the next state's row (state * kClasses) in
    // the low 16 bits, and above them what the step found, as an index into
    // found (0: nothing).
    std::vector<uint32_t> step;
    std::vector<uint32_t> found{0};  // keywords completed, and kLineEnd
    // Characters that take the start state anywhere: a keyword's first one, CR.
    std::array<bool, 256> starts{};
    // Two steps from the start state by the classes of two characters: the
    // next state's row in the low 16 bits, what the first step found in the
    // next 8, what the second found in the top 8. The look-up needs no
    // earlier step, so a keyword's first letter that leads nowhere ("Temp")
    // costs no step that waits for the one before.
    std::vector<uint32_t> pair;

    Matchers() {
        int n = 1;
        auto add = [&](char c) {
            if (!cls[uint8_t(c)]) cls[uint8_t(c)] = uint8_t(n++);
        };
        for (const char* k : kKeyword)
            for (const char* c = k; *c; ++c) add(*c);
        add('\r');
        add('\n');
        for (const char* k : kKeyword) starts[uint8_t(k[0])] = true;
        starts[uint8_t('\r')] = true;
        std::array<char, kClasses> rep{};  // one character of each class
        for (int c = 0; c < 256; ++c)
            if (cls[c]) rep[cls[c]] = char(c);
        using State = std::array<uint8_t, kKeywords + 1>;  // matched lengths, CR
        std::map<State, uint32_t> ids{{State{}, 0}};
        std::vector<State> states{State{}};
        for (size_t s = 0; s < states.size(); ++s) {
            step.resize((s + 1) * kClasses);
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
                step[s * kClasses + k] = it->second * kClasses | f << 16;
            }
        }
        // Rows fit their 16 bits, found indices the byte the pass keeps.
        if (states.size() * kClasses > 0xFFFF || found.size() > 0x100) std::abort();
        pair.resize(kClasses * kClasses);
        for (int a = 0; a < kClasses; ++a)
            for (int b = 0; b < kClasses; ++b) {
                const uint32_t e1 = step[a];
                const uint32_t e2 = step[(e1 & 0xFFFF) + b];
                pair[a * kClasses + b] = (e2 & 0xFFFF) | (e1 >> 16) << 16 | (e2 >> 16) << 24;
            }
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
    RuleCheck(const std::string& rulesPath, CheckSink& sink)
        : m_(TheMatchers()), file_(rulesPath), sink_(sink) {}

    void BeginRule(std::string name) {
        name_ = std::move(name);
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
    // In the start state a character that begins no keyword (and is no CR)
    // leaves the automaton where it is and finds nothing, so runs of them
    // are passed over with one table look-up each and no dependent step;
    // from the start state two characters are taken in one look-up.
    [[gnu::noinline]] void Pass(const uint8_t* p, size_t n) {
        const uint8_t* cls = m_.cls.data();
        const uint32_t* step = m_.step.data();
        const uint32_t* pair = m_.pair.data();
        const bool* starts = m_.starts.data();
        // Each step stores an event; only those that found something count.
        if (events_.size() < n + 2) events_.resize(n + 2);
        uint32_t* ev = events_.data();
        size_t ne = 0;
        uint32_t st = s_;
        size_t q = 0;
        for (;;) {
            if (st == 0) {
                while (q < n && !starts[p[q]]) ++q;
                if (q + 1 >= n) {
                    if (q >= n) break;
                } else {
                    const uint32_t e = pair[cls[p[q]] * Matchers::kClasses + cls[p[q + 1]]];
                    ev[ne] = uint32_t(q) << 8 | (e >> 16 & 0xFF);
                    ne += (e >> 16 & 0xFF) != 0;
                    ev[ne] = uint32_t(q + 1) << 8 | e >> 24;
                    ne += (e >> 24) != 0;
                    st = e & 0xFFFF;
                    q += 2;
                    continue;
                }
            }
            if (q >= n) break;
            const uint32_t e = step[st + cls[p[q]]];
            ev[ne] = uint32_t(q) << 8 | e >> 16;
            ne += e > 0xFFFF;
            st = e & 0xFFFF;
            ++q;
        }
        s_ = st;
        ne_ = ne;
        at_ = 0;
    }

    // Takes, in order, what the pass found before position upto.
    void Take(size_t upto, const uint8_t* p, const uint8_t* limit) {
        for (; at_ < ne_ && (events_[at_] >> 8) < upto; ++at_) {
            const size_t q = events_[at_] >> 8;
            Found(m_.found[events_[at_] & 0xFF], p + q + 1 < limit ? p[q + 1] : -1);
        }
    }
    // Drops what the pass found before position upto.
    void Skip(size_t upto) {
        while (at_ < ne_ && (events_[at_] >> 8) < upto) ++at_;
    }

    // Runs the matchers step by step over p[from, to) from state st, taking
    // what they find at once. With stopAtReset, stops after the first
    // resetting character. Returns where it stopped.
    size_t Steps(const uint8_t* p, size_t from, size_t to, const uint8_t* limit, uint32_t& st,
                 bool stopAtReset) {
        for (size_t q = from; q < to; ++q) {
            const uint32_t e = m_.step[st + m_.cls[p[q]]];
            st = e & 0xFFFF;
            if (e > 0xFFFF) Found(m_.found[e >> 16], p + q + 1 < limit ? p[q + 1] : -1);
            if (stopAtReset && Resets(p[q])) return q + 1;
        }
        return to;
    }
    uint32_t& State() { return s_; }

    // The end-of-rule checks.
    void EndRule() {
        MessageError(kMsgSeconDebug);
        if (B[kRule] == 0) MessageError(17);
        if (B[kEndRule] == 0) MessageError(18);
        Compare(kForAll, kEndForAll, 0, 1);
        Compare(kIf, kEndIf, 2, 3);
        Compare(kIfOr, kEndIfOr, 4, 5);
        Compare(kIfAny, kEndIfAny, 6, 7);
        Compare(kIfXor, kEndIfXor, kMsgIfXorWithoutEnd, 21);
    }

    static constexpr size_t kPiece = size_t(1) << 16;  // characters of one pass at most

  private:
    // Keywords completed or a line ended on the character just read; next is
    // the following character of the file, -1 at its end.
    void Found(uint32_t done, int next) {
        if (done & Matchers::kLineEnd) {
            // No keyword ends in a line end: the step can only end a line comment.
            ++NumLin;
            if (Anul == kInLine) Anul = kNormal;
            return;
        }
        DebugError(ObsInst(done, next));
    }

    // Keyword resolution: the keyword taken for the character just read
    // (the highest of those completed), or -1. next is the following
    // character of the file, -1 at its end.
    int ObsInst(uint32_t PCom, int next) {
        int K = -1;
        for (uint32_t left = PCom; left; left &= left - 1) {
            const int j = std::countr_zero(left);
            bool opener = j == kForAll || j == kIf || j == kIfOr || j == kIfXor || j == kIfAny;
            if (opener && (PCom >> (j + 1) & 1)) continue;  // its End form completed too
            if ((j == kIf || j == kEndIf) && (next == 'O' || next == 'A' || next == 'X'))
                continue;  // the start of IfOr, IfAny, IfXor or their End
            K = j;
            if (j != kThen && j != kElse) ++B[j];
        }
        return K;
    }

    static bool Condition(int state) {
        return state == kIf || state == kIfOr || state == kIfXor || state == kIfAny;
    }
    // A block opened inside a condition: the message names the condition.
    void InCondition(int state) {
        switch (state) {
            case kIf:
                MessageError(8);
                break;
            case kIfOr:
                MessageError(9);
                break;
            case kIfXor:
                MessageError(20);
                break;
            case kIfAny:
                MessageError(10);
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
                    MessageError(14);
                break;
            case kEndRule:
                if (PIf == 0 && state == 0)
                    niv2[0] = 1;
                else
                    MessageError(16);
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
                    MessageError(1);
                break;
            case kEndIf:
            case kEndIfOr:
            case kEndIfXor:
                if (state == kThen || state == kElse) {
                    if ((kind == kIf || kind == kIfOr || kind == kIfXor) && K != kind + 1)
                        MessageError(13);
                    Pop();
                } else if (kind == kIf || kind == kIfOr || kind == kIfXor) {
                    InCondition(kind);
                }
                break;
            case kThen:
                if (Condition(state))
                    niv2[PIf] = kThen;
                else
                    MessageError(11);
                break;
            case kElse:
                if (state == kThen)
                    niv2[PIf] = kElse;
                else
                    MessageError(12);
                break;
            case kEndIfAny:
                if (state == kThen || state == kOtherwise)
                    Pop();
                else
                    MessageError(10);
                break;
            case kOtherwise:
                if (state == kThen)
                    niv2[PIf] = kOtherwise;
                else
                    MessageError(22);
                break;
        }
    }

    void Compare(int open, int close, int fewerEnds, int tooManyEnds) {
        if (B[open] > B[close]) MessageError(fewerEnds);
        if (B[open] < B[close]) MessageError(tooManyEnds);
    }

    // One line: the rule's name, " : Line :", NumLin, " : ", the message.
    void MessageError(int Terr) {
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
    uint32_t s_ = 0;  // row of the matchers and Ret; 0 for all unmatched, no CR
    long long B[kKeywords] = {};
    int niv1[kMaxNesting + 1] = {}, niv2[kMaxNesting + 1] = {};
    int PIf = 0;
    int deep_ = 0;  // blocks opened past the stack, still open
    // Per character of the piece, what its step found: an index into found.
    // What the pass found, in order: position << 8 | index into found.
    std::vector<uint32_t> events_;
    size_t ne_ = 0, at_ = 0;  // events, and the first not yet taken
};

std::string GetRuleName(const uint8_t* rec) {
    return GetField(rec + 8, kPathField);
}

}  // namespace

void CheckRules(const std::string& rulesPath, const std::string& indexPath, CheckSink& sink,
                CheckProgress& progress, const CheckOptions& opt) {
    BlockReader index(indexPath, opt.block, kRuleTypeSize);
    if (!index.Open()) return;
    BlockReader rules(rulesPath, opt.block, 2);
    RuleCheck check(rulesPath, sink);
    std::string name;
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
        ByteReader rd(index.Data(), kRuleTypeSize);
        int32_t size = 0;
        rd.I32(size);
        name = GetRuleName(index.Data());
        index.Consume(kRuleTypeSize);
        check.BeginRule(name);
        active = true;
        left = size > 0 ? size_t(size) : 0;
        if (sinceReport >= opt.progressBytes) {
            progress.Reading(name, last);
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
    if (any) progress.Reading(name, last);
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

int CheckProject(const VSPROJECT& pro, CheckSink& sink, CheckProgress& progress,
                 std::string* failedSystem, const CheckOptions& opt) {
    progress.ProjectPath(pro.VORNName);
    // Read once for the whole check, not once per opposite pair.
    const ResultSet results = ReadResults(pro.CurrentResults());

    const int n = std::clamp(pro.EngNum, 0, 8);
    for (int i = 1; i <= n; ++i) {
        const std::string path = pro.EngineNames[i];
        if (!CheckSystem(path, results, sink, progress, opt)) {
            if (failedSystem) *failedSystem = path;
            return -1;
        }
    }
    return 0;
}

}  // namespace vs
