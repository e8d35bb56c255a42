// Window procedures of the MDI children: editor ("Main"), project
// ("Projec"), system ("Dial") and messages ("Message"); the toolbar's is in
// toolbar.h.
#pragma once
#include <windows.h>

LRESULT CALLBACK EditorWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProjectWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK SystemWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK MessagesWndProc(HWND, UINT, WPARAM, LPARAM);
