/*
 * Gives dialog procedures their background brush; it is a stock object, so callers need not delete
 * it.
 */
#include "shell/win32/dlgcolor.h"

bool DlgColor(UINT msg, WPARAM wp, INT_PTR& result) {
    if (msg != WM_CTLCOLORDLG && msg != WM_CTLCOLORSTATIC) return false;
    if (msg == WM_CTLCOLORSTATIC) SetBkColor(HDC(wp), RGB(200, 200, 200));
    result = INT_PTR(GetStockObject(LTGRAY_BRUSH));
    return true;
}
