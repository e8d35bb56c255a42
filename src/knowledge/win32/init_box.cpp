// The Init Facts dialog: an initial value and certainty for each fact of the
// open system, kept in the dialog until "Close" writes the working copy the
// system model prepared.
#include "knowledge/initfacts.h"
#include "knowledge/win32/dlg_helpers.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"

namespace {

struct InitBox {
    explicit InitBox(const InitFactsRequest& rq) : request(rq) {}
    InitFactsRequest request;
    BoxReporter boxes;
    // This must stay below boxes, which it is constructed from. It works on the shared system
    // object that Systems() returns.
    vs::InitFacts init{Systems(), boxes};
};

HWND Facts(HWND dlg) {
    return GetDlgItem(dlg, IDC_IN_FACTS);
}
HWND Vars(HWND dlg) {
    return GetDlgItem(dlg, IDC_IN_VARS);
}

void OnInit(HWND dlg, InitBox& b) {
    b.boxes.owner = dlg;
    // Begin runs before the lists are filled, since both show what init holds after it.
    b.init.Begin(b.request.ddeFile);
    ShowRows(Facts(dlg), b.init.Rows());
    ShowRows(Vars(dlg), b.init.vars);
    AddChoices(GetDlgItem(dlg, IDC_IN_CERTAINTY), vs::kCertainty);  // none chosen
}

void OnPickVar(HWND dlg) {
    // The picked row is appended to the value, so an expression can be built up: "2 * " and a
    // picked row "x" give "2 * x".
    int row = SelectedRow(Vars(dlg));
    if (row >= 0)
        SetItemText(dlg, IDC_IN_VALUE, ItemText(dlg, IDC_IN_VALUE) + ListRow(Vars(dlg), row));
}

void OnPickFact(HWND dlg, InitBox& b) {
    int row = SelectedRow(Facts(dlg));
    // A list row is used as an index into facts, hence the check of both bounds.
    if (row < 0 || size_t(row) >= b.init.facts.size()) return;
    SetItemText(dlg, IDC_IN_FACT, b.init.facts[size_t(row)].K_Name);
    // The value is cleared because picks from the other list append to it and would otherwise
    // extend the previous fact's value.
    SetItemText(dlg, IDC_IN_VALUE, "");
}

// Redraws one row from its record; row must be a valid index into facts, which is not checked
// here.
void ShowRow(HWND dlg, InitBox& b, int row) {
    ReplaceRow(Facts(dlg), row, vs::FactRow(b.init.facts[size_t(row)]));
}

void OnAdd(HWND dlg, InitBox& b) {
    LRESULT chosen = SendDlgItemMessageA(dlg, IDC_IN_CERTAINTY, CB_GETCURSEL, 0, 0);
    // The certainty travels as its position in the combo box, or -1 when none is chosen, so the
    // list order matters. A negative result means there is no row to redraw.
    int row = b.init.Add(ItemText(dlg, IDC_IN_FACT), ItemText(dlg, IDC_IN_VALUE),
                         chosen == CB_ERR ? -1 : int(chosen));
    if (row >= 0) ShowRow(dlg, b, row);
}

void OnRemove(HWND dlg, InitBox& b) {
    int row = SelectedRow(Facts(dlg));
    // Removing takes away the initial value and not the fact: the row is redrawn and stays in the
    // list. Without a selection, Remove receives -1.
    if (b.init.Remove(row)) ShowRow(dlg, b, row);
}

// Each way out calls just one of Close, Cancel and Abandon on init before ending the dialog; a new
// exit has to choose one too.
INT_PTR OnCommand(HWND dlg, InitBox& b, int id, int code) {
    switch (id) {
        case IDC_IN_VARS:
            if (code == LBN_DBLCLK) OnPickVar(dlg);
            return TRUE;
        case IDC_IN_FACTS:
            if (code == LBN_DBLCLK) OnPickFact(dlg, b);
            return TRUE;
        case IDOK:
            OnAdd(dlg, b);
            return TRUE;
        case IDC_IN_REMOVE:
            OnRemove(dlg, b);
            return TRUE;
        case IDC_IN_CLOSE:
            b.init.Close();
            EndDialog(dlg, 0);
            return TRUE;
        case IDCANCEL:  // the button and Escape
            b.init.Cancel();
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

// Unlike "Cancel", the close box leaves no working copy pending.
void OnCloseBox(HWND dlg, InitBox& b) {
    b.init.Abandon();
    EndDialog(dlg, 0);
}

}  // namespace

void InitFactsDialog(HWND owner, const InitFactsRequest& rq) {
    InitBox box{rq};
    RunDialog("Init_Box", owner, DialogProc<InitBox, OnInit, OnCommand, OnCloseBox>, box);
}
