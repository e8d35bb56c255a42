// The Add Resource dialog: picks the facts of a facts base for the open
// system (AddType 2) or the results of a results file for the project
// (AddType 1). Nothing changes outside until "Ok".
#include <algorithm>

#include "core/dat.h"
#include "core/fileio.h"
#include "knowledge/knwfiles.h"
#include "knowledge/win32/dlg_helpers.h"
#include "shell/win32/msgbox.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "shell/win32/app.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"
#include "shell/win32/dlgcolor.h"

namespace {

constexpr int kMaxMoved = 20;  // rows one "Add" or "Remove" moves
BoxReporter boxes;

HWND Resource(HWND dlg) {
    return GetDlgItem(dlg, IDC_AD_RESOURCE);
}
HWND System(HWND dlg) {
    return GetDlgItem(dlg, IDC_AD_SYSTEM);
}

// Facts listed in the system stay out of "Resource", compared with case.
void InitFacts(HWND dlg) {
    vs::VSSYSTEMS& sys = Systems();
    for (int i = 0; i < sys.DatNum; ++i) {
        std::string name;
        sys.GetKnw(i, name);
        AddRow(System(dlg), name);
    }
    CreateIfMissing(sys.KnowName);
    vs::Bytes b;
    vs::ReadWhole(sys.KnowName, b);
    for (const auto& d : vs::ReadDats(b))
        if (FindRow(System(dlg), d.Name, false) < 0) AddRow(Resource(dlg), d.Name);
}

// Results already in the project's list stay out of "Resource", without case.
void InitResults(HWND dlg) {
    vs::VSPROJECT& pro = Project();
    if (vs::FileExists(pro.OldResAux)) AddRows(System(dlg), vs::ReadNameFile(pro.OldResAux));
    for (const auto& r : vs::ReadNameFile(vs::Ws().Hand.ResulFile))
        if (FindRow(System(dlg), r, true) < 0) AddRow(Resource(dlg), r);
}

void OnInit(HWND dlg) {
    boxes.owner = dlg;
    if (vs::Ws().Hand.AddType == 2) InitFacts(dlg);
    if (vs::Ws().Hand.AddType == 1) InitResults(dlg);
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

void OkResults(HWND dlg) {
    std::vector<std::string> rows = ListRows(System(dlg));
    Project().NameRes(vs::Ws().Hand.ResulFile, int(rows.size()));
    const std::string& path = Project().ResName;
    if (int err = vs::WriteNameFile(path, rows))
        vs::ReportWriteFail(boxes, path, err);
    else
        Project().ResCopyWritten();
}

void OnOk(HWND dlg) {
    if (vs::Ws().Hand.AddType == 2) OkFacts(dlg);
    if (vs::Ws().Hand.AddType == 1) OkResults(dlg);
    if (vs::Ws().Hand.AddType == 1 || vs::Ws().Hand.AddType == 2) Systems().Engmod = 1;
    EndDialog(dlg, 0);
}

void OnCancel(HWND dlg) {
    if (vs::Ws().Hand.AddType == 1) {
        Project().ResName = Project().OldResAux;
        Project().OldResAux.clear();
    }
    EndDialog(dlg, 0);
}

INT_PTR OnCommand(HWND dlg, int id) {
    switch (id) {
        case IDC_AD_ADD:
            Move(Resource(dlg), System(dlg), true);
            return TRUE;
        case IDC_AD_REMOVE:
            Move(System(dlg), Resource(dlg), false);
            return TRUE;
        case IDOK:
            OnOk(dlg);
            return TRUE;
        case IDCANCEL:
            OnCancel(dlg);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

static INT_PTR CALLBACK SystemAdd(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    INT_PTR brush;
    if (DlgColor(msg, wp, brush)) return brush;
    switch (msg) {
        case WM_INITDIALOG:
            OnInit(dlg);
            return TRUE;
        case WM_COMMAND:
            return OnCommand(dlg, LOWORD(wp));
        // Unlike "Cancel", the close box leaves ResName as the caller set it.
        case WM_CLOSE:
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

void AddBoxDialog(HWND owner) {
    DialogBoxA(hInst, "ADD_BOX", owner, SystemAdd);
}
