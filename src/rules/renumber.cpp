#include "rules/renumber.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "core/fileio.h"
#include "core/safefile.h"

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
// edited text before the gap, the untouched rest of the original after it.
// Every edit and every search starts at or after the current scan, so the gap
// only moves forward: each character of the original moves at most twice,
// and each stretch of it is searched about once, whatever the number of
// edits. Until the first edit the gap is empty and nothing moves.
//
// The original is either whole in the buffer from the start, or read from a
// file as the searches reach it; then the edited text before the scan, which
// nothing touches again, goes out to the new file whenever the buffer needs
// room, so that the buffer holds about a rule's worth of text however large
// the file.
class WorkText {
  public:
    // The whole text, edited in place with room for the numbers to grow.
    explicit WorkText(std::string text) : buf_(std::move(text)), oe_(buf_.size()), eof_(true) {
        buf_.resize(oe_ + oe_ / 8 + 4096);
    }
    // A text read from in, written to out as the numbering passes it.
    WorkText(std::FILE* in, SafeFile& out, size_t window)
        : buf_(std::max<size_t>(window, 16), '\0'), in_(in), out_(&out) {}

    size_t Size() {
        Load(SIZE_MAX);
        return Edited() + (oe_ - ob_);
    }
    char At(size_t g) {
        if (g < Edited()) return buf_[g - base_];
        const size_t i = g - Edited() + o_;
        return Load(i + 1) ? Orig(i) : '\0';
    }
    // FindStr from q over the whole text.
    ptrdiff_t Find(Keyword& kw, size_t q);
    void Insert(size_t g, std::string_view s) { Replace(g, 0, s); }
    void Replace(size_t g, size_t n, std::string_view s) {
        Reach(g + n);
        if (s.size() > n) Room(s.size() - n);
        char* b = buf_.data();
        const size_t at = g - base_;
        std::memmove(b + at + s.size(), b + at + n, ze_ - at - n);
        std::memcpy(b + at, s.data(), s.size());
        ze_ = ze_ + s.size() - n;
    }
    // Nothing before text position g is read or changed again.
    void Settle(size_t g) { settled_ = std::max(settled_, g); }
    // The whole text, of a text held whole.
    std::string Take();
    // Writes the rest of a text read from a file; 0, or the errno of a read.
    int Drain();

  private:
    size_t Edited() const { return base_ + ze_; }       // text positions edited
    size_t Loaded() const { return o_ + (oe_ - ob_); }  // original characters read
    char Orig(size_t i) const { return buf_[ob_ + (i - o_)]; }
    // Reads the original up to position upto, if it is that long.
    bool Load(size_t upto);
    // Writes out what is settled and packs the rest at the buffer's start.
    void Compact();
    // Brings the original up to text position g before the gap.
    void Reach(size_t g) {
        if (g > Edited()) Load(o_ + (g - Edited()));
        Pass(g);
    }
    // The same within what is read.
    void Pass(size_t g) {
        if (g <= Edited()) return;
        const size_t n = std::min(g - Edited(), oe_ - ob_);
        if (n == 0) return;
        before_ = buf_[ob_ + n - 1];
        if (ob_ != ze_) std::memmove(buf_.data() + ze_, buf_.data() + ob_, n);
        ze_ += n;
        ob_ += n;
        o_ += n;
    }
    // The original's character before position i > 0 of it, from o_ on.
    char OrigBefore(size_t i) { return i == o_ ? before_ : Load(i) ? Orig(i - 1) : '\0'; }
    // At least n bytes of gap.
    void Room(size_t n);
    ptrdiff_t FindInOrig(Keyword& kw, size_t i);

    std::string buf_;
    size_t base_ = 0;  // text position of buf_[0]; what lies before is written out
    size_t ze_ = 0;    // the edited text is buf_[0, ze_)
    size_t ob_ = 0;    // the original from position o_ on lies at buf_[ob_, oe_)
    size_t oe_ = 0;
    size_t o_ = 0;     // start of the untouched rest of the original
    char before_ = 0;  // the original's character before o_
    size_t settled_ = 0;
    std::FILE* in_ = nullptr;
    SafeFile* out_ = nullptr;
    bool eof_ = false;
    int readErr_ = 0;
};

bool WorkText::Load(size_t upto) {
    while (Loaded() < upto && !eof_) {
        if (oe_ == buf_.size()) Compact();
        const size_t got = std::fread(buf_.data() + oe_, 1, buf_.size() - oe_, in_);
        if (got == 0) {
            eof_ = true;
            if (std::ferror(in_)) readErr_ = ErrnoOr(EIO);
        }
        oe_ += got;
    }
    return Loaded() >= upto;
}

void WorkText::Compact() {
    Pass(settled_);
    const size_t s = std::min(settled_, Edited());
    if (s > base_) {
        out_->Write(buf_.data(), s - base_);
        std::memmove(buf_.data(), buf_.data() + (s - base_), Edited() - s);
        ze_ -= s - base_;
        base_ = s;
    }
    // A gap kept for the edits to come, and at least half the buffer free
    // for reading: a buffer that must grow doubles, so the moves stay linear.
    const size_t rest = oe_ - ob_, gap = buf_.size() / 16;
    const size_t need = ze_ + gap + rest;
    if (need > buf_.size() / 2) buf_.resize(2 * need);
    std::memmove(buf_.data() + ze_ + gap, buf_.data() + ob_, rest);
    ob_ = ze_ + gap;
    oe_ = ob_ + rest;
}

void WorkText::Room(size_t n) {
    if (ob_ - ze_ >= n) return;
    const size_t rest = oe_ - ob_;
    if (buf_.size() - ze_ - rest < n) {
        // A text that grows by more than its room: a larger buffer, by a
        // quarter at least so that the copies stay linear in all.
        std::string bigger(buf_.size() + std::max(n, buf_.size() / 4), '\0');
        std::memcpy(bigger.data(), buf_.data(), ze_);
        std::memcpy(bigger.data() + bigger.size() - rest, buf_.data() + ob_, rest);
        buf_.swap(bigger);
    } else {
        // The first edit opens the gap: the rest goes to the end of the buffer.
        std::memmove(buf_.data() + buf_.size() - rest, buf_.data() + ob_, rest);
    }
    ob_ = buf_.size() - rest;
    oe_ = buf_.size();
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
    for (; g < Edited(); ++g)
        if (step(buf_[g - base_])) return ptrdiff_t(g + 1 - name.size());
    const ptrdiff_t shift = ptrdiff_t(Edited()) - ptrdiff_t(o_);  // text position of original i
    size_t i = size_t(ptrdiff_t(g) - shift);
    for (;;) {
        // Every search is idle after a character that ends no proper prefix,
        // so from here on the result is the original's.
        if (k == 0 && (i == 0 || !kw.InPrefix(OrigBefore(i)))) {
            ptrdiff_t r = FindInOrig(kw, i);
            return r < 0 ? -1 : r + shift;
        }
        if (!Load(i + 1)) return -1;
        if (step(Orig(i++))) return ptrdiff_t(i - name.size()) + shift;
    }
}

// FindStr over the original from i, reading on as far as it needs.
ptrdiff_t WorkText::FindInOrig(Keyword& kw, size_t i) {
    const ptrdiff_t p = ptrdiff_t(i);
    if (kw.lo >= 0 && p >= kw.lo && (kw.res < 0 || p <= kw.res)) return kw.res;
    kw.lo = p;
    for (size_t from = i;;) {
        // Names are literals: FindStr stops at their terminator.
        ptrdiff_t resume = 0;
        const ptrdiff_t r = FindStr(kw.name.data(), buf_.data() + ob_, ptrdiff_t(oe_ - ob_),
                                    ptrdiff_t(from - o_), &resume);
        if (r >= 0) return kw.res = r + ptrdiff_t(o_);
        from = size_t(resume) + o_;  // before a read moves the buffer
        if (!Load(Loaded() + 1)) return kw.res = -1;
    }
}

std::string WorkText::Take() {
    const size_t rest = oe_ - ob_;
    if (ob_ != ze_) std::memmove(buf_.data() + ze_, buf_.data() + ob_, rest);
    buf_.resize(ze_ + rest);
    return std::move(buf_);
}

int WorkText::Drain() {
    out_->Write(buf_.data(), ze_);
    for (;;) {
        out_->Write(buf_.data() + ob_, oe_ - ob_);
        if (eof_) return readErr_;
        o_ += oe_ - ob_;
        ze_ = ob_ = oe_ = 0;
        Load(o_ + 1);
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Numbers the rules of t and refills the list; returns the number of rules.
// result becomes -1 when a rule number had to be rewritten.
int NumberRules(WorkText& t, Lines& rules, RuleIndexWriter* idx, int& result) {
    long long count = 0;
    rules.Clear();
    Keyword rule{"Rule"}, endRule{"EndRule"};
    size_t scan = 0;
    for (;;) {
        t.Settle(scan);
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
    return static_cast<int>(count - 1);
}

int Renumber(RulesText& text, Lines& rules, RuleIndexWriter* idx, RulesState& st) {
    int result = rules.Selection();
    std::string done;
    {
        WorkText t(text.TakeText());
        st.RuleNum = NumberRules(t, rules, idx, result);
        done = t.Take();
    }
    int line = LineOfPos(done, done.size());
    text.SetText(std::move(done));
    text.ScrollToFourth(line);
    return result;
}

// The index and the rules text, both whole on disk unless e says otherwise,
// replace their files together: the index first, keeping the old one, then
// the text; a failed second replacement puts the first back.
void PlaceBoth(RuleIndexWriter& idx, SafeFile& f, Reporter& rep, SaveErrors& e) {
    if (!e.rules) e.index = idx.File().Place(true);
    if (e.index) {
        rep.GetErr(e.index);
    } else if (!e.rules) {
        e.rules = f.Place();
        if (e.rules) idx.File().Restore();
    }
    if (e.rules) rep.GetErr(e.rules);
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
namespace {

// What a save returns, with its errors for the caller that asks.
int SaveResult(const SaveErrors& e, SaveErrors* errs) {
    if (errs) *errs = e;
    return e.index || e.rules ? -1 : 0;
}

}  // namespace

int SaveRules(RulesText& text, Lines& rules, RulesState& st, Reporter& rep, SaveErrors* errs) {
    SaveErrors e;
    RecoverRules(st.RuleFile, st.RuleSize);
    RuleIndexWriter idx(st.RuleSize, rep);
    Renumber(text, rules, &idx, st);
    e.index = idx.Finish();
    if (!e.index) {
        SafeFile f;
        e.rules = f.Open(st.RuleFile, idx.File().Token());
        if (!e.rules) {
            text.Lend([&](std::string_view body) { f.Write(body.data(), body.size()); });
            e.rules = f.Finish();
        }
        PlaceBoth(idx, f, rep, e);
    }
    return SaveResult(e, errs);
}

int SaveRulesFile(Lines& rules, RulesState& st, Reporter& rep, SaveErrors* errs, size_t window) {
    SaveErrors e;
    RecoverRules(st.RuleFile, st.RuleSize);
    std::FILE* raw = nullptr;
    e.rules = OpenRegular(st.RuleFile, raw);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(raw, std::fclose);
    SafeFile f;
    if (!e.rules) e.rules = f.Open(st.RuleFile);
    if (e.rules) {
        rep.GetErr(e.rules);
        return SaveResult(e, errs);
    }
    RuleIndexWriter idx(st.RuleSize, rep, f.Token());
    int result = 0;
    WorkText t(in.get(), f, window);
    st.RuleNum = NumberRules(t, rules, &idx, result);
    e.rules = t.Drain();
    // Read to its end: closed before the new text takes its place, which
    // Windows refuses while the file is open.
    in.reset();
    if (e.rules) {
        rep.GetErr(e.rules);
        return SaveResult(e, errs);
    }
    e.index = idx.Finish();
    if (!e.index) {
        e.rules = f.Finish();
        PlaceBoth(idx, f, rep, e);
    }
    return SaveResult(e, errs);
}

}  // namespace vs
