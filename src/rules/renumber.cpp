#include "rules/renumber.h"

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

// The rules text as the numbering edits it: a final part, a small edited zone
// and the untouched rest of the original. Every edit and every search starts
// at or after the current scan, so the final part only grows and each stretch
// of the original is searched about once, whatever the number of edits.
class WorkText {
  public:
    explicit WorkText(std::string orig) : orig_(std::move(orig)) {
        out_.reserve(orig_.size() + orig_.size() / 4 + 64);
    }
    size_t Size() const { return ZoneEnd() + (orig_.size() - o_); }
    char At(size_t g) const {
        if (g < out_.size()) return out_[g];
        if (g < ZoneEnd()) return cur_[g - out_.size()];
        size_t i = g - ZoneEnd() + o_;
        return i < orig_.size() ? orig_[i] : '\0';
    }
    // FindStr from q over the whole text.
    ptrdiff_t Find(Keyword& kw, size_t q);
    void Insert(size_t g, std::string_view s) {
        Reach(g);
        cur_.insert(g - out_.size(), s);
    }
    void Replace(size_t g, size_t n, std::string_view s) {
        Reach(g + n);
        cur_.replace(g - out_.size(), n, s);
    }
    // The text before g takes no more edits.
    void Settle(size_t g);
    std::string Take();

  private:
    size_t ZoneEnd() const { return out_.size() + cur_.size(); }
    // Brings the original up to position g into the zone.
    void Reach(size_t g) {
        if (g <= ZoneEnd()) return;
        size_t n = g - ZoneEnd();
        cur_.append(orig_, o_, n);
        o_ += n;
    }
    ptrdiff_t FindInOrig(Keyword& kw, size_t i);

    std::string orig_, out_, cur_;
    size_t o_ = 0;  // start of the untouched rest in orig_
};

ptrdiff_t WorkText::Find(Keyword& kw, size_t q) {
    const std::string_view name = kw.name;
    size_t k = 0;
    auto step = [&](char c) {
        if (c == name[k]) return ++k == name.size();
        k = 0;
        return false;
    };
    size_t g = q;
    for (; g < ZoneEnd(); ++g)
        if (step(cur_[g - out_.size()])) return ptrdiff_t(g + 1 - name.size());
    const size_t shift = ZoneEnd() - o_;  // text position of orig_[i] is i + shift
    size_t i = g - shift;
    for (;;) {
        // Every search is idle after a character that ends no proper prefix,
        // so from here on the result is the original's.
        if (k == 0 && (i == 0 || !kw.InPrefix(orig_[i - 1]))) {
            ptrdiff_t r = FindInOrig(kw, i);
            return r < 0 ? -1 : r + ptrdiff_t(shift);
        }
        if (i >= orig_.size()) return -1;
        if (step(orig_[i++])) return ptrdiff_t(i - name.size() + shift);
    }
}

ptrdiff_t WorkText::FindInOrig(Keyword& kw, size_t i) {
    ptrdiff_t p = ptrdiff_t(i);
    if (kw.lo >= 0 && p >= kw.lo && (kw.res < 0 || p <= kw.res)) return kw.res;
    std::string name(kw.name);
    kw.lo = p;
    kw.res = FindStr(name.c_str(), orig_.c_str(), ptrdiff_t(orig_.size()) + 1, p);
    return kw.res;
}

void WorkText::Settle(size_t g) {
    if (g <= out_.size()) return;
    if (g <= ZoneEnd()) {
        size_t n = g - out_.size();
        out_.append(cur_, 0, n);
        cur_.erase(0, n);
        return;
    }
    size_t n = g - ZoneEnd();
    out_ += cur_;
    cur_.clear();
    out_.append(orig_, o_, n);
    o_ += n;
}

std::string WorkText::Take() {
    out_ += cur_;
    out_.append(orig_, o_, std::string::npos);
    cur_.clear();
    orig_.clear();
    orig_.shrink_to_fit();
    return std::move(out_);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int Renumber(RulesText& text, Lines& rules, RuleIndexWriter* idx, RulesState& st) {
    int result = rules.Selection();
    std::string done;
    long long count = 0;
    {
        WorkText t(text.Text());
        rules.Clear();
        Keyword rule{"Rule"}, endRule{"EndRule"};
        size_t scan = 0;
        for (;;) {
            ++count;
            t.Settle(scan);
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
    for (size_t i = 1; i < pos && i < text.size(); ++i)
        if (text[i] == '\n' && text[i - 1] == '\r') ++line;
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
        std::string body = text.Text();
        SafeFile f;
        e.rules = f.Open(st.RuleFile);
        if (!e.rules) {
            f.Write(body.data(), body.size());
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
