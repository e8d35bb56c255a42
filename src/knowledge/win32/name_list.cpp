/*
 * Runs a modal dialog that edits a list of names, with its texts and checks taken from a
 * NameListKind. RunNameList hands the NameList to DialogProc, which uses OnInit to fill the list
 * box from the file and OnCommand to act on the buttons. While the dialog is open the names live
 * in the list box alone, and k.mod tells OnClose whether they have to be written.
 */
#include "knowledge/win32/name_list.h"

#include <commdlg.h>

#include "core/cnames.h"
#include "core/fixed.h"
#include "knowledge/knwfiles.h"
#include "knowledge/win32/dlg_helpers.h"
#include "shell/win32/msgbox.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/dialogs.h"

namespace {

HWND List(HWND dlg) {
    return GetDlgItem(dlg, IDC_NL_LIST);
}

void OnInit(HWND dlg, NameList& k) {
    k.boxes.owner = dlg;
    k.mod = 0;
    // A new resource starts with an empty list, and no file is created or read for it.
    if (!k.request.existing) return;
    CreateIfMissing(k.fileName);
    AddRows(List(dlg), vs::ReadNameFile(k.fileName));
}

void OnAdd(HWND dlg, NameList& k) {
    // Set before the name is checked, so for such a kind even a refused or repeated "Add" makes
    // "Close" write the file.
    if (k.kind.markEveryAdd) k.mod = 1;
    std::string name = ItemText(dlg, IDC_NL_EDIT, vs::kNameRecord - 1);
    if (name.empty()) {
        k.boxes.Message("Name must be defined", k.kind.caption, vs::kOk | vs::kIconWarning);
        return;
    }
    if (k.kind.identifiers && !vs::IsCppIdentifier(name)) {
        k.boxes.Message(vs::NotIdentifierText("Name"), k.kind.caption, vs::kOk | vs::kIconWarning);
        return;
    }
    bool listed = FindRow(List(dlg), name, false) >= 0;
    // A repeated name stays in the edit unless the kind asks to clear it; a new name clears it in
    // either case.
    if (!listed || k.kind.clearOnDuplicate) SetItemText(dlg, IDC_NL_EDIT, "");
    if (listed) return;
    SendMessageA(List(dlg), LB_ADDSTRING, 0, LPARAM(name.c_str()));
    k.mod = 1;
}

void OnRemove(HWND dlg, NameList& k) {
    int row = int(SendMessageA(List(dlg), LB_GETCURSEL, 0, 0));
    if (row == LB_ERR) return;
    SendMessageA(List(dlg), LB_DELETESTRING, row, 0);
    k.mod = 1;
}

// A file that cannot be written keeps the dialog open with its list, so
// the user learns it and can still leave with "Cancel".
void OnClose(HWND dlg, NameList& k) {
    if (k.mod != 0) {
        if (k.fileName == k.kind.untitled) {
            std::string name;
            if (SaveDlg(k.kind.filters, k.kind.saveTitle, k.kind.defExt, name,
                        OFN_OVERWRITEPROMPT) != 0)
                return;
            // Taken over before the write, so that a retry after a failed write goes to the chosen
            // file without asking again.
            k.fileName = name;
        }
        if (int err = vs::WriteNameFile(k.fileName, ListRows(List(dlg)))) {
            vs::ReportWriteFail(k.boxes, k.fileName, err);
            return;
        }
        k.mod = 0;
    }
    EndDialog(dlg, 0);
}

INT_PTR OnCommand(HWND dlg, NameList& k, int id, int) {
    switch (id) {
        // IDOK adds a name here and leaves the dialog open.
        case IDOK:
            OnAdd(dlg, k);
            return TRUE;
        case IDC_NL_REMOVE:
            OnRemove(dlg, k);
            return TRUE;
        case IDC_NL_CLOSE:
            OnClose(dlg, k);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void RunNameList(HWND owner, const char* name, NameList& list) {
    RunDialog(name, owner, DialogProc<NameList, OnInit, OnCommand>, list);
}
