// Help > Contents, Help > Index and the Help buttons of dialogs.
#pragma once
#include <windows.h>

// The help engine on WorkPath\vshelp.hlp at that context (vs::kHelpContents
// for the contents) when the file is there; otherwise the user manual beside
// the program, at the matching section, in the user's browser.
void OpenHelp(HWND owner, int context);
