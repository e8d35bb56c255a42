// MDI children: creation, destruction and the accessors other parts use to
// reach the top-most child and its first control.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "rules/findingplace.h"

HWND CrearMdiCh(const char* className, const char* title);
// A message list window ("Message", as "Debug Errors") captioned `title`
// with these rows (each kept with where it points, for a double click),
// made anew in place of the one `window` names; `window` then names the new
// one (null when it could not be made).
void ShowListWindow(HWND& window, const char* title, const std::vector<vs::ListRow>& rows);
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
