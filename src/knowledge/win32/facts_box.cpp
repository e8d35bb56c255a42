// The Facts Base dialog: the list is the facts base file, row for record;
// every Add and Remove is written at once.
#include "core/numbers.h"
#include "knowledge/win32/dlg_helpers.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "knowledge/factsbase.h"
#include "shell/win32/app.h"
#include "shell/win32/dlgcolor.h"
#include "shell/win32/msgbox.h"

namespace {

// The dialog's state, kept between openings: KnowFileName, KTyp,
// KTypeFileName, nid. Its messages are owned by the dialog.
BoxReporter& FactsBoxes() {
    static BoxReporter boxes;
    return boxes;
}

vs::FactsBase& Knw() {
    static vs::FactsBase kb(FactsBoxes());
    return kb;
}

using vs::FactForm;

const struct {
    int id;
    std::string FactForm::*text;
} kFields[] = {
    {IDC_KN_NAME, &FactForm::Name},         {IDC_KN_DESCRIPTION, &FactForm::Description},
    {IDC_KN_IDENT, &FactForm::Ident},       {IDC_KN_TYPE, &FactForm::KnowType},
    {IDC_KN_UNITS, &FactForm::Units},       {IDC_KN_INF, &FactForm::inf_limit},
    {IDC_KN_SUP, &FactForm::sup_limit},     {IDC_KN_STEP, &FactForm::Step},
    {IDC_KN_INTERVAL, &FactForm::Interval}, {IDC_KN_LOWEST, &FactForm::lowest},
    {IDC_KN_LOW, &FactForm::low},           {IDC_KN_NORMAL, &FactForm::normal},
    {IDC_KN_HIGH, &FactForm::high},         {IDC_KN_HIGHEST, &FactForm::highest},
};

HWND Facts(HWND dlg) {
    return GetDlgItem(dlg, IDC_KN_FACTS);
}
HWND Types(HWND dlg) {
    return GetDlgItem(dlg, IDC_KN_TYPES);
}

FactForm ReadForm(HWND dlg) {
    FactForm f;
    for (const auto& k : kFields) f.*k.text = ItemText(dlg, k.id);
    return f;
}

void ShowForm(HWND dlg, const FactForm& f) {
    for (const auto& k : kFields) SetItemText(dlg, k.id, f.*k.text);
}

void FillTypes(HWND dlg) {
    SendMessageA(Types(dlg), LB_RESETCONTENT, 0, 0);
    AddRows(Types(dlg), Knw().types);
}

void OnInit(HWND dlg) {
    FactsBoxes().owner = dlg;
    Knw().Begin();
    AddRows(Facts(dlg), Knw().facts);
    FillTypes(dlg);
    SetItemText(dlg, IDC_KN_IDENT, vs::FormatInteger(Knw().nid));
}

void OnShowFact(HWND dlg) {
    FactForm f;
    int row = int(SendMessageA(Facts(dlg), LB_GETCURSEL, 0, 0));
    if (Knw().Show(row, f)) ShowForm(dlg, f);
}

void OnPickType(HWND dlg) {
    int row = int(SendMessageA(Types(dlg), LB_GETCURSEL, 0, 0));
    if (row != LB_ERR) SetItemText(dlg, IDC_KN_TYPE, ListRow(Types(dlg), row));
}

void OnAdd(HWND dlg) {
    FactForm f = ReadForm(dlg);
    auto done = Knw().Add(f);
    if (done == vs::FactsBase::Added::Stopped) {
        SetItemText(dlg, IDC_KN_IDENT, f.Ident);
        return;
    }
    ShowForm(dlg, f);
    if (done == vs::FactsBase::Added::Modified) {
        int row = Knw().Knownum;
        SendMessageA(Facts(dlg), LB_DELETESTRING, row, 0);
        SendMessageA(Facts(dlg), LB_INSERTSTRING, row, LPARAM(Knw().facts[size_t(row)].c_str()));
    } else {
        SendMessageA(Facts(dlg), LB_ADDSTRING, 0, LPARAM(Knw().facts.back().c_str()));
    }
}

void OnRemove(HWND dlg) {
    int row = int(SendMessageA(Facts(dlg), LB_GETCURSEL, 0, 0));
    if (row != LB_ERR && Knw().Remove(row)) SendMessageA(Facts(dlg), LB_DELETESTRING, row, 0);
}

void OnAddType(HWND dlg) {
    Knw().DeriveTypesPath();
    KnowTypeDialog(nullptr, Knw().KTypeFileName);
    FactsBoxes().owner = dlg;
    Knw().LoadTypes();
    FillTypes(dlg);
}

INT_PTR OnCommand(HWND dlg, int id, int code) {
    switch (id) {
        case IDC_KN_FACTS:
            if (code == LBN_DBLCLK) OnShowFact(dlg);
            return TRUE;
        case IDC_KN_TYPES:
            // A click is enough: Add needs the type in its field.
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnPickType(dlg);
            return TRUE;
        case IDOK:
            OnAdd(dlg);
            return TRUE;
        case IDC_KN_REMOVE:
            OnRemove(dlg);
            return TRUE;
        case IDC_KN_ADDTYPE:
            OnAddType(dlg);
            return TRUE;
        case IDC_KN_CLOSE:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

static INT_PTR CALLBACK KnowledgeNew(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    INT_PTR brush;
    if (DlgColor(msg, wp, brush)) return brush;
    switch (msg) {
        case WM_INITDIALOG:
            OnInit(dlg);
            return TRUE;
        case WM_COMMAND:
            return OnCommand(dlg, LOWORD(wp), HIWORD(wp));
    }
    return FALSE;
}

void FactsBaseDialog(HWND owner, const std::string& file, int ktyp) {
    Knw().KnowFileName = file;
    Knw().KTyp = ktyp;
    DialogBoxA(hInst, "KNOWLEDGE_BOX", owner, KnowledgeNew);
}
