#include "shell/win32/toolbar.h"

#include <commctrl.h>

#include <string>

#include "shell/win32/app.h"
#include "shell/win32/resource.h"

namespace {

// Project (10, 11), system (12, 13), file (14) and build (15, 16, 17),
// grouped by the gaps after 11 and 13.
const ToolButton kButtons[] = {
    {10, 10, IDB_NEWPRO, IDB_NEWPRO_DOWN, IDM_NEWVORN},
    {11, 35, IDB_OPENPRO, IDB_OPENPRO_DOWN, IDM_OPENVORN},
    {12, 70, IDB_NEWSYS, IDB_NEWSYS_DOWN, IDM_NEWENGINE},
    {13, 95, IDB_OPENSYS, IDB_OPENSYS_DOWN, IDM_OPENENGINE},
    {14, 130, IDB_NEWFILE, IDB_NEWFILE_DOWN, IDM_NEWFILE},
    {15, 165, IDB_DEBUG, IDB_DEBUG_DOWN, IDM_DEBUG},
    {16, 190, IDB_COMPILE, IDB_COMPILE_DOWN, IDM_COMPILE},
    {17, 215, IDB_EXECUTE, IDB_EXECUTE_DOWN, IDM_EXECUTE},
};

// The sixteen pictures, by bitmap id (8 to 24; 12 is not used): the
// toolbar's own, kept with its window from its creation to its end.
struct Pictures {
    HBITMAP of[IDB_LAST + 1] = {};
};

Pictures* PicturesOf(HWND toolbar) {
    return reinterpret_cast<Pictures*>(GetWindowLongPtrA(toolbar, GWLP_USERDATA));
}

const ToolButton* Find(int id) {
    for (const auto& b : kButtons)
        if (b.id == id) return &b;
    return nullptr;
}

void OnCreate(HWND w) {
    for (const auto& b : kButtons)
        CreateWindowA("BUTTON", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, b.x, 0,
                      kToolButtonSize, kToolButtonSize, w, HMENU(INT_PTR(b.id)), hInst, nullptr);
    auto* pictures = new Pictures;
    SetWindowLongPtrA(w, GWLP_USERDATA, LONG_PTR(pictures));
    for (const auto& b : kButtons)
        for (int id : {b.up, b.pressed})
            pictures->of[id] =
                HBITMAP(LoadImageA(hInst, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
}

// The pressed picture while the button is held, else the picture at rest,
// stretched onto the button.
BOOL OnDrawItem(HWND w, const DRAWITEMSTRUCT& d) {
    const ToolButton* b = Find(int(d.CtlID));
    const Pictures* pictures = PicturesOf(w);
    if (!b || !pictures) return FALSE;
    HBITMAP pic = pictures->of[(d.itemState & ODS_SELECTED) ? b->pressed : b->up];
    HDC mem = CreateCompatibleDC(d.hDC);
    HGDIOBJ old = SelectObject(mem, pic);
    // Whole rows and columns rather than blended ones: the 16 colours stay.
    int mode = SetStretchBltMode(d.hDC, COLORONCOLOR);
    StretchBlt(d.hDC, d.rcItem.left, d.rcItem.top, d.rcItem.right - d.rcItem.left,
               d.rcItem.bottom - d.rcItem.top, mem, 0, 0, kToolPictureSize, kToolPictureSize,
               SRCCOPY);
    SetStretchBltMode(d.hDC, mode);
    SelectObject(mem, old);
    DeleteDC(mem);
    return TRUE;
}

// The menu item's text of a command, without its '&' marks and shortcut.
std::string MenuText(HWND frame, int command) {
    char text[128] = "";
    GetMenuStringA(GetMenu(frame), UINT(command), text, sizeof text, MF_BYCOMMAND);
    std::string out;
    for (const char* p = text; *p && *p != '\t'; ++p)
        if (*p != '&') out += *p;
    return out;
}

// The common controls are loaded when a tip is first needed, not at start.
bool CommonControls() {
    static const bool ready = [] {
        HMODULE m = LoadLibraryA("comctl32.dll");
        auto init = m ? reinterpret_cast<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(
                            reinterpret_cast<void*>(GetProcAddress(m, "InitCommonControlsEx")))
                      : nullptr;
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
        return init && init(&icc);
    }();
    return ready;
}

void OnDestroy(HWND w) {
    if (hTips) DestroyWindow(hTips);
    hTips = nullptr;
    if (Pictures* pictures = PicturesOf(w)) {
        for (HBITMAP pic : pictures->of)
            if (pic) DeleteObject(pic);
        SetWindowLongPtrA(w, GWLP_USERDATA, 0);
        delete pictures;
    }
    if (HWND first = GetDlgItem(w, kButtons[0].id)) DestroyWindow(first);
}

}  // namespace

std::span<const ToolButton> ToolButtons() {
    return kButtons;
}

HWND ToolbarTips(HWND toolbar) {
    if (hTips || !CommonControls()) return hTips;
    hTips = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, toolbar, nullptr, hInst,
                            nullptr);
    if (!hTips) return nullptr;
    for (const auto& b : kButtons) {
        std::string text = MenuText(GetParent(toolbar), b.command);
        TOOLINFOA ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = toolbar;
        ti.uId = UINT_PTR(GetDlgItem(toolbar, b.id));
        ti.lpszText = text.data();
        SendMessageA(hTips, TTM_ADDTOOLA, 0, LPARAM(&ti));
    }
    return hTips;
}

LRESULT CALLBACK ToolbarWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            OnCreate(w);
            return 0;
        case WM_DRAWITEM:
            return OnDrawItem(w, *reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        case WM_COMMAND:
            // The frame learns from the sender that a button asked (the
            // compile button reports no failure).
            if (const ToolButton* b = Find(LOWORD(wp)); b && HIWORD(wp) == BN_CLICKED)
                SendMessageA(GetParent(w), WM_COMMAND, MAKEWPARAM(b->command, 0), LPARAM(w));
            return 0;
        case WM_SETCURSOR:
            // The pointer is over the toolbar: its tips are about to be wanted.
            ToolbarTips(w);
            break;
        case WM_DESTROY:
            OnDestroy(w);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(w, &ps);
            EndPaint(w, &ps);
            return 0;
        }
    }
    return DefWindowProcA(w, msg, wp, lp);
}
