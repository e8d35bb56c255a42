// Help > Contents, Help > Index and the Help buttons of dialogs.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

// The help engine on WorkPath\vshelp.hlp at that context (vs::kHelpContents
// for the contents) when the file is there; otherwise the user manual beside
// the program, at the matching section, in the user's browser, or, when no
// browser starts, in the read-only manual window of the workbench.
void OpenHelp(HWND owner, int context);

// The manual window: an MDI child of class "Manual" holding the manual's
// text in a read-only EDIT.
LRESULT CALLBACK ManualFunc(HWND, UINT, WPARAM, LPARAM);
extern const char kManualTitle[];  // its caption

// With a hook set, it answers instead of the help engine (tests).
using HelpEngineHook =
    std::function<void(HWND owner, const std::string& file, UINT command, ULONG_PTR data)>;
void SetHelpEngineHook(HelpEngineHook hook);
