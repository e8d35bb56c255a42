#include "shell/win32/mdi.h"

#include "shell/win32/app.h"
#include "shell/win32/findingrows.h"
#include "shell/win32/objects.h"

HWND CrearMdiCh(const char* className, const char* title) {
    MDICREATESTRUCTA mc{};
    mc.szClass = className;
    mc.szTitle = title;
    mc.hOwner = hInst;
    mc.x = mc.y = mc.cx = mc.cy = CW_USEDEFAULT;
    mc.style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_OVERLAPPEDWINDOW;
    return HWND(SendMessageA(hMdiC, WM_MDICREATE, 0, LPARAM(&mc)));
}

void ShowListWindow(HWND& window, const char* title, const std::vector<vs::ListRow>& rows) {
    if (window && IsWindow(window)) {
        if (HWND list = GetWindow(window, GW_CHILD)) DestroyWindow(list);
        DestroyMdiCh(window);
    }
    window = CrearMdiCh("Message", title);
    HWND list = window ? GetWindow(window, GW_CHILD) : nullptr;
    if (!list) return;
    FindingRows* places = RowsOf(window);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (const vs::ListRow& row : rows) {
        LRESULT at = SendMessageA(list, LB_INSERTSTRING, WPARAM(-1), LPARAM(row.text.c_str()));
        if (at >= 0 && places) places->Add(row.place);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void DestroyMdiCh(HWND child) {
    --EDC_ID;
    SetActiveWindow(hFrame);
    // Moves the activation to another child first, while this one still has its place in the
    // order.
    SendMessageA(hMdiC, WM_MDINEXT, WPARAM(child), 0);
    SendMessageA(hMdiC, WM_MDIDESTROY, WPARAM(child), 0);
}

void RestoreMdiCh(HWND child) {
    SendMessageA(hMdiC, WM_MDIACTIVATE, WPARAM(child), 0);
    SendMessageA(hMdiC, WM_MDIRESTORE, WPARAM(child), 0);
}

void DestroyMdiP() {
    HWND w = HWND(Project().GetHwnd());
    // A stored handle can outlive its window; without the test EDC_ID would drop for a child
    // already gone.
    if (w && IsWindow(w)) DestroyMdiCh(w);
}

void DestroyMdiS() {
    HWND w = HWND(Systems().GetHwnd());
    if (w && IsWindow(w)) DestroyMdiCh(w);
}

HWND GetMdi() {
    return hMdiC ? HWND(SendMessageA(hMdiC, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}
HWND GetFrame() {
    return hMdiC ? GetParent(hMdiC) : hFrame;
}
void NextMdi(HWND child) {
    SendMessageA(hMdiC, WM_MDINEXT, WPARAM(child), 0);
}

HWND TextHwnd() {
    HWND top = GetMdi();
    return top ? GetWindow(top, GW_CHILD) : nullptr;
}

int TextState(HWND& ctl) {
    ctl = TextHwnd();
    return ctl ? int(SendMessageA(ctl, EM_GETMODIFY, 0, 0)) : 0;
}
