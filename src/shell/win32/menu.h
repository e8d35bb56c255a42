// The eight menu groups: items grayed together as the workspace changes.
#pragma once
#include <windows.h>

void GrayMenu(HWND frame, int group);
// Grays the groups first to last in order, redrawing the menu bar once.
void GrayMenus(HWND frame, int first, int last);
void EnableMenu(HWND frame, int group);
