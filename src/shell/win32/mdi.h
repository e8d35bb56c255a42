// MDI children: creation, destruction and the accessors other parts use to
// reach the top-most child and its first control.
#pragma once
#include <windows.h>

HWND CrearMdiCh(const char* className, const char* title);
void DestroyMdiCh(HWND child);
void RestoreMdiCh(HWND child);
void DestroyMdiP();
void DestroyMdiS();
HWND GetMdi();
HWND GetFrame();
void NextMdi(HWND child);
HWND TextHwnd();
// Stores the top-most child's first control in ctl and returns its modified
// flag (0 for a list).
int TextState(HWND& ctl);
