/*
 * Builds first, then pumps messages until WM_QUIT or a GetMessageA error; a failed build exits
 * with 1.
 */
#include "driver/win32/vornbcc.h"

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    if (!CompileWithDriver(inst, GetCommandLineA())) return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return DriverFailed() ? 1 : int(msg.wParam);
}
