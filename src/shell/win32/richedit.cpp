#include "shell/win32/richedit.h"

#include <windowsx.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "shell/win32/richedit_state.h"

namespace rulesedit {

LONG Length(HWND w, const RulesEdit& s) {
    GETTEXTLENGTHEX g{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
    return LONG(Orig(w, s, EM_GETTEXTLENGTHEX, WPARAM(&g)));
}

// Lines and positions go by the line starts kept here: the control finds a
// line or a position by walking its text from the start, which in a large
// file takes longer than a keystroke may.
size_t LineOfPos(const RulesEdit& s, LONG pos) {
    auto it = std::upper_bound(s.starts.begin(), s.starts.end(), pos);
    return it == s.starts.begin() ? 0 : size_t(it - s.starts.begin()) - 1;
}
// The start of the line after `line`, or the end of the text.
LONG NextStart(const RulesEdit& s, size_t line, LONG length) {
    return line + 1 < s.starts.size() ? s.starts[line + 1] : length;
}
// The end of the line's text, before its line end.
LONG TextEnd(const RulesEdit& s, size_t line, LONG length) {
    return line + 1 < s.starts.size() ? s.starts[line + 1] - 1 : length;
}

// The text of positions [from, to), a line end as CR alone (one position;
// Wine's control gives CR LF).
std::string Range(HWND w, const RulesEdit& s, LONG from, LONG to) {
    if (to <= from) return {};
    std::string buf(2 * size_t(to - from) + 2, '\0');
    TEXTRANGEA tr{{from, to}, buf.data()};
    LRESULT n = Orig(w, s, EM_GETTEXTRANGE, 0, LPARAM(&tr));
    size_t o = 0;
    for (size_t i = 0; i < size_t(n < 0 ? 0 : n); ++i) {
        buf[o++] = buf[i];
        if (buf[i] == '\r' && i + 1 < size_t(n) && buf[i + 1] == '\n') ++i;
    }
    buf.resize(o);
    return buf;
}

// Text of one line without its end, kept until the next call.
vs::LineStates::LineText ControlLines(HWND w, const RulesEdit& s, std::string& keep) {
    return [w, &s, &keep](size_t line) {
        keep = Range(w, s, s.starts[line], TextEnd(s, line, Length(w, s)));
        return std::string_view(keep);
    };
}

// From the scroll position: the lines are all of one height (one font, no
// wrapping).
std::pair<size_t, size_t> VisibleLines(HWND w, const RulesEdit& s) {
    POINT scroll{};
    Orig(w, s, EM_GETSCROLLPOS, 0, LPARAM(&scroll));
    RECT rc;
    GetClientRect(w, &rc);
    const LONG h = std::max<LONG>(s.lineHeight, 1);
    size_t first = size_t(std::max<LONG>(0, scroll.y / h));
    size_t last = size_t(std::max<LONG>(0, (scroll.y + rc.bottom) / h)) + 2;
    return {std::min(first, s.painted.size()), std::min(last, s.painted.size())};
}

void MeasureLines(HWND w, RulesEdit& s) {
    if (s.starts.size() < 2) return;
    POINTL p0{}, p1{};
    Orig(w, s, EM_POSFROMCHAR, WPARAM(&p0), 0);
    Orig(w, s, EM_POSFROMCHAR, WPARAM(&p1), LPARAM(s.starts[1]));
    if (p1.y > p0.y) s.lineHeight = p1.y - p0.y;
}

// Saves what painting moves (selection, scroll position, modified flag,
// notifications) and puts it back.
class PaintBurst {
  public:
    PaintBurst(HWND w, RulesEdit& s) : w_(w), s_(s) {
        s_.busy = true;
        Orig(w_, s_, EM_EXGETSEL, 0, LPARAM(&sel_));
        Orig(w_, s_, EM_GETSCROLLPOS, 0, LPARAM(&scroll_));
        modified_ = Orig(w_, s_, EM_GETMODIFY) != 0;
        mask_ = LRESULT(Orig(w_, s_, EM_SETEVENTMASK, 0, 0));
        Orig(w_, s_, WM_SETREDRAW, FALSE);
    }
    ~PaintBurst() {
        // Back to a caret where the last format ended: the control collapses
        // the selection there without looking the position up again.
        if (sel_.cpMin == sel_.cpMax && sel_.cpMax == s_.formatEnd)
            Orig(w_, s_, EM_SETSEL, WPARAM(-1), 0);
        else
            Orig(w_, s_, EM_EXSETSEL, 0, LPARAM(&sel_));
        Orig(w_, s_, EM_SETSCROLLPOS, 0, LPARAM(&scroll_));
        Orig(w_, s_, EM_SETMODIFY, modified_);
        Orig(w_, s_, EM_SETEVENTMASK, 0, mask_);
        Orig(w_, s_, WM_SETREDRAW, TRUE);
        InvalidateRect(w_, nullptr, FALSE);
        s_.busy = false;
    }

  private:
    HWND w_;
    RulesEdit& s_;
    CHARRANGE sel_{};
    POINT scroll_{};
    bool modified_ = false;
    LRESULT mask_ = 0;
};

void Format(HWND w, RulesEdit& s, LONG from, LONG to, CHARFORMAT2A& cf) {
    CHARRANGE r{from, to};
    Orig(w, s, EM_EXSETSEL, 0, LPARAM(&r));
    Orig(w, s, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
    s.formatEnd = to;
}

std::vector<vs::ColourClass> ClassesOf(size_t length, const std::vector<vs::ColourSpan>& spans) {
    std::vector<vs::ColourClass> cls(length, vs::ColourClass::Plain);
    for (const vs::ColourSpan& sp : spans)
        for (size_t i = sp.from; i < std::min<size_t>(length, sp.from + sp.length); ++i)
            cls[i] = sp.cls;
    return cls;
}

CHARFORMAT2A ClassFormat(vs::ColourClass c) {
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR | CFM_BOLD;
    cf.crTextColor = RulesColour(c);
    cf.dwEffects = c == vs::ColourClass::RuleHeader ? CFE_BOLD : 0;
    return cf;
}

// Paints lines: the ones `now` names at once (in view, or just edited), the
// others when they come into view. A line shown before with the same marks
// gets only the characters whose class differs from what it shows: the
// common start and end of its old and new text keep theirs, the characters
// between have the class they were typed with, or none.
class Painter {
  public:
    Painter(HWND w, RulesEdit& s, std::function<bool(size_t)> now, bool diff)
        : w_(w), s_(s), now_(std::move(now)), diff_(diff), length_(Length(w, s)) {}
    vs::LineStates::LineText Text(vs::LineStates::LineText from) {
        return [this, from](size_t line) { return text_ = from(line); };
    }
    vs::LineStates::Painter Paint() {
        return [this](size_t line, const std::vector<vs::ColourSpan>& spans) { Line(line, spans); };
    }

  private:
    void Line(size_t line, const std::vector<vs::ColourSpan>& spans) {
        if (!now_(line)) {
            s_.painted[line] = 0;
            s_.shown.erase(line);
            return;
        }
        std::vector<vs::ColourClass> want = ClassesOf(text_.size(), spans);
        auto old = s_.shown.find(line);
        const bool marked = s_.findings.count(line) > 0;
        if (diff_ && !marked && old != s_.shown.end())
            Differences(line, old->second, want);
        else
            Whole(line, spans, marked);
        s_.shown[line] = {std::string(text_), std::move(want)};
        s_.painted[line] = 1;
    }

    void Whole(size_t line, const std::vector<vs::ColourSpan>& spans, bool marked) {
        const LONG at = s_.starts[line];
        CHARFORMAT2A base{};
        base.cbSize = sizeof base;
        base.dwMask = CFM_COLOR | CFM_BOLD | CFM_UNDERLINE | CFM_UNDERLINETYPE | CFM_BACKCOLOR;
        base.crTextColor = RulesColour(vs::ColourClass::Plain);
        if (marked) {
            base.dwEffects = CFE_UNDERLINE;
            base.bUnderlineType = CFU_UNDERLINEWAVE;
            base.crBackColor = kFindingBack;
        } else {
            base.dwEffects = CFE_AUTOBACKCOLOR;
        }
        Apply(at, TextEnd(s_, line, length_), base);
        for (const vs::ColourSpan& sp : spans) {
            CHARFORMAT2A cf = ClassFormat(sp.cls);
            Apply(at + LONG(sp.from), at + LONG(sp.from + sp.length), cf);
        }
    }

    void Differences(size_t line, const RulesEdit::Shown& old,
                     const std::vector<vs::ColourClass>& want) {
        const std::string_view was = old.text, now = text_;
        // A text such as "abb" from "ab" reads alike several ways: the new
        // characters are those the edit put in, not the longest match.
        const LONG at0 = s_.starts[line];
        const size_t pMax = size_t(std::clamp<LONG>(s_.editStart - at0, 0, LONG(now.size())));
        const size_t qMax =
            size_t(std::clamp<LONG>(at0 + LONG(now.size()) - s_.editEnd, 0, LONG(now.size())));
        size_t p = 0, q = 0;
        while (p < pMax && p < was.size() && was[p] == now[p]) ++p;
        while (q < qMax && q < was.size() - p && q < now.size() - p &&
               was[was.size() - 1 - q] == now[now.size() - 1 - q])
            ++q;
        auto have = [&](size_t i) -> int {
            if (i < p) return int(old.cls[i]);
            if (i >= now.size() - q) return int(old.cls[i - now.size() + was.size()]);
            return s_.typedClass;
        };
        const LONG at = s_.starts[line];
        for (size_t i = 0; i < now.size();) {
            if (have(i) == int(want[i])) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < now.size() && want[j] == want[i] && have(j) != int(want[j])) ++j;
            CHARFORMAT2A cf = ClassFormat(want[i]);
            Apply(at + LONG(i), at + LONG(j), cf);
            i = j;
        }
    }

    void Apply(LONG from, LONG to, CHARFORMAT2A& cf) {
        if (!burst_) burst_.emplace(w_, s_);
        Format(w_, s_, from, to, cf);
    }

    HWND w_;
    RulesEdit& s_;
    std::function<bool(size_t)> now_;
    bool diff_;
    LONG length_;
    std::string_view text_;
    std::optional<PaintBurst> burst_;  // opened by the first format
};

void PaintView(HWND w, RulesEdit& s) {
    auto view = VisibleLines(w, s);
    size_t i = view.first;
    while (i < view.second && s.painted[i]) ++i;
    if (i >= view.second) return;
    std::string keep;
    Painter painter(
        w, s, [&](size_t l) { return l >= view.first && l < view.second; }, false);
    s.states.PaintLines(i, view.second, painter.Text(ControlLines(w, s, keep)), painter.Paint());
}

// A whole new text: every line's start and state from the text itself, the
// lines in view painted.
void Reload(HWND w, RulesEdit& s, std::string_view text) {
    std::vector<std::string_view> lines;
    std::vector<LONG> starts{0};
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(from, i - from));
        starts.push_back(starts.back() + LONG(i - from) + 1);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        from = i + 1;
    }
    lines.push_back(text.substr(from));
    const size_t n = size_t(Orig(w, s, EM_GETLINECOUNT));
    std::string keep;
    if (lines.size() == n) {
        s.starts = std::move(starts);
        s.states.Reset(n, [&lines](size_t i) { return lines[i]; });
    } else {  // the control broke the lines otherwise: ask it for each
        s.starts.resize(n);
        for (size_t i = 0; i < n; ++i) s.starts[i] = LONG(Orig(w, s, EM_LINEINDEX, WPARAM(i)));
        s.states.Reset(n, ControlLines(w, s, keep));
    }
    s.painted.assign(n, 0);
    s.shown.clear();
    s.undo = {};
    MeasureLines(w, s);
    PaintView(w, s);
}

// Findings stay with their lines: those after the edit move with them, those
// in lines the edit removed go.
void ShiftFindings(RulesEdit& s, size_t first, size_t removed, size_t added) {
    if (s.findings.empty() || removed == added) return;
    std::map<size_t, std::string> moved;
    for (auto& [line, m] : s.findings) {
        if (line < first + std::min(removed, added))
            moved[line] = std::move(m);
        else if (line >= first + removed)
            moved[line + added - removed] = std::move(m);
    }
    s.findings = std::move(moved);
}

// An edit at the selection: the lines it touched recoloured and kept as the
// step to undo (the undo itself becomes the step that redoes).
LRESULT Edit(HWND w, RulesEdit& s, UINT msg, WPARAM wp, LPARAM lp, bool undoing) {
    CHARRANGE sel{};
    Orig(w, s, EM_EXGETSEL, 0, LPARAM(&sel));
    const LONG len0 = Length(w, s);
    const LONG lo = std::min(sel.cpMin, sel.cpMax), hi = std::max(sel.cpMin, sel.cpMax);
    // One character either side: a backspace or a delete reaches it.
    const size_t l0 = LineOfPos(s, std::max<LONG>(0, lo - 1));
    const size_t l1 = LineOfPos(s, std::min(len0, hi + 1));
    const LONG start = s.starts[l0], beforeEnd = NextStart(s, l1, len0);
    UndoStep& u = s.undo;
    // Typing on in the lines of the last step is one step still.
    const bool more = !undoing && u.has && u.start <= start && beforeEnd <= u.end;
    // What was there: for a new step, and to tell a replacement by the same
    // number of characters from nothing at all.
    const bool fetched = !more || hi > lo;
    const std::string before = fetched ? Range(w, s, start, beforeEnd) : std::string();

    LRESULT r = Orig(w, s, msg, wp, lp);

    const LONG len1 = Length(w, s), delta = len1 - len0;
    CHARRANGE now{};
    Orig(w, s, EM_EXGETSEL, 0, LPARAM(&now));
    // Nothing changed in length and the caret stayed: nothing was done. A
    // key that moved it without changing the length typed over a character
    // (Insert): what was there is not known, so that step cannot be undone.
    const bool overtyped = delta == 0 && !fetched && now.cpMax != lo;
    if (delta == 0 && !fetched && !overtyped) return r;
    s.editStart = std::min(lo, now.cpMax);
    s.editEnd = std::max(s.editStart, now.cpMax);
    const LONG afterEnd = beforeEnd + delta;
    const std::string after = Range(w, s, start, afterEnd);
    if (delta == 0 && fetched && after == before) return r;
    if (overtyped)
        u = {};
    else if (more)
        u.end += delta;
    else
        u = {true, start, afterEnd, before};

    // The lines now in [start, afterEnd); the empty last line of a text that
    // ends with a line end belongs to a change that reaches the end.
    std::vector<LONG> added{start};
    for (size_t i = 0; i < after.size(); ++i) {
        LONG next = start + LONG(i) + 1;
        if (after[i] == '\r' && (next < afterEnd || afterEnd == len1)) added.push_back(next);
    }
    const size_t removed = l1 - l0 + 1;
    s.starts.erase(s.starts.begin() + l0, s.starts.begin() + l0 + removed);
    s.starts.insert(s.starts.begin() + l0, added.begin(), added.end());
    for (size_t i = l0 + added.size(); i < s.starts.size(); ++i) s.starts[i] += delta;
    s.states.Replace(l0, removed, added.size());
    s.painted.erase(s.painted.begin() + l0, s.painted.begin() + l0 + removed);
    s.painted.insert(s.painted.begin() + l0, added.size(), 0);
    ShiftFindings(s, l0, removed, added.size());
    if (removed != added.size()) {
        // Lines came or went: what the lines after show moves with them; the
        // first and last of the edited lines keep the start and the end of
        // what the old first and last lines showed.
        std::unordered_map<size_t, RulesEdit::Shown> moved;
        for (const auto& [line, v] : s.shown)
            if (line < l0 || line == l1)
                moved[line == l1 ? l0 + added.size() - 1 : line] = v;
            else if (line >= l0 + removed)
                moved[line + added.size() - removed] = v;
        if (auto first = s.shown.find(l0); first != s.shown.end() && added.size() > 1)
            moved[l0] = first->second;
        s.shown = std::move(moved);
    }

    const size_t last = l0 + added.size() - 1;
    auto view = VisibleLines(w, s);
    {
        std::string keep;
        auto text = [&](size_t line) {
            if (line > last) return ControlLines(w, s, keep)(line);
            size_t a = size_t(s.starts[line] - start);
            size_t b = line < last ? size_t(s.starts[line + 1] - start) - 1 : after.size();
            if (b > a && line == last && after[b - 1] == '\r' && afterEnd != len1) --b;
            return std::string_view(after).substr(a, b - a);
        };
        // The edited lines are where the caret is; a long paste is painted
        // as far as it shows.
        Painter painter(
            w, s,
            [&](size_t l) {
                return (l <= last && added.size() <= 200) || (l >= view.first && l < view.second);
            },
            !overtyped);  // what was typed over is not known: the lines whole
        s.states.Recolour(l0, last, painter.Text(text), painter.Paint());
    }
    PaintView(w, s);
    return r;
}

LRESULT Undo(HWND w, RulesEdit& s) {
    if (!s.undo.has) return FALSE;
    UndoStep u = s.undo;
    CHARRANGE r{u.start, u.end};
    Orig(w, s, EM_EXSETSEL, 0, LPARAM(&r));
    Edit(w, s, EM_REPLACESEL, FALSE, LPARAM(u.before.c_str()), true);
    return TRUE;
}

bool Ctrl() {
    return GetKeyState(VK_CONTROL) < 0;
}
bool Shift() {
    return GetKeyState(VK_SHIFT) < 0;
}

// Keys that change the text (the rest move the caret or do nothing).
bool EditKey(WPARAM key) {
    switch (key) {
        case VK_BACK:
        case VK_DELETE:
        case VK_RETURN:
        case VK_TAB:
            return true;
        case 'X':
        case 'V':
            return Ctrl();
        case VK_INSERT:
            return Shift();
    }
    return false;
}

// A character typed into a line in view takes the class it will have at
// once, so that most keys need no formatting afterwards.
void Predict(HWND w, RulesEdit& s, char c) {
    if (static_cast<unsigned char>(c) < ' ') return;
    CHARRANGE sel{};
    Orig(w, s, EM_EXGETSEL, 0, LPARAM(&sel));
    if (sel.cpMin != sel.cpMax) return;
    const size_t line = LineOfPos(s, sel.cpMin);
    auto old = s.shown.find(line);
    if (old == s.shown.end() || s.findings.count(line)) return;
    const size_t col = size_t(sel.cpMin - s.starts[line]);
    if (col > old->second.text.size()) return;
    std::string next = old->second.text;
    next.insert(col, 1, c);
    std::vector<vs::ColourSpan> spans;
    vs::ColourLine(next, s.states.Start(line), spans);
    const vs::ColourClass cls = ClassesOf(next.size(), spans)[col];
    CHARFORMAT2A cf = ClassFormat(cls);
    Orig(w, s, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
    s.typedClass = int(cls);
}

LRESULT CALLBACK RulesEditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    RulesEdit* s = StateOf(w);
    if (!s) return DefWindowProcA(w, msg, wp, lp);
    if (s->busy) return Orig(w, *s, msg, wp, lp);
    switch (msg) {
        case WM_SETTEXT: {
            LRESULT r = Orig(w, *s, msg, wp, lp);
            Orig(w, *s, EM_SETMODIFY, FALSE);
            Reload(w, *s, lp ? reinterpret_cast<const char*>(lp) : "");
            return r;
        }
        // Plain text with CR LF line ends, as the plain control gives it.
        case WM_GETTEXTLENGTH: {
            GETTEXTLENGTHEX g{GTL_USECRLF | GTL_PRECISE | GTL_NUMBYTES, CP_ACP};
            return Orig(w, *s, EM_GETTEXTLENGTHEX, WPARAM(&g));
        }
        case WM_GETTEXT: {
            GETTEXTEX g{DWORD(wp), GT_USECRLF, CP_ACP, nullptr, nullptr};
            return Orig(w, *s, EM_GETTEXTEX, WPARAM(&g), lp);
        }
        case EM_LIMITTEXT:  // 0: as large as the control holds, as the plain one
            return Orig(w, *s, EM_EXLIMITTEXT, 0, wp ? LPARAM(wp) : 0x7FFFFFFE);
        case EM_CANUNDO:
            return s->undo.has;
        case EM_UNDO:
        case WM_UNDO:
            return Undo(w, *s);
        case EM_EMPTYUNDOBUFFER:
            s->undo = {};
            return 0;
        case WM_KEYDOWN:
            CloseTip(*s);
            if (s->completion.list && CompletionKey(w, *s, wp)) return 0;
            if (Ctrl() && wp == VK_SPACE) return OpenCompletion(w, *s), 0;
            if (wp == VK_F1) return ShowFactTip(w, *s, Caret(w, *s)), 0;
            if (s->completion.list && !EditKey(wp)) {
                LRESULT r = Orig(w, *s, msg, wp, lp);  // the caret moves: the list follows
                Refilter(w, *s);
                return r;
            }
            if (Ctrl() && (wp == 'Z' || wp == 'Y')) return wp == 'Z' ? (Undo(w, *s), 0) : 0;
            if (wp == VK_BACK && GetKeyState(VK_MENU) < 0) return Undo(w, *s), 0;
            if (EditKey(wp)) {
                LRESULT r = Edit(w, *s, msg, wp, lp);
                Refilter(w, *s);
                return r;
            }
            break;
        case WM_CHAR:
            if (wp == ' ' && Ctrl()) return 0;  // Ctrl+Space completes
            if (s->completion.list && (wp == '\r' || wp == '\t' || wp == 27)) return 0;
            if (Ctrl() && wp < ' ' && wp != '\r' && wp != '\n' && wp != '\t')
                return Orig(w, *s, msg, wp, lp);
            {
                Predict(w, *s, char(wp));
                LRESULT r = Edit(w, *s, msg, wp, lp);
                s->typedClass = -1;
                Refilter(w, *s);
                return r;
            }
        case WM_MOUSEMOVE: {
            TRACKMOUSEEVENT t{sizeof t, TME_HOVER, w, HOVER_DEFAULT};
            TrackMouseEvent(&t);
            break;
        }
        case WM_MOUSEHOVER: {
            POINTL pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ShowFactTip(w, *s, LONG(Orig(w, *s, EM_CHARFROMPOS, 0, LPARAM(&pt))));
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MOUSEWHEEL:
        case WM_VSCROLL:
            CloseTip(*s);
            CloseCompletion(*s);
            break;
        case WM_KILLFOCUS:
            CloseTip(*s);
            if (HWND(wp) != s->completion.list) CloseCompletion(*s);
            break;
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case EM_REPLACESEL:
        case WM_IME_CHAR:
            return Edit(w, *s, msg, wp, lp);
        case WM_PAINT:
            PaintView(w, *s);
            break;
        case WM_NCDESTROY: {
            CloseTip(*s);
            CloseCompletion(*s);
            LRESULT r = Orig(w, *s, msg, wp, lp);
            RemovePropA(w, kProp);
            delete s;
            return r;
        }
    }
    return Orig(w, *s, msg, wp, lp);
}

}  // namespace rulesedit

using namespace rulesedit;

COLORREF RulesColour(vs::ColourClass cls) {
    switch (cls) {
        case vs::ColourClass::Plain:
            return RGB(0, 0, 0);
        case vs::ColourClass::Keyword:
        case vs::ColourClass::RuleHeader:
            return RGB(0, 0, 224);
        case vs::ColourClass::CppKeyword:
            return RGB(0, 96, 160);
        case vs::ColourClass::Certainty:
            return RGB(160, 0, 160);
        case vs::ColourClass::String:
            return RGB(163, 21, 21);
        case vs::ColourClass::Comment:
            return RGB(0, 128, 0);
        case vs::ColourClass::Number:
            return RGB(176, 96, 0);
        case vs::ColourClass::Preprocessor:
            return RGB(112, 112, 112);
    }
    return RGB(0, 0, 0);
}

HWND CreateRulesEdit(HWND parent, int id) {
    static HMODULE lib = LoadLibraryA("riched20.dll");
    if (!lib) return nullptr;
    HWND w = CreateWindowExA(0, RICHEDIT_CLASSA, nullptr,
                             WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE |
                                 ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                             0, 0, 0, 0, parent, HMENU(INT_PTR(id)),
                             HINSTANCE(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
    if (!w) return nullptr;
    // One line a paragraph: no wrapping, so the control's lines are the file's.
    SendMessageA(w, EM_SETTARGETDEVICE, 0, 1);
    SendMessageA(w, EM_SETUNDOLIMIT, 0, 0);
    SendMessageA(w, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    CHARFORMAT2A cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
    cf.yHeight = 200;  // 10 points
    cf.bCharSet = ANSI_CHARSET;
    lstrcpyA(cf.szFaceName, "Courier New");
    SendMessageA(w, EM_SETCHARFORMAT, SCF_ALL, LPARAM(&cf));
    SendMessageA(w, EM_SETMODIFY, FALSE, 0);
    // The window shows the finding of the caret's line as the caret moves.
    SendMessageA(w, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
    auto* s = new RulesEdit;
    s->painted.assign(1, 0);
    s->states.Reset(1, [](size_t) { return std::string_view(); });
    SetPropA(w, kProp, s);
    s->orig = WNDPROC(SetWindowLongPtrA(w, GWLP_WNDPROC, LONG_PTR(RulesEditProc)));
    return w;
}

bool IsRulesEdit(HWND ctl) {
    return ctl && StateOf(ctl) != nullptr;
}

void MarkFindings(HWND ctl, const std::vector<LineFinding>& findings) {
    RulesEdit* s = StateOf(ctl);
    if (!s) return;
    std::map<size_t, std::string> now;
    for (const LineFinding& f : findings) {
        if (f.line < 0 || size_t(f.line) >= s->painted.size()) continue;
        std::string& m = now[size_t(f.line)];
        m += (m.empty() ? "" : " / ") + f.message;
    }
    // The lines whose mark comes or goes are painted again.
    for (const auto& [line, _] : s->findings)
        if (!now.count(line)) s->painted[line] = 0;
    for (const auto& [line, _] : now) s->painted[line] = 0;
    s->findings = std::move(now);
    PaintView(ctl, *s);
}

bool HasFindings(HWND ctl) {
    RulesEdit* s = StateOf(ctl);
    return s && !s->findings.empty();
}

std::string FindingAtCaret(HWND ctl) {
    RulesEdit* s = StateOf(ctl);
    if (!s) return {};
    CHARRANGE sel{};
    Orig(ctl, *s, EM_EXGETSEL, 0, LPARAM(&sel));
    auto f = s->findings.find(LineOfPos(*s, sel.cpMax));
    return f == s->findings.end() ? std::string() : f->second;
}

void PaintVisibleLines(HWND ctl) {
    if (RulesEdit* s = StateOf(ctl)) PaintView(ctl, *s);
}
