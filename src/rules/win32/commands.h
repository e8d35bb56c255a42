// The rule language's commands: "&Debug", the rule check, and "Rules", the
// rule editor.
#pragma once
#include <windows.h>

#include "model/projectdoc.h"

// The check dialog "Debug_Box": each "Ok" checks those files, its lines
// going to the end of that list window's list (null: nowhere).
struct CheckRequest {
    vs::ProjectFiles files;
    HWND messages;
};
void CheckDialog(HWND owner, const CheckRequest& rq);
// "&Debug": the check of the open project in a "Debug Errors" list window
// (hMessage), made anew by each check.
void DebugVORN(HWND frame);
// Opens an untitled rules text window and the rule editor beside it, closing
// nothing; while one is open, brings it and its text forward instead.
void Rules(HWND frame);
// The rule editor "Rule_Box" on the top-most editor window, which becomes
// its rules text window; RuleFile and RuleSize name the file in hand. Owned
// by the frame (above it), which stays usable meanwhile. While one is open,
// brings it forward instead. A test answering the dialog gets the rules
// text window.
struct RuleBoxRequest {
    HWND window;
};
void RuleBoxDialog(HWND owner);
