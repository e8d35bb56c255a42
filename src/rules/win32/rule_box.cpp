// "Rules": the rule editor "Rule_Box", floating beside its rules text window
// without an owner, and the command that opens both.
#include <memory>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "rules/ruleeditor.h"
#include "rules/win32/commands.h"
#include "rules/win32/edit_rules_text.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/app.h"
#include "shell/win32/dlgcolor.h"
#include "shell/win32/editor.h"
#include "shell/win32/filedlg.h"
#include "shell/win32/listbox_lines.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"

namespace {

const FileFilters kRulesFilters = {{"VORN Rules Files (*.rul)", "*.rul"},
                                   {" All Files (*.*)", "*.*"}};
const FileFilters kTagsFilters = {{"VORN Tags Files (*.tag)", "*.tag"},
                                  {" All Files (*.*)", "*.*"}};
const char kRulesTitle[] = "Save VORN Rules As...";

// The open rule editor: its dialog, its rules text window and its rules list.
// Messages are owned by the dialog, so that they stay above it.
struct RuleBox {
    RuleBox(HWND dlg, HWND window)
        : dlg(dlg),
          text(window),
          list(GetDlgItem(dlg, IDC_RB_RULES)),
          boxes(dlg),
          ed(text, list, vs::Ws().Hand.Rules, boxes) {}
    HWND dlg;
    EditRulesText text;
    ListBoxLines list;
    BoxReporter boxes;
    vs::RuleEditor ed;
};

HWND openBox = nullptr;  // the rule editor's dialog while it is open

RuleBox& Box(HWND dlg) {
    return *reinterpret_cast<RuleBox*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

void ShowRuleText(RuleBox& b, const std::string& text) {
    SetDlgItemTextA(b.dlg, IDC_RB_RULENUM, text.c_str());
}
void ShowRuleNum(RuleBox& b) {
    ShowRuleText(b, "Rule " + std::to_string(vs::Ws().Hand.Rules.RuleNum));
}

bool AskRulesName(std::string& name) {
    return SaveDlg(kRulesFilters, kRulesTitle, ".rul", name, 0) == 0;
}
bool AskRulesFile(std::string& path) {
    return AskOpen(kRulesFilters, kRulesTitle, ".rul", path);
}

// The file in hand becomes path; the rules text window shows it.
void Rename(RuleBox& b, const std::string& path) {
    b.ed.Rename(path);
    if (b.text.Window()) SetWindowTextA(b.text.Window(), path.c_str());
}

bool SaveNow(RuleBox& b) {
    bool saved = b.ed.Save() == 0;
    if (saved) b.text.SetModified(false);
    ShowRuleNum(b);
    return saved;
}

// Before the text is closed or replaced. False when the command stops here:
// Cancel, or a save that did not happen (the text would be lost).
bool SavePrompt(RuleBox& b) {
    if (!b.ed.Changed(b.text.Modified())) return true;
    int answer = Ask(b.dlg, "Rules File has been changed. Save before Close?", "Rules");
    if (answer == IDCANCEL) return false;
    if (answer != IDYES) {
        b.ed.Discard();
        return true;
    }
    std::string name;
    // Without a name the text is still saved, as "untitled.rul" here.
    if (b.ed.Untitled() && AskRulesName(name)) Rename(b, name);
    return SaveNow(b);
}

void CloseRulesWindow(RuleBox& b) {
    HWND w = b.text.Window();
    b.text.Attach(nullptr);
    if (w && IsWindow(w)) DestroyMdiCh(w);
}

void OnInit(HWND dlg) {
    openBox = dlg;
    Box(dlg).ed.Begin();
    vs::Ws().EditRule = 1;
}

void OnRule(RuleBox& b) {
    ShowRuleText(b, b.ed.AddRule());
}

void OnEndRule(RuleBox& b) {
    b.ed.EndRule();
}

void OnTag(RuleBox& b) {
    HWND tags = GetDlgItem(b.dlg, IDC_RB_TAGS);
    ListBoxLines lines(tags);
    int sel = lines.Selection();
    if (sel >= 0) b.ed.AddTag(lines.Text(sel));
}

void OnOpenTags(RuleBox& b) {
    std::string path;
    if (!AskOpen(kTagsFilters, "Open Tags Files", ".tag", path)) return;
    vs::Bytes file;
    if (int err = vs::ReadWhole(path, file)) {
        b.boxes.GetErr(err);
        return;
    }
    // Added, not inserted, so that the list sorts them.
    for (const auto& t : vs::ReadNameRecords(file))
        SendDlgItemMessageA(b.dlg, IDC_RB_TAGS, LB_ADDSTRING, 0, LPARAM(t.c_str()));
}

void OnCloseTags(RuleBox& b) {
    SendDlgItemMessageA(b.dlg, IDC_RB_TAGS, LB_RESETCONTENT, 0, 0);
}

void OnRemove(RuleBox& b) {
    b.ed.RemoveRule();
}

void OnMove(RuleBox& b) {
    b.ed.MoveRule(AskRulesFile);
}

void OnNew(RuleBox& b) {
    if (!SavePrompt(b)) return;
    CloseRulesWindow(b);
    b.ed.Reset();
    vs::Ws().EditRule = 1;
    HWND w = OpenEdit(vs::kUntitledRules);
    b.text.Attach(w);
    if (w) FlashWindow(w, TRUE);
    ShowRuleNum(b);
}

void OnOpen(RuleBox& b) {
    if (!SavePrompt(b)) return;
    std::string path;
    if (!AskRulesFile(path)) return;
    // A file that cannot be read is reported and changes nothing: the text
    // in hand stays, and so does the file it would be saved to.
    if (!b.ed.Open(path)) return;
    Rename(b, path);
    b.text.SetModified(false);
    ShowRuleNum(b);
}

void OnSave(RuleBox& b) {
    if (b.ed.Untitled()) {
        std::string name;
        if (!AskRulesName(name)) return;
        Rename(b, name);
    }
    SaveNow(b);
}

void OnSaveAs(RuleBox& b) {
    std::string name;
    if (!AskRulesName(name)) return;
    Rename(b, name);
    SaveNow(b);
}

void OnClose(RuleBox& b) {
    if (!SavePrompt(b)) return;
    CloseRulesWindow(b);
    b.ed.mod = 0;
    vs::Ws().EditRule = 0;
    EndDialog(b.dlg, 0);
}

const struct {
    int id;
    void (*run)(RuleBox&);
} kCommands[] = {
    {IDC_RB_RULE, OnRule},         {IDC_RB_ENDRULE, OnEndRule},     {IDM_RB_OPEN, OnOpen},
    {IDM_RB_NEW, OnNew},           {IDM_RB_SAVE, OnSave},           {IDM_RB_SAVEAS, OnSaveAs},
    {IDM_RB_CLOSE, OnClose},       {IDM_RB_MOVE, OnMove},           {IDM_RB_REMOVE, OnRemove},
    {IDM_RB_OPENTAGS, OnOpenTags}, {IDM_RB_CLOSETAGS, OnCloseTags},
};

INT_PTR OnCommand(HWND dlg, int id, int code) {
    if (id == IDC_RB_TAGS) {
        if (code == LBN_DBLCLK) OnTag(Box(dlg));
        return TRUE;
    }
    for (const auto& c : kCommands) {
        if (c.id != id) continue;
        c.run(Box(dlg));
        return TRUE;
    }
    return FALSE;
}

// Handed to the dialog: its rules text window, and the editor it builds.
struct Start {
    HWND window;
    std::unique_ptr<RuleBox> box;
};

INT_PTR CALLBACK RuleDlg(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    INT_PTR brush;
    if (DlgColor(msg, wp, brush)) return brush;
    switch (msg) {
        case WM_INITDIALOG: {
            auto* s = reinterpret_cast<Start*>(lp);
            s->box = std::make_unique<RuleBox>(dlg, s->window);
            SetWindowLongPtrA(dlg, DWLP_USER, LONG_PTR(s->box.get()));
            OnInit(dlg);
            return TRUE;
        }
        case WM_COMMAND:
            return OnCommand(dlg, LOWORD(wp), HIWORD(wp));
        case WM_CLOSE:
            OnClose(Box(dlg));
            return TRUE;
        case WM_DESTROY:
            openBox = nullptr;
            return TRUE;
    }
    return FALSE;
}

// Every child window but the project and system windows, the top-most
// first; false when the user cancels the question about an editor.
bool CloseChildren() {
    std::vector<HWND> children;
    for (HWND w = GetWindow(hMdiC, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        children.push_back(w);
    for (HWND w : children) {
        if (Project().IsProWin(w) || w == HWND(Systems().GetHwnd())) continue;
        if (IsEditor(w) && CloseFile(w) == 1) return false;
        if (w == hMessage) hMessage = nullptr;  // the next check makes a new one
        DestroyMdiCh(w);
    }
    return true;
}

}  // namespace

void RuleBoxDialog(HWND owner) {
    HWND window = GetMdi();
    if (!IsEditor(window)) {
        vs::Ws().EditRule = 0;  // no rules text window: no rule editor
        return;
    }
    Start s{window, nullptr};
    DialogBoxParamA(hInst, "Rule_Box", owner, RuleDlg, LPARAM(&s));
    // However the dialog ended, the editor commands work again.
    vs::Ws().EditRule = 0;
    openBox = nullptr;
}

void Rules(HWND) {
    if (vs::Ws().EditRule == 1) {
        // A second editor would close the first one's text without a
        // question: show the one that is open instead.
        if (!openBox) return;
        if (HWND w = Box(openBox).text.Window()) RestoreMdiCh(w);
        ShowWindow(openBox, SW_RESTORE);
        return;
    }
    if (!CloseChildren()) return;
    vs::RulesState& st = vs::Ws().Hand.Rules;
    st.RuleFile = vs::kUntitledRules;
    st.RuleSize = vs::kUntitledIndex;
    vs::Ws().EditRule = 1;
    OpenEdit(vs::kUntitledRules);
    RuleBoxDialog(nullptr);
}
