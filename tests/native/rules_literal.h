// The numbering done change by change: after every edit the whole text goes
// back into the window, is scrolled, and is copied out again into a buffer
// with 30 spare bytes. Slow, but a direct reading of the rules; the one-pass
// ReNumRules must end in exactly the same state.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "rules/renumber.h"

namespace literal {

// buf is a copy of the window's text, zero-filled past len, and len leaves out the terminator. An
// edit of buf must correct len before Apply, which hands the first len bytes to the window. Apply
// then copies afresh, so the spare bytes have to hold one edit, not the sum of them.
struct Work {
    vs::RulesText& win;
    std::vector<char> buf;
    ptrdiff_t len = 0;

    void Copy() {
        std::string s = win.Text();
        buf.assign(s.size() + 1 + 30, '\0');
        std::memcpy(buf.data(), s.data(), s.size());
        len = ptrdiff_t(s.size());
    }
    void Apply(ptrdiff_t pos) {
        std::string s(buf.data(), size_t(len));
        int line = vs::LineOfPos(s, size_t(pos));
        win.SetText(s);
        win.ScrollToFourth(line);
        Copy();
    }
    ptrdiff_t Find(const char* name, ptrdiff_t ini) {
        return vs::FindStr(name, buf.data(), len + 1, ini);
    }
};

inline int ReNumRules(vs::RulesText& win, vs::Lines& rules, vs::RuleIndexWriter* idx,
                      vs::RulesState& st) {
    int result = rules.Selection();
    Work w{win, {}, 0};
    w.Copy();
    rules.Clear();
    long long count = 0;
    ptrdiff_t scan = 0;
    for (;;) {
        ++count;
        ptrdiff_t a = w.Find("Rule", scan);
        if (a < 0) {
            w.Apply(w.len);
            break;
        }
        ptrdiff_t b = w.Find("EndRule", scan);
        // The "Rule" inside a stray "EndRule" is found too, three past b, so b < a means an end
        // without a header. With "EndRule" at 0, b is 0 and a is 3; after "Rule\r\n" goes in
        // front, the new searches give a = 0 and b = 6.
        if (b >= 0 && b < a) {
            vs::InsText(w.buf.data(), "Rule", b, w.len, 1);
            w.len += 6;
            w.Apply(b);
            a = w.Find("Rule", scan);
            b = w.Find("EndRule", scan);
            if (a < 0) {
                w.Apply(w.len);
                break;
            }
        }
        ptrdiff_t end = b;
        // In a closed rule this finds the "Rule" inside its own "EndRule", at b + 3; a value below
        // b means that another header comes first.
        ptrdiff_t next = w.Find("Rule", a + 4);
        if (b < 0 || (next >= 0 && next < b)) {
            end = next >= 0 ? next : w.len;
            vs::InsText(w.buf.data(), "EndRule", end, w.len, 1);
            w.len += 9;
            w.Apply(end);
        }
        if (w.buf[a + 4] != ' ') {
            vs::InsText(w.buf.data(), " ", a + 4, w.len, 0);
            w.len += 1;
            w.Apply(a + 4);
            if (end >= a + 4) ++end;
        }
        ptrdiff_t d = a + 5, e = d;
        while (w.buf[e] >= '0' && w.buf[e] <= '9') ++e;
        std::string num = std::to_string(count);
        // Compared as text, so "01" differs from "1" and a long number cannot overflow.
        if (std::string(&w.buf[d], size_t(e - d)) != num) {
            result = -1;
            ptrdiff_t diff = ptrdiff_t(num.size()) - (e - d);
            std::memmove(&w.buf[d + ptrdiff_t(num.size())], &w.buf[e], size_t(w.len - e) + 1);
            std::memcpy(&w.buf[d], num.data(), num.size());
            w.len += diff;
            w.Apply(d);
            if (end >= d) end += diff;
        }
        rules.Insert(-1, "Rule " + num);
        // Goes on by position, not by search, so an "EndRule" that FindStr misses still closes its
        // rule.
        scan = end + 7;
        ptrdiff_t f = w.Find("Rule", scan);
        // The last rule has no next header and ends right after its "EndRule".
        if (f < 0) f = scan;
        if (idx) idx->Add(f - a, count);
    }
    st.RuleNum = int(count - 1);
    return result;
}

}  // namespace literal
