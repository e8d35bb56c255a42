#include "shell/win32/listbox_lines.h"

#include <string>

#include "shell/win32/controls.h"
#include "shell/win32/mdi.h"

int ListBoxLines::Insert(int index, std::string_view text) {
    std::string t(text);
    LRESULT r = SendMessageA(list_, LB_INSERTSTRING, WPARAM(index), LPARAM(t.c_str()));
    return r < 0 ? -1 : int(r);
}

int ListBoxLines::Delete(int index) {
    LRESULT r = SendMessageA(list_, LB_DELETESTRING, WPARAM(index), 0);
    return r < 0 ? -1 : int(r);
}

std::string ListBoxLines::Text(int index) const {
    return ListRow(list_, index);
}

int ListBoxLines::Count() const {
    return int(SendMessageA(list_, LB_GETCOUNT, 0, 0));
}

int ListBoxLines::Selection() const {
    LRESULT r = SendMessageA(list_, LB_GETCURSEL, 0, 0);
    return r < 0 ? -1 : int(r);
}

bool ListBoxLines::Select(int index) {
    // If Count gives -1 for an error, even index -1 is refused.
    if (index < -1 || index >= Count()) return false;
    SendMessageA(list_, LB_SETCURSEL, WPARAM(index), 0);  // -1 clears, and "fails"
    return true;
}

vs::ListHost::Window MdiListHost::CreateListWindow(const char* className, const char* title) {
    HWND w = CrearMdiCh(className, title);
    if (!w) return {};
    HWND list = GetWindow(w, GW_CHILD);
    if (!list) return {};
    auto& lines = lists_[w];
    lines = std::make_unique<ListBoxLines>(list);
    return {w, lines.get()};
}

void MdiListHost::DestroyList(vs::WindowRef window) {
    auto it = lists_.find(HWND(window));
    if (it == lists_.end()) return;
    // The list box may already have gone with its parent window; the entry is erased either way.
    if (IsWindow(it->second->hwnd())) DestroyWindow(it->second->hwnd());
    lists_.erase(it);
}
