#include "rules/win32/edit_rules_text.h"

#include <algorithm>
#include <vector>

void EditRulesText::Attach(HWND window) {
    window_ = window && IsWindow(window) ? window : nullptr;
    edit_ = window_ ? GetWindow(window_, GW_CHILD) : nullptr;
    // A rules text may outgrow the control's default limit while typing.
    if (edit_) SendMessageA(edit_, EM_SETLIMITTEXT, 0, 0);
}

std::string EditRulesText::Text() const {
    if (!edit_) return {};
    int n = GetWindowTextLengthA(edit_);
    // The extra place takes the ending zero that GetWindowTextA writes; the resize below drops it
    // again.
    std::string text(size_t(n) + 1, '\0');
    n = GetWindowTextA(edit_, text.data(), n + 1);
    text.resize(size_t(n < 0 ? 0 : n));
    return text;
}

void EditRulesText::SetText(std::string text) {
    if (!edit_) return;
    // Setting the text clears the flag; what the user typed stays unsaved.
    bool typed = Modified();
    // The view and the caret stay where they were: a renumbering changes a
    // few digits, and the user goes on where he was.
    int first = int(SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
    size_t caret = Caret();
    SetWindowTextA(edit_, text.c_str());
    SetModified(typed);
    SendMessageA(edit_, EM_LINESCROLL, 0, first);
    Place(caret < text.size() ? caret : text.size());
}

namespace {

// Where each line of the text starts (lines end with CR LF). The control
// counts a line end as one position or two, so the caret goes by line and
// column between it and the text.
std::vector<size_t> LineStarts(const std::string& text) {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') starts.push_back(i + 2);
    return starts;
}

}  // namespace

size_t EditRulesText::Caret() const {
    if (!edit_) return 0;
    DWORD end = 0;
    SendMessageA(edit_, EM_GETSEL, 0, LPARAM(&end));
    LRESULT line = SendMessageA(edit_, EM_LINEFROMCHAR, WPARAM(end), 0);
    LRESULT col = LRESULT(end) - SendMessageA(edit_, EM_LINEINDEX, WPARAM(line), 0);
    std::vector<size_t> starts = LineStarts(Text());
    if (line < 0 || size_t(line) >= starts.size() || col < 0) return end;
    return starts[size_t(line)] + size_t(col);
}

void EditRulesText::Place(size_t at) {
    std::vector<size_t> starts = LineStarts(Text());
    size_t line = size_t(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
    LRESULT pos = SendMessageA(edit_, EM_LINEINDEX, WPARAM(line), 0) + LRESULT(at - starts[line]);
    SendMessageA(edit_, EM_SETSEL, WPARAM(pos), LPARAM(pos));
}

void EditRulesText::SetCaret(size_t at) {
    if (!edit_) return;
    Place(at);
    SendMessageA(edit_, EM_SCROLLCARET, 0, 0);
}

void EditRulesText::ScrollToFourth(int line) {
    if (!edit_) return;
    int top = line > 3 ? line - 3 : 0;
    int first = int(SendMessageA(edit_, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageA(edit_, EM_LINESCROLL, 0, top - first);
}

bool EditRulesText::Modified() const {
    return edit_ && SendMessageA(edit_, EM_GETMODIFY, 0, 0);
}

void EditRulesText::SetModified(bool modified) {
    if (edit_) SendMessageA(edit_, EM_SETMODIFY, modified, 0);
}
