// The Knowledge Type dialog: the types file in a sorted list, written back
// whole on "Close" when it has changed.
#include "core/cnames.h"
#include "core/fixed.h"
#include "knowledge/knwfiles.h"
#include "knowledge/win32/dlg_helpers.h"
#include "shell/win32/msgbox.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/objects.h"

namespace {

struct TypeBox {
    explicit TypeBox(const KnowTypeRequest& rq) : request(rq) {}
    KnowTypeRequest request;
    int KTypemod = 0;   // the list has changed
    BoxReporter boxes;  // owned by the dialog
};

HWND List(HWND dlg) {
    return GetDlgItem(dlg, IDC_KT_LIST);
}

void OnInit(HWND dlg, TypeBox& b) {
    b.boxes.owner = dlg;
    b.KTypemod = 0;
    CreateIfMissing(b.request.typesFile);
    AddRows(List(dlg), vs::ReadNameFile(b.request.typesFile));
}

void OnAdd(HWND dlg, TypeBox& b) {
    std::string type = ItemText(dlg, IDC_KT_TYPE, vs::kNameRecord - 1);
    // A type is a name of the generated enumeration.
    if (!vs::IsCppIdentifier(type)) {
        b.boxes.Message(vs::NotIdentifierText("Type"), "Knowledge Type",
                        vs::kOk | vs::kIconWarning);
        return;
    }
    SendMessageA(List(dlg), LB_ADDSTRING, 0, LPARAM(type.c_str()));
    SetItemText(dlg, IDC_KT_TYPE, "");
    b.KTypemod = 1;
    ++Systems().TypNum;
}

void OnRemove(HWND dlg, TypeBox& b) {
    int row = int(SendMessageA(List(dlg), LB_GETCURSEL, 0, 0));
    if (row == LB_ERR) return;
    SendMessageA(List(dlg), LB_DELETESTRING, row, 0);
    b.KTypemod = 1;
}

// There is no way to leave without "Close", so a failed write is reported
// and the dialog ends all the same; the file keeps what it had.
void OnClose(HWND dlg, TypeBox& b) {
    if (b.KTypemod == 1) {
        b.KTypemod = 0;
        const std::string& path = b.request.typesFile;
        if (int err = vs::WriteNameFile(path, ListRows(List(dlg))))
            vs::ReportWriteFail(b.boxes, path, err);
    }
    EndDialog(dlg, 0);
}

INT_PTR OnCommand(HWND dlg, TypeBox& b, int id, int) {
    switch (id) {
        case IDOK:
            OnAdd(dlg, b);
            return TRUE;
        case IDC_KT_REMOVE:
            OnRemove(dlg, b);
            return TRUE;
        case IDCANCEL:
            OnClose(dlg, b);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void KnowTypeDialog(HWND owner, const KnowTypeRequest& rq) {
    TypeBox box{rq};
    RunDialog("KNOWTYPE_BOX", owner, DialogProc<TypeBox, OnInit, OnCommand>, box);
}
