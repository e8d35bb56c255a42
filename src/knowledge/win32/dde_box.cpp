// The DDE dialog: a DDE name and its items, kept in the dialog until "Close"
// rewrites the whole item file; and the "DD&E Comunication" commands.
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "knowledge/win32/dlg_helpers.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/filedlg.h"
#include "shell/win32/msgbox.h"

namespace {

struct DdeBox {
    explicit DdeBox(const DdeOpen& open) : request(open) {}
    DdeOpen request;
    std::optional<std::string> result;  // the file written
    BoxReporter boxes;
    vs::DdeItems dde{boxes};
};

HWND Items(HWND dlg) {
    return GetDlgItem(dlg, IDC_DD_ITEMS);
}

void OnInit(HWND dlg, DdeBox& b) {
    b.boxes.owner = dlg;
    b.dde.DDEFileName = b.request.file;
    b.dde.DDEType = b.request.existing ? 1 : 0;
    b.dde.Begin();
    SetItemText(dlg, IDC_DD_NAME, b.dde.Name);  // not an edit by the user
    AddChoices(GetDlgItem(dlg, IDC_DD_TYPE), vs::kOfferedTypes);
    SetItemText(dlg, IDC_DD_TYPE, "long");
    ShowRows(Items(dlg), b.dde.Rows());
}

void OnAdd(HWND dlg, DdeBox& b) {
    // A refused item leaves the typed text in place for correction. After success just the item
    // text is cleared, so the type stays for the next item.
    if (!b.dde.Add(ItemText(dlg, IDC_DD_ITEM), ItemText(dlg, IDC_DD_TYPE))) return;
    SetItemText(dlg, IDC_DD_ITEM, "");
    ShowRows(Items(dlg), b.dde.Rows());
}

void OnRemove(HWND dlg, DdeBox& b) {
    // With no selection the row is -1; the list is redrawn only when Remove reports a change.
    if (b.dde.Remove(SelectedRow(Items(dlg)))) ShowRows(Items(dlg), b.dde.Rows());
}

// A file that cannot be written, like a cancelled name, keeps the dialog
// open with its data.
void OnClose(HWND dlg, DdeBox& b) {
    bool edited = SendDlgItemMessageA(dlg, IDC_DD_NAME, EM_GETMODIFY, 0, 0) != 0;
    switch (b.dde.Close(edited, ItemText(dlg, IDC_DD_NAME))) {
        case vs::DdeItems::Closing::End:
            EndDialog(dlg, 0);
            return;
        case vs::DdeItems::Closing::Stay:
            return;
        case vs::DdeItems::Closing::Write:
            break;
    }
    if (b.dde.Untitled()) {
        std::string path;
        if (SaveDlg({{"VORN DDE File (*.dde)", "*.dde"}, {" All Files (*.*)", "*.*"}},
                    "New DDE Item", ".dde", path, OFN_OVERWRITEPROMPT) != 0)
            return;
        b.dde.DDEFileName = path;
    }
    if (!b.dde.Write()) return;
    b.result = b.dde.DDEFileName;
    EndDialog(dlg, 0);
}

INT_PTR OnCommand(HWND dlg, DdeBox& b, int id, int) {
    switch (id) {
        case IDOK:
            OnAdd(dlg, b);
            return TRUE;
        case IDC_DD_REMOVE:
            OnRemove(dlg, b);
            return TRUE;
        case IDC_DD_CLOSE:
            OnClose(dlg, b);
            return TRUE;
        case IDCANCEL:  // also Escape and the close box: changes are discarded
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

std::optional<std::string> DdeDialog(HWND owner, const DdeOpen& open) {
    DdeBox box{open};
    return RunDialog("Dde_Box", owner, DialogProc<DdeBox, OnInit, OnCommand>, box);
}

void NewDDE(HWND) {
    DdeDialog(nullptr, {"untitled.dde", false});
}

void LoadDDE(HWND frame) {
    std::string path;
    if (!AskDdeItemFile(path)) return;
    DdeDialog(frame, {path, true});
}
