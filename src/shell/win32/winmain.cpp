/*
 * Passes only the instance on; VsMain's result becomes the exit code.
 */
#include <windows.h>

#include "shell/win32/frame.h"

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    return VsMain(inst);
}
