// The eight menu groups: items grayed together as the workspace changes.
#pragma once
#include <windows.h>

void GrayMenu(HWND frame, int group);
void EnableMenu(HWND frame, int group);
