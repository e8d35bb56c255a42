// Small pieces the knowledge dialogs share.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Text of a control, at most maxChars characters of it.
std::string ItemText(HWND dlg, int id, size_t maxChars = SIZE_MAX);
void SetItemText(HWND dlg, int id, const std::string& text);

std::string ListRow(HWND list, int row);
std::vector<std::string> ListRows(HWND list);
void AddRow(HWND list, const std::string& text);
void AddRows(HWND list, const std::vector<std::string>& rows);
// Row equal to text, with case or without; -1 when none.
int FindRow(HWND list, const std::string& text, bool noCase);
// The selected rows, ascending, at most max of them.
std::vector<int> SelectedRows(HWND list, int max);

// For a file that a dialog opens "created empty if missing".
void CreateIfMissing(const std::string& path);
