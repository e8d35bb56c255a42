// The rule language's commands: "&Debug", the rule check, and "Rules", the
// rule editor.
#pragma once
#include <windows.h>

void DebugVORN(HWND frame);
// "Deep Check": the deep checks of the open project in a "Deep Check" list
// window (hDeep), made anew by each check.
void DeepCheckVORN(HWND frame);
// Opens an untitled rules text window and the rule editor beside it; while
// one is open, brings it forward instead.
void Rules(HWND frame);
// The rule editor "Rule_Box" on the top-most editor window, which becomes
// its rules text window; RuleFile and RuleSize name the file in hand. The
// owner is null: the frame and the editors stay usable meanwhile.
void RuleBoxDialog(HWND owner);
