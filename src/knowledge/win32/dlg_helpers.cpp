/*
 * Wraps window messages to text fields, list boxes and combo boxes in calls that take and return
 * strings and vectors. Rows and selections live in the controls alone, so each call asks the
 * control afresh.
 */
#include "knowledge/win32/dlg_helpers.h"

#include "core/fileio.h"
#include "core/paths.h"
#include "shell/win32/filedlg.h"

std::string ItemText(HWND dlg, int id, size_t maxChars) {
    HWND w = GetDlgItem(dlg, id);
    // The extra character is room for the terminating null. The reported length can exceed the
    // real one, so the next line trims to the count copied.
    std::string s(size_t(GetWindowTextLengthA(w)) + 1, '\0');
    s.resize(size_t(GetWindowTextA(w, s.data(), int(s.size()))));
    if (s.size() > maxChars) s.resize(maxChars);
    return s;
}

void SetItemText(HWND dlg, int id, const std::string& text) {
    SetDlgItemTextA(dlg, id, text.c_str());
}

void AddRow(HWND list, const std::string& text) {
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(text.c_str()));
}

void AddRows(HWND list, const std::vector<std::string>& rows) {
    for (const auto& r : rows) AddRow(list, r);
}

int FindRow(HWND list, const std::string& text, bool noCase) {
    int n = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    // The list box's own exact search ignores case, so rows are compared here; the first match
    // wins.
    for (int i = 0; i < n; ++i) {
        std::string row = ListRow(list, i);
        if (noCase ? vs::EqualNoCase(row, text) : row == text) return i;
    }
    return -1;
}

std::vector<int> SelectedRows(HWND list, int max) {
    std::vector<int> rows(size_t(max), 0);
    LRESULT n = SendMessageA(list, LB_GETSELITEMS, max, LPARAM(rows.data()));
    // LB_ERR, as from a single-selection list, becomes an empty result.
    rows.resize(n == LB_ERR ? 0 : size_t(n));
    return rows;
}

void CreateIfMissing(const std::string& path) {
    // The existence check keeps a file with data from being overwritten by an empty one.
    if (!path.empty() && !vs::FileExists(path)) vs::WriteWhole(path, {});
}

void ShowRows(HWND list, const std::vector<std::string>& rows) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    AddRows(list, rows);
}

void ReplaceRow(HWND list, int row, const std::string& text) {
    // The selection must be read before the deletion, which clears it when this row is the
    // selected one.
    bool selected = SelectedRow(list) == row;
    SendMessageA(list, LB_DELETESTRING, row, 0);
    SendMessageA(list, LB_INSERTSTRING, row, LPARAM(text.c_str()));
    if (selected) SendMessageA(list, LB_SETCURSEL, row, 0);
}

int SelectedRow(HWND list) {
    LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : int(row);
}

void AddChoices(HWND combo, std::span<const char* const> texts) {
    for (const char* t : texts) SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(t));
}

bool AskDdeItemFile(std::string& path) {
    return AskOpen({{" DDE Files (*.dde)", "*.dde"}, {"All Files (*.*)", "*.*"}}, "Open DDE File",
                   ".dde", path, OFN_CREATEPROMPT);
}
