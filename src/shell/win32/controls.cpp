/*
 * Copies list box rows into strings through window messages, ListRows calling ListRow for each
 * index.
 */
#include "shell/win32/controls.h"

std::string ListRow(HWND list, int row) {
    LRESULT n = SendMessageA(list, LB_GETTEXTLEN, WPARAM(row), 0);
    if (n < 0) return {};
    // A 5-character row needs 6 bytes, since LB_GETTEXT also writes a terminating zero.
    std::string s(size_t(n) + 1, '\0');
    n = SendMessageA(list, LB_GETTEXT, WPARAM(row), LPARAM(s.data()));
    s.resize(n < 0 ? 0 : size_t(n));
    return s;
}

std::vector<std::string> ListRows(HWND list) {
    std::vector<std::string> rows;
    int n = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) rows.push_back(ListRow(list, i));
    return rows;
}
