#include <windows.h>

int VsMain(HINSTANCE inst);

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) { return VsMain(inst); }
