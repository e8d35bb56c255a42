// Window procedures of the MDI children: editor ("Main"), project
// ("Projec"), system ("Dial"), messages ("Message") and the toolbar.
#pragma once
#include <windows.h>

LRESULT CALLBACK MdiFunc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MdiFunc2(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MdiFunc3(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MdiFunc4(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MdiFunc5(HWND, UINT, WPARAM, LPARAM);
