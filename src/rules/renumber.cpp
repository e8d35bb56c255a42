#include "rules/renumber.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace vs {

namespace {

// A keyword with the memo of its last search over the original text. Both
// keywords have no repeated character, so a search in a stretch that it
// entered idle behaves the same whatever came before.
struct Keyword {
    std::string_view name;
    // A run started at lo finds res (-1: none); no other match lies between.
    ptrdiff_t lo = -1, res = -1;
    // The character can end a proper prefix: a search may be midway there.
    bool InPrefix(char c) const { return name.substr(0, name.size() - 1).find(c) != name.npos; }
};

// The rules text as the numbering edits it, in one buffer with a gap: the
// edited text before the gap, the untouched rest of the original at the end
// of the buffer. Every edit and every search starts at or after the current
// scan, so the gap only moves forward: each character of the original moves
// at most twice, and each stretch of it is searched about once, whatever the
// number of edits. Until the first edit the gap is empty and nothing moves.
class WorkText {
  public:
    explicit WorkText(std::string text) : buf_(std::move(text)), size_(buf_.size()) {
        // Room for the edits of an ordinary text without growing: in place
        // when the text came with the capacity (NumberingRoom).
        buf_.resize(size_ + NumberingRoom(size_));
    }
    size_t Size() const { return ze_ + (size_ - o_); }
    char At(size_t g) const {
        if (g < ze_) return buf_[g];
        size_t i = g - ze_ + o_;
        return i < size_ ? buf_[i + d_] : '\0';
    }
    // FindStr from q over the whole text.
    ptrdiff_t Find(Keyword& kw, size_t q);
    void Insert(size_t g, std::string_view s) { Replace(g, 0, s); }
    void Replace(size_t g, size_t n, std::string_view s) {
        Reach(g + n);
        if (s.size() > n) Room(s.size() - n);
        char* b = buf_.data();
        std::memmove(b + g + s.size(), b + g + n, ze_ - g - n);
        std::memcpy(b + g, s.data(), s.size());
        ze_ = ze_ + s.size() - n;
    }
    std::string Take();

  private:
    // Brings the original up to text position g before the gap.
    void Reach(size_t g) {
        if (g <= ze_) return;
        size_t n = std::min(g - ze_, size_ - o_);
        if (n == 0) return;
        before_ = buf_[o_ + n - 1 + d_];
        if (o_ + d_ != ze_) std::memmove(buf_.data() + ze_, buf_.data() + o_ + d_, n);
        ze_ += n;
        o_ += n;
    }
    // The original's character before position i > 0 of it, from o_ on.
    char OrigBefore(size_t i) const { return i == o_ ? before_ : buf_[i - 1 + d_]; }
    // At least n bytes of gap.
    void Room(size_t n);
    ptrdiff_t FindInOrig(Keyword& kw, size_t i);

    std::string buf_;
    size_t size_;    // of the original, whose position i lies at buf_[i + d_] from o_ on
    size_t ze_ = 0;  // the edited text is buf_[0, ze_)
    size_t o_ = 0;   // start of the untouched rest of the original
    size_t d_ = 0;
    char before_ = 0;  // the original's character before o_
};

void WorkText::Room(size_t n) {
    size_t gap = o_ + d_ - ze_;
    if (gap >= n) return;
    const size_t rest = size_ - o_;
    if (buf_.size() - ze_ - rest < n) {
        // A text that grows by more than its room: a larger buffer, by a
        // quarter at least so that the copies stay linear in all.
        std::string bigger(buf_.size() + std::max(n, buf_.size() / 4), '\0');
        std::memcpy(bigger.data(), buf_.data(), ze_);
        std::memcpy(bigger.data() + bigger.size() - rest, buf_.data() + o_ + d_, rest);
        buf_.swap(bigger);
    } else {
        // The first edit opens the gap: the rest goes to the end of the buffer.
        std::memmove(buf_.data() + buf_.size() - rest, buf_.data() + o_ + d_, rest);
    }
    d_ = buf_.size() - size_;
}

ptrdiff_t WorkText::Find(Keyword& kw, size_t q) {
    const std::string_view name = kw.name;
    size_t k = 0;
    auto step = [&](char c) {
        if (c == name[k]) return ++k == name.size();
        k = 0;
        return false;
    };
    size_t g = q;
    for (; g < ze_; ++g)
        if (step(buf_[g])) return ptrdiff_t(g + 1 - name.size());
    const ptrdiff_t shift = ptrdiff_t(ze_) - ptrdiff_t(o_);  // text position of original i
    size_t i = size_t(ptrdiff_t(g) - shift);
    for (;;) {
        // Every search is idle after a character that ends no proper prefix,
        // so from here on the result is the original's.
        if (k == 0 && (i == 0 || !kw.InPrefix(OrigBefore(i)))) {
            ptrdiff_t r = FindInOrig(kw, i);
            return r < 0 ? -1 : r + shift;
        }
        if (i >= size_) return -1;
        if (step(buf_[d_ + i++])) return ptrdiff_t(i - name.size()) + shift;
    }
}

ptrdiff_t WorkText::FindInOrig(Keyword& kw, size_t i) {
    ptrdiff_t p = ptrdiff_t(i);
    if (kw.lo >= 0 && p >= kw.lo && (kw.res < 0 || p <= kw.res)) return kw.res;
    char name[8] = {};
    kw.name.copy(name, sizeof name - 1);
    kw.lo = p;
    // The original's end is followed by a zero in the buffer: the gap's
    // filler, or the string's own terminator.
    kw.res = FindStr(name, buf_.data() + d_, ptrdiff_t(size_) + 1, p);
    return kw.res;
}

std::string WorkText::Take() {
    const size_t rest = size_ - o_;
    if (o_ + d_ != ze_) std::memmove(buf_.data() + ze_, buf_.data() + o_ + d_, rest);
    buf_.resize(ze_ + rest);
    return std::move(buf_);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int Renumber(RulesText& text, Lines& rules, RuleIndexWriter* idx, RulesState& st) {
    int result = rules.Selection();
    std::string done;
    long long count = 0;
    {
        WorkText t(text.TakeText());
        rules.Clear();
        Keyword rule{"Rule"}, endRule{"EndRule"};
        size_t scan = 0;
        for (;;) {
            ++count;
            ptrdiff_t a = t.Find(rule, scan);
            if (a < 0) break;
            ptrdiff_t b = t.Find(endRule, scan);
            if (b >= 0 && b < a) {
                // The "Rule" found is the tail of an "EndRule" without a rule.
                t.Insert(b, "Rule\r\n");
                a = t.Find(rule, scan);
                b = t.Find(endRule, scan);
                if (a < 0) break;
            }
            // This rule's "EndRule": the one found, or the one inserted.
            ptrdiff_t end = b;
            ptrdiff_t next = t.Find(rule, a + 4);
            if (b < 0 || (next >= 0 && next < b)) {
                end = next >= 0 ? next : ptrdiff_t(t.Size());
                t.Insert(end, "EndRule\r\n");
            }
            if (t.At(a + 4) != ' ') {
                t.Insert(a + 4, " ");
                if (end >= a + 4) ++end;
            }
            // The whole digit run, however long, is compared and replaced.
            size_t d = a + 5, e = d;
            while (IsDigit(t.At(e))) ++e;
            std::string num = std::to_string(count);
            bool same = e - d == num.size();
            for (size_t j = 0; same && j < num.size(); ++j) same = t.At(d + j) == num[j];
            if (!same) {
                result = -1;
                t.Replace(d, e - d, num);
                if (end >= ptrdiff_t(d)) end += ptrdiff_t(num.size()) - ptrdiff_t(e - d);
            }
            rules.Insert(-1, "Rule " + num);
            scan = size_t(end) + 7;
            ptrdiff_t f = t.Find(rule, scan);
            if (f < 0) f = ptrdiff_t(scan);
            if (idx) idx->Add(f - a, count);
        }
        done = t.Take();
    }
    st.RuleNum = static_cast<int>(count - 1);
    int line = LineOfPos(done, done.size());
    text.SetText(std::move(done));
    text.ScrollToFourth(line);
    return result;
}

}  // namespace

int LineOfPos(const std::string& text, size_t pos) {
    int line = 0;
    const char* b = text.data();
    const char* end = b + std::min(pos, text.size());
    for (const char* p = b; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!p) break;
        if (p > b && p[-1] == '\r') ++line;
    }
    return line;
}

int ReNumRules(RulesText& text, Lines& rules, int grv, RulesState& st, Reporter& rep) {
    std::optional<RuleIndexWriter> idx;
    if (grv == 1) idx.emplace(st.RuleSize, rep);
    int result = Renumber(text, rules, idx ? &*idx : nullptr, st);
    if (idx) idx->Close();
    return result;
}

// A rules file and an index that disagree would make every later check
// report rules that are not there: both are written whole first, then
// replaced together, and a failed second replacement puts the first back.
int SaveRules(RulesText& text, Lines& rules, RulesState& st, Reporter& rep, SaveErrors* errs) {
    SaveErrors e;
    RuleIndexWriter idx(st.RuleSize, rep);
    Renumber(text, rules, &idx, st);
    e.index = idx.Finish();
    if (!e.index) {
        SafeFile f;
        e.rules = f.Open(st.RuleFile);
        if (!e.rules) {
            text.Lend([&](std::string_view body) { f.Write(body.data(), body.size()); });
            e.rules = f.Finish();
        }
        if (!e.rules) e.index = idx.File().Place(true);
        if (e.index) {
            rep.GetErr(e.index);
        } else if (!e.rules) {
            e.rules = f.Place();
            if (e.rules) idx.File().Restore();
        }
        if (e.rules) rep.GetErr(e.rules);
    }
    if (errs) *errs = e;
    return e.index || e.rules ? -1 : 0;
}

}  // namespace vs
