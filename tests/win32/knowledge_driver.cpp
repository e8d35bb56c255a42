/*
 * Runs scripts against modal dialogs from a thread timer, which still fires while a modal dialog
 * pumps messages for the thread. OnDialog files a title and script under the new timer's id, and
 * Tick polls until a visible dialog with that title turns up, then drops the entry and runs the
 * script. It must therefore be called before the call that opens the dialog. UndrivenDialogs stops
 * and reports whatever is left in the shared map.
 */
#include "knowledge_driver.h"

#include "shell/win32/controls.h"
#include "workbench.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Pending {
    std::string title;
    std::function<void(HWND)> script;
};
std::map<UINT_PTR, Pending> pending;

void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = pending.find(id);
    if (it == pending.end()) return;
    HWND dlg = ThreadDialog(it->second.title);
    if (!dlg || !IsWindowVisible(dlg)) return;
    // Timer and entry go before the script runs: a script may open a nested dialog whose message
    // loop lets timers fire, and this one must not start twice. The script may also arm further
    // dialogs in the map.
    KillTimer(nullptr, id);
    Pending p = std::move(it->second);
    pending.erase(it);
    p.script(dlg);
    if (IsWindow(dlg) && IsWindowVisible(dlg)) {
        ADD_FAILURE() << "\"" << p.title << "\" left open";
        EndDialog(dlg, -1);
    }
}

}  // namespace

void OnDialog(const char* title, std::function<void(HWND)> script) {
    UINT_PTR id = SetTimer(nullptr, 0, 10, Tick);
    pending[id] = {title, std::move(script)};
}

std::vector<std::string> UndrivenDialogs() {
    std::vector<std::string> titles;
    for (auto& [id, p] : pending) {
        KillTimer(nullptr, id);
        titles.push_back(p.title);
    }
    pending.clear();
    return titles;
}

void Click(HWND dlg, int id) {
    HWND b = GetDlgItem(dlg, id);
    ASSERT_NE(b, nullptr) << id;
    SendMessageA(b, BM_CLICK, 0, 0);
}

void Type(HWND dlg, int id, const std::string& text) {
    SetDlgItemTextA(dlg, id, text.c_str());
}

std::string Text(HWND dlg, int id) {
    char buf[512] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

void SelectRow(HWND dlg, int listId, int row) {
    SendDlgItemMessageA(dlg, listId, LB_SETCURSEL, WPARAM(row), 0);
}

void DoubleClick(HWND dlg, int listId, int row) {
    SelectRow(dlg, listId, row);
    // LB_SETCURSEL makes the list box send no notification, so the dialog is told of the double
    // click directly.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(listId, LBN_DBLCLK), LPARAM(GetDlgItem(dlg, listId)));
}

void SelectRows(HWND dlg, int listId, int first, int last) {
    SendDlgItemMessageA(dlg, listId, LB_SELITEMRANGE, TRUE, MAKELPARAM(first, last));
}

std::vector<std::string> Rows(HWND dlg, int listId) {
    return ListRows(GetDlgItem(dlg, listId));
}

bool HasStyle(HWND dlg, int id, LONG style) {
    return (GetWindowLongA(GetDlgItem(dlg, id), GWL_STYLE) & style) == style;
}

HWND Owner(HWND dlg) {
    return GetWindow(dlg, GW_OWNER);
}

bool LightGray(HWND dlg) {
    HDC dc = GetDC(dlg);
    HWND label = FindWindowExA(dlg, nullptr, "Static", nullptr);
    LRESULT bg = SendMessageA(dlg, WM_CTLCOLORDLG, WPARAM(dc), LPARAM(dlg));
    LRESULT st = SendMessageA(dlg, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(label));
    COLORREF text = GetBkColor(dc);
    ReleaseDC(dlg, dc);
    HGDIOBJ gray = GetStockObject(LTGRAY_BRUSH);
    return HGDIOBJ(bg) == gray && HGDIOBJ(st) == gray && text == RGB(200, 200, 200);
}
