// Editor windows: an MDI child of class "Main" holding one multi-line EDIT.
#pragma once
#include <windows.h>

#include <string>

#include "shell/win32/filedlg.h"

// "Files (*.cpp)" and "All Files (*.*)", the filters of the save dialog.
extern const FileFilters kCppFilters;

std::string WindowTitle(HWND w);
// Writes the control's whole text to the file, byte for byte; 0 or errno.
int SaveEditText(HWND edit, const std::string& path);
// The window is an editor window (class "Main").
bool IsEditor(HWND w);
// Asks whether to save a modified editor, brought forward and named in the
// question, and saves it on Yes (an untitled one through the save dialog).
// Returns IDYES, IDNO or IDCANCEL; IDCANCEL too when the name dialog was
// cancelled or the file could not be written.
int AskSaveEditor(HWND w);

// The text control of a new editor window for that file: the coloured one
// for rules and sources (unless the user chose the plain editor), else, or
// when it cannot be made, the plain one.
HWND CreateEditorText(HWND window, const char* name);

// The editor commands of the "&Edit" menu.
// The new editor window, or null when it could not be created.
HWND OpenEdit(const char* name);
void OpenFile(HWND frame);
void SaveFile(HWND window);
void SaveFileAs(HWND window);
// 1 when the user cancelled, or for the rule editor's rules text, which
// closes with the rule editor only.
int CloseFile(HWND window);
int DestroyMdiE();  // 1 when the user cancelled
