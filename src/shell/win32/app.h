// The one home of the workbench's Win32 state: its window handles and the
// frame's few values. The rest of its process-wide state is the portable
// Workspace (vs::Ws()) and the project and system objects (objects.h); a
// dialog keeps its own in its DialogState, a window in its window data (the
// toolbar's pictures, a list's finding rows); the seams keep their test hooks.
#pragma once
#include <windows.h>

extern HINSTANCE hInst;
extern HWND hFrame;       // the frame window
extern HWND hMdiC;        // the MDI client
extern HWND hTool;        // the toolbar (none on the NT platform)
extern HWND hTips;        // the toolbar's tooltips, made when first wanted
extern HWND hMessage;     // the "Debug Errors" window of the latest check, or null
extern HWND hDeep;        // the "Deep Check" window of the latest deep check, or null
extern HWND hTests;       // the "Test Cases" window of the latest run of the cases, or null
extern HWND hRulesText;   // the rule editor's rules text window while it is open
extern HWND hRuleBox;     // the rule editor's dialog while it is open
extern int nt;            // the platform reports NT (platform id 2)
extern int EDC_ID;        // child id of the next editor text control
extern DWORD Errval;      // extended error of the last failed file dialog
extern bool fromToolbar;  // the command being run came from a toolbar button
extern bool exiting;      // an exit sequence is running (its questions have no owner)
extern bool building;     // a build (or a run of the cases) goes on; an Execute waits for it

extern const char* const kAppTitle;  // "VornStudio 2.0a"

// Back to the handles of a program that has just started.
void ResetHandles();
