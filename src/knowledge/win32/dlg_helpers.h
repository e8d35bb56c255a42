// Small pieces the knowledge dialogs share.
#pragma once
#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "shell/win32/controls.h"
#include "shell/win32/dialogs.h"  // DialogState

// Text of a control, at most maxChars characters of it.
std::string ItemText(HWND dlg, int id, size_t maxChars = SIZE_MAX);
void SetItemText(HWND dlg, int id, const std::string& text);

void AddRow(HWND list, const std::string& text);
void AddRows(HWND list, const std::vector<std::string>& rows);
// Row equal to text, with case or without; -1 when none.
int FindRow(HWND list, const std::string& text, bool noCase);
// The selected rows, ascending, at most max of them.
std::vector<int> SelectedRows(HWND list, int max);

// For a file that a dialog opens "created empty if missing".
void CreateIfMissing(const std::string& path);

// The list shows exactly these rows.
void ShowRows(HWND list, const std::vector<std::string>& rows);
// The row at that place takes that text; a selected row stays selected.
void ReplaceRow(HWND list, int row, const std::string& text);
// The row selected in a single-selection list, or -1.
int SelectedRow(HWND list);
void AddChoices(HWND combo, std::span<const char* const> texts);

// The open-file dialog for a DDE item file, with the prompt to create a
// missing one; true with the chosen path.
bool AskDdeItemFile(std::string& path);
