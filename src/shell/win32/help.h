// Help > Contents, Help > Index and the Help buttons of dialogs.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

// The help engine on WorkPath\vshelp.hlp at that context (vs::kHelpContents
// for the contents) when the file is there; otherwise the user manual beside
// the program, at the matching section, in the user's browser.
void OpenHelp(HWND owner, int context);

// With a hook set, it answers instead of the help engine (tests).
using HelpEngineHook =
    std::function<void(HWND owner, const std::string& file, UINT command, ULONG_PTR data)>;
void SetHelpEngineHook(HelpEngineHook hook);
