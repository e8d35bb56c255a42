// The History Length dialog: the project's value history length, stored in
// the project object on "OK" (the project file gets it when it is saved).
#include "core/numbers.h"
#include "knowledge/history.h"
#include "knowledge/win32/dlg_helpers.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"

namespace {

struct HistoryBox {
    int request;  // the length shown
    std::optional<int> result;
};

void OnInit(HWND dlg, HistoryBox& b) {
    SetItemText(dlg, IDC_HL_LEN, vs::FormatInteger(b.request));
}

// A length the built program cannot hold is refused and the dialog stays
// open on it.
void OnOk(HWND dlg, HistoryBox& b) {
    auto len = vs::ReadHistoryLength(ItemText(dlg, IDC_HL_LEN, vs::kHistoryChars));
    if (!len) {
        VsMessageBox(dlg, "The history length must be a whole number from 1 to 10000.",
                     "History Length", MB_OK | MB_ICONWARNING);
        HWND edit = GetDlgItem(dlg, IDC_HL_LEN);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return;
    }
    b.result = *len;
    EndDialog(dlg, 0);
}

INT_PTR OnCommand(HWND dlg, HistoryBox& b, int id, int) {
    switch (id) {
        case IDOK:
            OnOk(dlg, b);
            return TRUE;
        case IDCANCEL:  // also the close box
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

std::optional<int> HistoryLengthDialog(HWND owner, int length) {
    HistoryBox box{length, std::nullopt};
    return RunDialog("HL_BOX", owner, DialogProc<HistoryBox, OnInit, OnCommand>, box);
}

// A length refused or left keeps the project's value. The project does not
// count as modified by it.
void DataLength(HWND frame) {
    if (auto len = HistoryLengthDialog(frame, Project().DatHisLen)) Project().DatHisLen = *len;
}
