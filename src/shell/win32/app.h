// Process-wide state of the workbench: the windows, the workspace, and the
// one project and one system object.
#pragma once
#include <windows.h>

#include "model/vsproject.h"
#include "model/vssystems.h"
#include "shell/workspace.h"

extern HINSTANCE hInst;
extern HWND hFrame;  // the frame window
extern HWND hMdiC;   // the MDI client
extern HWND hTool;   // the toolbar (none on the NT platform)
extern int nt;       // the platform reports NT (platform id 2)
extern int EDC_ID;   // child id of the next editor text control

extern const char* const kAppTitle;  // "VornStudio 2.0a"

VSPROJECT& Project();
VSSYSTEMS& Systems();
vs::Reporter& Boxes();  // message boxes as a reporter
Workspace& Ws();

// Registers the six window classes; false when one fails.
bool RegisterVsClasses(HINSTANCE inst);
// Creates the frame (with its MDI client); null on failure.
HWND CreateFrame(HINSTANCE inst);
void ProjectBegin(HWND frame);
void ExitVornStudio(HWND frame);
void AboutVornStudio(HWND frame);
void ContentsHelp(HWND w);
void IndexHelp(HWND w);
// Runs the message loop until the quit message; returns its code.
int RunMessageLoop();
int VsMain(HINSTANCE inst);
