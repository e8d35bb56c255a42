// The Result/Opposite dialog: pairs of results of one results file that
// exclude each other, replacing the open system's opposites on "Close".
#include "core/fixed.h"
#include "core/paths.h"
#include "knowledge/knwfiles.h"
#include "knowledge/win32/dlg_helpers.h"
#include "shell/win32/msgbox.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/objects.h"

namespace {

struct OppBox {
    explicit OppBox(const OppositesRequest& rq) : request(rq) {}
    OppositesRequest request;
    BoxReporter boxes;  // owned by the dialog
    int CON = 0;        // the edit that last had the focus; 0 before any
};

HWND Results(HWND dlg) {
    return GetDlgItem(dlg, IDC_OP_RESULTS);
}
HWND Pairs(HWND dlg) {
    return GetDlgItem(dlg, IDC_OP_PAIRS);
}

// The pairs are copied from the open system into the list box and edited there, so the system
// keeps its own until OnClose.
void OnInit(HWND dlg, OppBox& b) {
    b.boxes.owner = dlg;
    AddRows(Results(dlg), vs::ReadNameFile(b.request.resultsFile));
    vs::VSSYSTEMS& sys = Systems();
    for (int i = 0; i < sys.OppNum; ++i) AddRow(Pairs(dlg), sys.GetOpp(i));
}

// The double click itself moves the focus to the results list, so the target edit is the one
// remembered in CON. Before either edit has had the focus, the first one is filled.
void OnPickResult(HWND dlg, OppBox& b) {
    int row = int(SendMessageA(Results(dlg), LB_GETCURSEL, 0, 0));
    if (row != LB_ERR) SetItemText(dlg, b.CON ? b.CON : IDC_OP_FIRST, ListRow(Results(dlg), row));
}

// The name of an edit, as typed, when the results list holds it in any case.
bool Defined(HWND dlg, OppBox& b, int edit, std::string& name) {
    name = ItemText(dlg, edit, vs::kNameRecord - 1);
    if (FindRow(Results(dlg), name, true) >= 0) return true;
    b.boxes.Message("Result not defined", "Add Opposites", vs::kOk | vs::kIconWarning);
    return false;
}

void OnAdd(HWND dlg, OppBox& b) {
    std::string first, second;
    // The second name is checked only when the first is defined, so one "Add" shows at most one
    // message.
    if (!Defined(dlg, b, IDC_OP_FIRST, first) || !Defined(dlg, b, IDC_OP_SECOND, second)) return;
    // A pair is one row with a tab between the names: "hot" and "cold" give "hot", tab, "cold".
    // OnClose hands rows of this form to SetOpposites, so the separator must stay the same as in
    // the rows GetOpp supplies.
    std::string pair = first + '\t' + second;
    // A pair already listed leaves both edits filled, so that one name can be changed and added
    // again.
    if (FindRow(Pairs(dlg), pair, false) >= 0) return;
    AddRow(Pairs(dlg), pair);
    SetItemText(dlg, IDC_OP_FIRST, "");
    SetItemText(dlg, IDC_OP_SECOND, "");
}

void OnRemove(HWND dlg) {
    int row = int(SendMessageA(Pairs(dlg), LB_GETCURSEL, 0, 0));
    if (row != LB_ERR) SendMessageA(Pairs(dlg), LB_DELETESTRING, row, 0);
}

void OnClose(HWND dlg) {
    Systems().SetOpposites(ListRows(Pairs(dlg)));
    // Set on every "Close", whether or not a pair was added or removed.
    Systems().Engmod = 1;
    EndDialog(dlg, 0);
}

INT_PTR OnCommand(HWND dlg, OppBox& b, int id, int code) {
    switch (id) {
        case IDC_OP_FIRST:
        case IDC_OP_SECOND:
            // Only gaining the focus updates CON; losing it must not, or the double click in the
            // results list would find no target.
            if (code == EN_SETFOCUS) b.CON = id;
            return TRUE;
        case IDC_OP_RESULTS:
            if (code == LBN_DBLCLK) OnPickResult(dlg, b);
            return TRUE;
        case IDC_OP_ADD:
            OnAdd(dlg, b);
            return TRUE;
        case IDC_OP_REMOVE:
            OnRemove(dlg);
            return TRUE;
        case IDC_OP_CLOSE:
            OnClose(dlg);
            return TRUE;
        // Nothing has to be undone, since the edits reached only the list box.
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void OppositesDialog(HWND owner, const OppositesRequest& rq) {
    OppBox box{rq};
    RunDialog("Result_Box", owner, DialogProc<OppBox, OnInit, OnCommand>, box);
}
