// The rule language's commands: "&Debug", the rule check.
#pragma once
#include <windows.h>

void DebugVORN(HWND frame);
