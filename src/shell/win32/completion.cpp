// The names list of Ctrl+Space and a fact's help (F1, or the mouse resting
// on its name) of the coloured text control.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/win32/editor.h"
#include "shell/win32/objects.h"
#include "shell/win32/richedit.h"
#include "shell/win32/richedit_state.h"

namespace rulesedit {

// The names of the editor's rules file in the open project.
std::vector<vs::RuleName> NamesFor(HWND w) {
    // The title of the parent window serves as the path of the rules file.
    return vs::RuleNamesOf(vs::FilesOf(Project()), WindowTitle(GetParent(w)));
}

// The line of pos and where it starts.
std::pair<std::string, LONG> LineAt(HWND w, const RulesEdit& s, LONG pos) {
    const size_t line = LineOfPos(s, pos);
    const LONG at = s.starts[line];
    // Callers use the start to convert both ways: position p in the control is index p - at in the
    // returned string.
    return {Range(w, s, at, TextEnd(s, line, Length(w, s))), at};
}

LONG Caret(HWND w, const RulesEdit& s) {
    CHARRANGE sel{};
    Orig(w, s, EM_EXGETSEL, 0, LPARAM(&sel));
    return sel.cpMax;
}

// Screen point below the character at pos.
POINT BelowChar(HWND w, const RulesEdit& s, LONG pos) {
    POINTL pl{};
    Orig(w, s, EM_POSFROMCHAR, WPARAM(&pl), LPARAM(pos));
    // Popups are placed in screen coordinates, so the point moves 18 pixels down from the top of
    // the character and is then converted.
    POINT p{pl.x, pl.y + 18};
    ClientToScreen(w, &p);
    return p;
}

void CloseTip(RulesEdit& s) {
    if (s.tip) DestroyWindow(s.tip);
    s.tip = nullptr;
}

void CloseCompletion(RulesEdit& s) {
    if (s.completion.list) DestroyWindow(s.completion.list);
    s.completion = {};
}

void AcceptCompletion(HWND w, RulesEdit& s);

namespace {

// Window properties that tie the list to its text control and to the procedure it had before.
const char kListOf[] = "VsCompletionOf", kListProc[] = "VsCompletionProc";

// The list never takes the activation; a double click takes its name.
LRESULT CALLBACK CompletionListProc(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
    HWND edit = HWND(GetPropA(list, kListOf));
    WNDPROC orig = WNDPROC(GetPropA(list, kListProc));
    switch (msg) {
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_LBUTTONDBLCLK:
            // The list box handles the click first, so the clicked line is selected before its
            // name is taken. Accepting destroys the list, so nothing may use it after that.
            CallWindowProcA(orig, list, msg, wp, lp);
            if (RulesEdit* s = StateOf(edit)) AcceptCompletion(edit, *s);
            return 0;
        case WM_NCDESTROY:
            // The old procedure was read at the top, so it can still receive this last message
            // once the properties are gone.
            RemovePropA(list, kListOf);
            RemovePropA(list, kListProc);
            break;
    }
    return CallWindowProcA(orig, list, msg, wp, lp);
}

}  // namespace

// Fills the list with the names that start with what was typed since the
// list opened; closes it when nothing is left to complete.
void Refilter(HWND w, RulesEdit& s) {
    Completion& c = s.completion;
    if (!c.list) return;
    const LONG caret = Caret(w, s);
    auto [line, at] = LineAt(w, s, caret);
    // The caret has moved before the name, or onto a later line than the one the list was opened
    // on.
    if (caret < c.start || c.start < at) return CloseCompletion(s);
    auto [a, b] = vs::NameAt(line, size_t(caret - at));
    // The name at the caret must still begin where the list was opened.
    if (LONG(a) + at != c.start) return CloseCompletion(s);
    // Only the part before the caret filters: with the line at 90, the name at index 10 and the
    // caret at 103, the prefix is three characters.
    std::vector<const vs::RuleName*> found =
        vs::Completions(c.names, std::string_view(line).substr(a, size_t(caret - at) - a));
    if (found.empty()) return CloseCompletion(s);
    SendMessageA(c.list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(c.list, LB_RESETCONTENT, 0, 0);
    for (const vs::RuleName* n : found)
        SendMessageA(c.list, LB_ADDSTRING, 0, LPARAM(n->name.c_str()));
    // The first name is selected, so Enter or Tab can take it at once.
    SendMessageA(c.list, LB_SETCURSEL, 0, 0);
    SendMessageA(c.list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(c.list, nullptr, TRUE);
}

void OpenCompletion(HWND w, RulesEdit& s) {
    CloseCompletion(s);
    CloseTip(s);
    const LONG caret = Caret(w, s);
    auto [line, at] = LineAt(w, s, caret);
    Completion& c = s.completion;
    // The start is that of the name, not the caret, so a beginning typed before the list opened
    // counts too.
    c.start = at + LONG(vs::NameAt(line, size_t(caret - at)).first);
    // The names are read once here; Refilter works from this copy while the list is open.
    c.names = NamesFor(w);
    POINT p = BelowChar(w, s, c.start);
    // Created without WS_VISIBLE, so the list stays hidden until Refilter has found something to
    // show.
    c.list = CreateWindowExA(WS_EX_TOOLWINDOW, "LISTBOX", nullptr,
                             WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS, p.x,
                             p.y, 240, 160, GetAncestor(w, GA_ROOT), nullptr,
                             HINSTANCE(GetWindowLongPtrA(w, GWLP_HINSTANCE)), nullptr);
    if (!c.list) return;
    SendMessageA(c.list, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    SetPropA(c.list, kListOf, w);
    SetPropA(c.list, kListProc,
             HANDLE(SetWindowLongPtrA(c.list, GWLP_WNDPROC, LONG_PTR(CompletionListProc))));
    Refilter(w, s);
    if (!c.list) {
        MessageBeep(0);  // nothing by that beginning
        return;
    }
    ShowWindow(c.list, SW_SHOWNOACTIVATE);
}

void AcceptCompletion(HWND w, RulesEdit& s) {
    Completion& c = s.completion;
    if (!c.list) return;
    LRESULT i = SendMessageA(c.list, LB_GETCURSEL, 0, 0);
    LRESULT n = i < 0 ? -1 : SendMessageA(c.list, LB_GETTEXTLEN, WPARAM(i), 0);
    // LB_GETTEXT also writes a terminating null: a name of five characters needs six bytes, and
    // the resize then drops the extra one.
    std::string name(size_t(n < 0 ? 0 : n) + 1, '\0');
    if (n >= 0)
        name.resize(size_t(SendMessageA(c.list, LB_GETTEXT, WPARAM(i), LPARAM(name.data()))));
    // Copied first because CloseCompletion resets c.
    const LONG start = c.start;
    CloseCompletion(s);
    if (n < 0) return;
    // Selects what was typed, say 100 to 103, so that the whole name replaces it.
    CHARRANGE r{start, Caret(w, s)};
    Orig(w, s, EM_EXSETSEL, 0, LPARAM(&r));
    Edit(w, s, EM_REPLACESEL, TRUE, LPARAM(name.c_str()));
    // A double click in the list may have taken the focus from the text.
    SetFocus(w);
}

// Up, down, page keys move in the list; Enter and Tab take the name, Escape
// closes the list. False for the keys the text takes.
bool CompletionKey(HWND w, RulesEdit& s, WPARAM key) {
    // Needs an open list with at least one name; Refilter closes an empty one, and the clamp below
    // relies on that.
    HWND list = s.completion.list;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    LRESULT cur = SendMessageA(list, LB_GETCURSEL, 0, 0);
    LRESULT to = cur;
    switch (key) {
        case VK_DOWN:
            to = cur + 1;
            break;
        case VK_UP:
            to = cur - 1;
            break;
        case VK_NEXT:
            to = cur + 8;
            break;
        case VK_PRIOR:
            to = cur - 8;
            break;
        case VK_RETURN:
        case VK_TAB:
            AcceptCompletion(w, s);
            return true;
        case VK_ESCAPE:
            CloseCompletion(s);
            return true;
        default:
            return false;
    }
    // Moves stop at the ends: with ten names, Page Down from 5 aims at 13 and lands on 9, and Page
    // Up from 2 aims at -6 and lands on 0.
    SendMessageA(list, LB_SETCURSEL, WPARAM(std::clamp<LRESULT>(to, 0, count - 1)), 0);
    return true;
}

// The help of the fact named at pos, in a small window under it.
void ShowFactTip(HWND w, RulesEdit& s, LONG pos) {
    // The old tip goes first, so a place without a fact leaves none showing.
    CloseTip(s);
    auto [line, at] = LineAt(w, s, pos);
    auto [a, b] = vs::NameAt(line, size_t(pos - at));
    if (a == b) return;
    const std::vector<vs::RuleName> names = NamesFor(w);
    // The lookup takes the whole name around pos, unlike Refilter, which stops at the caret.
    const vs::RuleName* fact = vs::FindFact(names, std::string_view(line).substr(a, b - a));
    if (!fact) return;
    POINT p = BelowChar(w, s, at + LONG(a));
    HDC dc = GetDC(w);
    // Measured in the font the tip gets below, so that the window fits its text: 100 by 13 pixels
    // gives a window of 110 by 19. The old font goes back before the DC is released.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, fact->help.c_str(), int(fact->help.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    s.tip = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", fact->help.c_str(),
                            WS_POPUP | WS_BORDER | SS_LEFTNOWORDWRAP, p.x, p.y, size.cx + 10,
                            size.cy + 6, GetAncestor(w, GA_ROOT), nullptr,
                            HINSTANCE(GetWindowLongPtrA(w, GWLP_HINSTANCE)), nullptr);
    if (!s.tip) return;
    SendMessageA(s.tip, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ShowWindow(s.tip, SW_SHOWNOACTIVATE);
}

}  // namespace rulesedit

using namespace rulesedit;

// Reads the names back from the list box itself, in the order shown; empty when the control has no
// state or no open list.
std::vector<std::string> CompletionItems(HWND ctl) {
    RulesEdit* s = StateOf(ctl);
    std::vector<std::string> out;
    if (!s || !s->completion.list) return out;
    HWND list = s->completion.list;
    for (LRESULT i = 0, n = SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
        char t[256] = "";
        SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(t));
        out.push_back(t);
    }
    return out;
}

std::string FactTip(HWND ctl) {
    RulesEdit* s = StateOf(ctl);
    if (!s || !s->tip) return {};
    // GetWindowTextA cuts a help text longer than 511 characters to fit.
    char t[512] = "";
    GetWindowTextA(s->tip, t, sizeof t);
    return t;
}
