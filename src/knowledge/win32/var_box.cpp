// The Local Vars dialog: the open system's local variables, kept in the
// dialog until "Close" writes the working copy the system model prepared.
#include "knowledge/localvars.h"
#include "knowledge/win32/dlg_helpers.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"

namespace {

// vars is constructed with boxes, and members are constructed in the order they are declared, so
// boxes must stay first.
struct VarBox {
    BoxReporter boxes;
    vs::LocalVars vars{Systems(), boxes};
};

HWND Vars(HWND dlg) {
    return GetDlgItem(dlg, IDC_VR_VARS);
}
HWND Dde(HWND dlg) {
    return GetDlgItem(dlg, IDC_VR_DDE);
}

// The owner is set before Begin, so that a message raised while the variables are prepared already
// has the dialog as its owner. Rows is read only after Begin.
void OnInit(HWND dlg, VarBox& b) {
    b.boxes.owner = dlg;
    b.vars.Begin();
    ShowRows(Vars(dlg), b.vars.Rows());
    AddChoices(GetDlgItem(dlg, IDC_VR_TYPE), vs::kOfferedTypes);
    SetItemText(dlg, IDC_VR_TYPE, "long");
}

// The record of the row, not a reading of its text: fields keep their blanks.
void OnPickVar(HWND dlg, VarBox& b) {
    int row = SelectedRow(Vars(dlg));
    // The row number is used directly as an index into vars, so Rows must keep giving one row for
    // each variable, in the same order.
    if (row < 0 || size_t(row) >= b.vars.vars.size()) return;
    const vs::V_V& v = b.vars.vars[size_t(row)];
    SetItemText(dlg, IDC_VR_NAME, v.Name);
    SetItemText(dlg, IDC_VR_TYPE, v.Type);
    SetItemText(dlg, IDC_VR_VALUE, v.Val);
}

// The picked item is appended to the value and does not replace it: with "a+" in the edit, picking
// "b" gives "a+b".
void OnPickDde(HWND dlg) {
    int row = SelectedRow(Dde(dlg));
    if (row >= 0)
        SetItemText(dlg, IDC_VR_VALUE, ItemText(dlg, IDC_VR_VALUE) + ListRow(Dde(dlg), row));
}

void OnLoad(HWND dlg, VarBox& b) {
    std::string path;
    // Leaving the file dialog keeps the items loaded before.
    if (!AskDdeItemFile(path)) return;
    b.vars.LoadDde(path);
    ShowRows(Dde(dlg), b.vars.dde);
}

void OnAdd(HWND dlg, VarBox& b) {
    vs::V_V v{ItemText(dlg, IDC_VR_NAME), ItemText(dlg, IDC_VR_TYPE), ItemText(dlg, IDC_VR_VALUE)};
    // Add decides whether the variable is accepted; the rows are rebuilt only when it reports
    // success, and the edits keep their text either way.
    if (b.vars.Add(v)) ShowRows(Vars(dlg), b.vars.Rows());
}

void OnRemove(HWND dlg, VarBox& b) {
    // The selection is passed on as a row number, which is why the list is rebuilt from the model
    // after a removal instead of deleting the row by itself.
    if (b.vars.Remove(SelectedRow(Vars(dlg)))) ShowRows(Vars(dlg), b.vars.Rows());
}

void OnClose(HWND dlg, VarBox& b) {
    // Must run before the dialog ends, as the last step that hands the edited variables to the
    // model.
    b.vars.Close(vs::Ws().WorkPath);
    EndDialog(dlg, 0);
}

INT_PTR OnCommand(HWND dlg, VarBox& b, int id, int code) {
    switch (id) {
        case IDC_VR_VARS:
            if (code == LBN_DBLCLK) OnPickVar(dlg, b);
            return TRUE;
        case IDC_VR_DDE:
            if (code == LBN_DBLCLK) OnPickDde(dlg);
            return TRUE;
        case IDC_VR_LOAD:
            OnLoad(dlg, b);
            return TRUE;
        case IDC_VR_ADD:
            OnAdd(dlg, b);
            return TRUE;
        case IDC_VR_REMOVE:
            OnRemove(dlg, b);
            return TRUE;
        case IDC_VR_CLOSE:
            OnClose(dlg, b);
            return TRUE;
        case IDCANCEL:  // the button and Escape
            b.vars.Cancel();
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

// Unlike "Cancel", the close box leaves no working copy pending.
void OnCloseBox(HWND dlg, VarBox& b) {
    b.vars.Abandon();
    EndDialog(dlg, 0);
}

}  // namespace

void LocalVarsDialog(HWND owner) {
    // Lives for one opening, so no edit carries over in it to the next; the dialog works on it
    // until RunDialog returns.
    VarBox box;
    RunDialog("Var_Box", owner, DialogProc<VarBox, OnInit, OnCommand, OnCloseBox>, box);
}
