// Window procedures of the MDI children: editor ("Main"), project
// ("Projec"), system ("Dial") and messages ("Message"); the toolbar's is in
// toolbar.h.
#pragma once
#include <windows.h>

LRESULT CALLBACK MdiFunc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MdiFunc2(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MdiFunc3(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MdiFunc4(HWND, UINT, WPARAM, LPARAM);
