// The findings of the latest Debug and Deep Check, marked at their lines in
// the coloured editors of their rules files.
#pragma once
#include <windows.h>

// Marks every editor window's findings, or only that editor window's.
void MarkEditorFindings(HWND only = nullptr);
