// The anchor of the start-up measurement: a minimal Win32 window program that
// registers a class, shows one window and runs its message loop.
//
// Built with START_ORDER and the workbench's resources (vs_start_order), it
// does the least the workbench's start order asks for: its window shown
// maximised and painted, then the About box as a modal dialog, the time to
// that dialog being the floor under the workbench's own.
#include <windows.h>

static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(w, m, wp, lp);
}

#ifdef START_ORDER
static INT_PTR CALLBACK DialogProc(HWND d, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_INITDIALOG) return TRUE;
    if (m == WM_COMMAND && LOWORD(wp) == IDOK) EndDialog(d, 0);
    return FALSE;
}
#endif

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = "Minimal";
    if (!RegisterClassA(&wc)) return 1;
    HWND w = CreateWindowA("Minimal", "Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, inst, nullptr);
    if (!w) return 1;
#ifdef START_ORDER
    ShowWindow(w, SW_SHOWMAXIMIZED);
    UpdateWindow(w);
    DialogBoxA(inst, "About", w, DialogProc);
#else
    ShowWindow(w, show);
    UpdateWindow(w);
#endif
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return 0;
}
