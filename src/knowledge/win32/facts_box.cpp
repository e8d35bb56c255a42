// The Facts Base dialog: the list is the facts base file, row for record;
// every Add and Remove is written at once.
#include "core/numbers.h"
#include "knowledge/win32/dlg_helpers.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/knowledge_ids.h"
#include "knowledge/factsbase.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/msgbox.h"

namespace {

// One opening: the facts base (KnowFileName, KTyp, KTypeFileName, nid) and
// its messages, owned by the dialog.
struct FactsBox {
    explicit FactsBox(const ResourceOpen& open) : request(open) {}
    ResourceOpen request;
    BoxReporter boxes;
    // Members are built in declaration order, so boxes has to stay above knw, which is constructed
    // from it.
    vs::FactsBase knw{boxes};
};

using vs::FactForm;

// This table pairs each edit control with its form member and drives both ReadForm and ShowForm,
// so a pair added here is both read and shown.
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

void FillTypes(HWND dlg, const vs::FactsBase& knw) {
    // The list is emptied first because this runs again after the types file has been edited.
    SendMessageA(Types(dlg), LB_RESETCONTENT, 0, 0);
    AddRows(Types(dlg), knw.types);
}

void OnInit(HWND dlg, FactsBox& b) {
    b.boxes.owner = dlg;
    b.knw.KnowFileName = b.request.file;
    b.knw.KTyp = b.request.existing ? 1 : 0;
    // The file name and KTyp are set before Begin; the lists and the ident field are then filled
    // from what knw holds after it.
    b.knw.Begin();
    AddRows(Facts(dlg), b.knw.facts);
    FillTypes(dlg, b.knw);
    SetItemText(dlg, IDC_KN_IDENT, vs::FormatInteger(b.knw.nid));
}

void OnShowFact(HWND dlg, const FactsBox& b) {
    FactForm f;
    // Without a selection this is LB_ERR, that is -1, and goes to Show as it is. The form changes
    // only when Show returns true.
    int row = int(SendMessageA(Facts(dlg), LB_GETCURSEL, 0, 0));
    if (b.knw.Show(row, f)) ShowForm(dlg, f);
}

void OnPickType(HWND dlg) {
    int row = int(SendMessageA(Types(dlg), LB_GETCURSEL, 0, 0));
    if (row != LB_ERR) SetItemText(dlg, IDC_KN_TYPE, ListRow(Types(dlg), row));
}

void OnAdd(HWND dlg, FactsBox& b) {
    FactForm f = ReadForm(dlg);
    auto done = b.knw.Add(f);
    if (done == vs::FactsBase::Added::Stopped) {
        // Only the ident field is refreshed here, so the rest of the user's input stays as typed
        // for another try.
        SetItemText(dlg, IDC_KN_IDENT, f.Ident);
        return;
    }
    // The form is shown again from f, so a value that Add changed in it becomes visible.
    ShowForm(dlg, f);
    if (done == vs::FactsBase::Added::Modified) {
        // Deleting and inserting at the same index keeps list rows and facts in step. With Knownum
        // 2, old row 3 moves up to 2, and the insertion pushes it back to 3.
        int row = b.knw.Knownum;
        SendMessageA(Facts(dlg), LB_DELETESTRING, row, 0);
        SendMessageA(Facts(dlg), LB_INSERTSTRING, row, LPARAM(b.knw.facts[size_t(row)].c_str()));
    } else {
        // The new fact is the last in facts, so its row must land at the end; this relies on a
        // list box that does not sort, since row numbers serve as indexes into facts.
        SendMessageA(Facts(dlg), LB_ADDSTRING, 0, LPARAM(b.knw.facts.back().c_str()));
    }
}

void OnRemove(HWND dlg, FactsBox& b) {
    int row = int(SendMessageA(Facts(dlg), LB_GETCURSEL, 0, 0));
    // The row leaves the list only after Remove has succeeded, so a refused or failed removal
    // leaves the display unchanged.
    if (row != LB_ERR && b.knw.Remove(row)) SendMessageA(Facts(dlg), LB_DELETESTRING, row, 0);
}

void OnAddType(HWND dlg, FactsBox& b) {
    // The path has to be derived first, because the next line hands it to the types dialog.
    b.knw.DeriveTypesPath();
    KnowTypeDialog(nullptr, {b.knw.KTypeFileName});
    b.boxes.owner = dlg;
    // The types dialog edits the file and not knw.types, so the types are loaded again before the
    // list is refilled.
    b.knw.LoadTypes();
    FillTypes(dlg, b.knw);
}

INT_PTR OnCommand(HWND dlg, FactsBox& b, int id, int code) {
    switch (id) {
        case IDC_KN_FACTS:
            if (code == LBN_DBLCLK) OnShowFact(dlg, b);
            return TRUE;
        case IDC_KN_TYPES:
            // A click is enough: Add needs the type in its field.
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnPickType(dlg);
            return TRUE;
        // Add carries the IDOK id, so this command does not end the dialog, and several facts can
        // be entered in one opening.
        case IDOK:
            OnAdd(dlg, b);
            return TRUE;
        case IDC_KN_REMOVE:
            OnRemove(dlg, b);
            return TRUE;
        case IDC_KN_ADDTYPE:
            OnAddType(dlg, b);
            return TRUE;
        case IDC_KN_CLOSE:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void FactsBaseDialog(HWND owner, const ResourceOpen& open) {
    // The dialog runs modally, so this local object outlives every handler that uses it.
    FactsBox box{open};
    RunDialog("KNOWLEDGE_BOX", owner, DialogProc<FactsBox, OnInit, OnCommand>, box);
}
