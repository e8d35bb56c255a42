// Small helpers for the text of controls, shared by every Win32 part.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The text of a list box's row; empty when there is no such row.
std::string ListRow(HWND list, int row);
// The texts of all its rows, in order.
std::vector<std::string> ListRows(HWND list);
