// The History Length dialog: the project's value history length, stored in
// the project object on "OK" (the project file gets it when it is saved).
#include "core/numbers.h"
#include "knowledge/history.h"
#include "knowledge/win32/dlg_helpers.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/app.h"
#include "shell/win32/dlgcolor.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"

namespace {

// A length the built program cannot hold is refused and the dialog stays
// open on it; the project keeps its value. The project does not count as
// modified by it.
void OnOk(HWND dlg) {
    auto len = vs::ReadHistoryLength(ItemText(dlg, IDC_HL_LEN, vs::kHistoryChars));
    if (!len) {
        VsMessageBox(dlg, "The history length must be a whole number from 1 to 10000.",
                     "History Length", MB_OK | MB_ICONWARNING);
        HWND edit = GetDlgItem(dlg, IDC_HL_LEN);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return;
    }
    Project().DatHisLen = *len;
    EndDialog(dlg, 0);
}

INT_PTR CALLBACK HistoryDlg(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    INT_PTR brush;
    if (DlgColor(msg, wp, brush)) return brush;
    switch (msg) {
        case WM_INITDIALOG:
            SetItemText(dlg, IDC_HL_LEN, vs::FormatInteger(Project().DatHisLen));
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case IDOK:
                    OnOk(dlg);
                    return TRUE;
                case IDCANCEL:  // also the close box
                    EndDialog(dlg, 0);
                    return TRUE;
            }
            break;
    }
    return FALSE;
}

}  // namespace

void DataLength(HWND frame) {
    DialogBoxA(hInst, "HL_BOX", frame, HistoryDlg);
}
