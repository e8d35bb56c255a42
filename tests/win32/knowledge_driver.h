// Drives a modal dialog through its controls from inside its own message
// loop: the script runs once the dialog with that title is up.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Arms a thread timer that waits for the dialog and runs the script on it.
// A script that leaves its dialog open fails the test and the dialog is ended.
void OnDialog(const char* title, std::function<void(HWND dlg)> script);
// Scripts whose dialog never came up (their timers are stopped).
std::vector<std::string> UndrivenDialogs();

void Click(HWND dlg, int id);
void Type(HWND dlg, int id, const std::string& text);
std::string Text(HWND dlg, int id);
// Selects the row (single selection) and notifies a double click.
void DoubleClick(HWND dlg, int listId, int row);
void SelectRow(HWND dlg, int listId, int row);
// Multiple selection lists.
void SelectRows(HWND dlg, int listId, int first, int last);
std::vector<std::string> Rows(HWND dlg, int listId);
bool HasStyle(HWND dlg, int id, LONG style);
HWND Owner(HWND dlg);
// True when the dialog paints as every dialog does: light gray, static texts
// on RGB(200, 200, 200).
bool LightGray(HWND dlg);
