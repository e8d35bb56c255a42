// Every dialog paints its background with the stock light-gray brush and its
// static texts on RGB(200, 200, 200).
#pragma once
#include <windows.h>

// For WM_CTLCOLORDLG and WM_CTLCOLORSTATIC: stores the brush to return from
// the dialog procedure and returns true; false for any other message.
bool DlgColor(UINT msg, WPARAM wp, INT_PTR& result);
