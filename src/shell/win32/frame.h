// The frame window: program start, the workspace start-up, the command table
// and the exit sequence.
#pragma once
#include <windows.h>

// Registers the six window classes (and the dialogs opened by name); false
// when one fails.
bool RegisterVsClasses(HINSTANCE inst);
// Creates the frame (with its MDI client); null on failure.
HWND CreateFrame(HINSTANCE inst);
void ProjectBegin(HWND frame);
void ExitVornStudio(HWND frame);
void AboutVornStudio(HWND frame);
void ContentsHelp(HWND w);
void IndexHelp(HWND w);
// Shows the finding of the caret's line in the status line, which is there
// while an editor window carries the marks of a check.
void UpdateStatusLine();
HWND StatusLine();
// Runs the message loop until the quit message; returns its code.
int RunMessageLoop();
int VsMain(HINSTANCE inst);
