// Helpers shared by the project and the system commands.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "shell/win32/filedlg.h"

// A refusal or notice: OK button, no icon.
void Say(HWND frame, const char* text, const char* caption);
// The question before changes are discarded: IDYES, IDNO or IDCANCEL.
int AskSave(HWND frame, const char* text, const char* caption);
// The open dialog; true with the chosen path.
bool AskOpen(const FileFilters& filters, const char* title, const char* defExt, std::string& path,
             DWORD extra = 0);
// Opens a system file into a fresh system window, then switches the menu
// groups as Open System does.
void OpenSystemFile(HWND frame, const std::string& path);
