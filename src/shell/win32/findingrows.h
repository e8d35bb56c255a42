// The rows of a message window ("Debug Errors", "Deep Check"): where each
// line of its list points, kept beside the line as it is listed, so that a
// double click looks its row up instead of reading the line again.
#pragma once
#include <windows.h>

#include <optional>
#include <vector>

#include "rules/findingplace.h"

// One entry per line of the window's list, in its order; none for a line
// that points nowhere.
using FindingRows = std::vector<std::optional<vs::FindingPlace>>;

// The message window procedure gives each window its rows when it is made
// and takes them back when it goes.
void AttachFindingRows(HWND window);
void DetachFindingRows(HWND window);
// The rows of a message window; null for none.
FindingRows* RowsOf(HWND window);
