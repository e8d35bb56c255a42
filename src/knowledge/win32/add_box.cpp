// The Add Resource dialog: picks the facts of a facts base for the open
// system or the results of a results file for the project. Nothing changes
// outside until "Ok".
#include <algorithm>

#include "knowledge/knwfiles.h"
#include "knowledge/win32/dlg_helpers.h"
#include "shell/win32/msgbox.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/objects.h"

namespace {

constexpr int kMaxMoved = 20;  // rows one "Add" or "Remove" moves
using Kind = AddResourceRequest::Kind;

struct AddBox {
    explicit AddBox(const AddResourceRequest& rq) : request(rq) {}
    AddResourceRequest request;
    BoxReporter boxes;  // owned by the dialog
};

HWND Resource(HWND dlg) {
    return GetDlgItem(dlg, IDC_AD_RESOURCE);
}
HWND System(HWND dlg) {
    return GetDlgItem(dlg, IDC_AD_SYSTEM);
}

// Facts listed in the system stay out of "Resource", compared with case.
void InitFacts(HWND dlg, AddBox& b) {
    vs::VSSYSTEMS& sys = Systems();
    for (int i = 0; i < sys.DatNum; ++i) {
        std::string name;
        sys.GetKnw(i, name);
        AddRow(System(dlg), name);
    }
    for (const auto& name : vs::ReadFactNames(sys.KnowName, b.boxes))
        if (FindRow(System(dlg), name, false) < 0) AddRow(Resource(dlg), name);
}

// Results already in the project's list stay out of "Resource", without case.
void InitResults(HWND dlg, AddBox& b) {
    vs::VSPROJECT& pro = Project();
    AddRows(System(dlg), vs::ReadNames(pro.OldResAux, b.boxes));
    for (const auto& r : vs::ReadNames(b.request.resultsFile, b.boxes))
        if (FindRow(System(dlg), r, true) < 0) AddRow(Resource(dlg), r);
}

void OnInit(HWND dlg, AddBox& b) {
    b.boxes.owner = dlg;
    if (b.request.kind == Kind::Facts) InitFacts(dlg, b);
    if (b.request.kind == Kind::Results) InitResults(dlg, b);
}

// Moves the first selected rows; "Add" skips a row the target holds already.
void Move(HWND from, HWND to, bool skipListed) {
    std::vector<int> rows = SelectedRows(from, kMaxMoved);
    for (int r : rows) {
        std::string text = ListRow(from, r);
        if (!skipListed || FindRow(to, text, false) < 0) AddRow(to, text);
    }
    std::reverse(rows.begin(), rows.end());
    for (int r : rows) SendMessageA(from, LB_DELETESTRING, r, 0);
}

void OkFacts(HWND dlg) {
    Systems().SetFacts(ListRows(System(dlg)));
}

void OkResults(HWND dlg, AddBox& b) {
    std::vector<std::string> rows = ListRows(System(dlg));
    Project().NameRes(b.request.resultsFile, int(rows.size()));
    if (vs::SaveNames(Project().ResName, rows, b.boxes)) Project().ResCopyWritten();
}

void OnOk(HWND dlg, AddBox& b) {
    if (b.request.kind == Kind::Facts) OkFacts(dlg);
    if (b.request.kind == Kind::Results) OkResults(dlg, b);
    Systems().Engmod = 1;
    EndDialog(dlg, 0);
}

void OnCancel(HWND dlg, AddBox& b) {
    if (b.request.kind == Kind::Results) {
        Project().ResName = Project().OldResAux;
        Project().OldResAux.clear();
    }
    EndDialog(dlg, 0);
}

INT_PTR OnCommand(HWND dlg, AddBox& b, int id, int) {
    switch (id) {
        case IDC_AD_ADD:
            Move(Resource(dlg), System(dlg), true);
            return TRUE;
        case IDC_AD_REMOVE:
            Move(System(dlg), Resource(dlg), false);
            return TRUE;
        case IDOK:
            OnOk(dlg, b);
            return TRUE;
        case IDCANCEL:
            OnCancel(dlg, b);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void AddResourceDialog(HWND owner, const AddResourceRequest& rq) {
    AddBox box{rq};
    // Unlike "Cancel", the close box leaves ResName as the caller set it.
    RunDialog("Add_Box", owner, DialogProc<AddBox, OnInit, OnCommand, EndAtClose<AddBox>>, box);
}
