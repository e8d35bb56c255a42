// "Rules": the rule editor "Rule_Box", floating beside its rules text window
// and owned by the frame, and the command that opens both.
#include <optional>
#include <string>

#include "core/fileio.h"
#include "rules/ruleeditor.h"
#include "rules/win32/commands.h"
#include "rules/win32/edit_rules_text.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/app.h"
#include "shell/win32/dialogs.h"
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
const char kMoveTitle[] = "Move Rule To";

// The open rule editor: its dialog, its rules text window and its rules list.
// Messages are owned by the dialog, so that they stay above it.
struct RuleBox {
    RuleBox(HWND dlg, HWND window)
        : dlg(dlg),
          text(window),
          list(GetDlgItem(dlg, IDC_RB_RULES)),
          boxes(dlg),
          ed(text, list, vs::Ws().Rules, boxes) {}
    HWND dlg;
    EditRulesText text;
    ListBoxLines list;
    BoxReporter boxes;
    vs::RuleEditor ed;
};

// The dialog's state: its rules text window, and the editor built on it
// when the dialog opens.
struct RuleStart {
    RuleBoxRequest request;
    std::optional<RuleBox> box;
};

RuleBox& Box(HWND dlg) {
    return *reinterpret_cast<RuleStart*>(GetWindowLongPtrA(dlg, DWLP_USER))->box;
}

void ShowRuleText(RuleBox& b, const std::string& text) {
    SetDlgItemTextA(b.dlg, IDC_RB_RULENUM, text.c_str());
}
void ShowRuleNum(RuleBox& b) {
    ShowRuleText(b, "Rule " + std::to_string(vs::Ws().Rules.RuleNum));
}

bool AskRulesName(std::string& name) {
    return SaveDlg(kRulesFilters, kRulesTitle, ".rul", name, 0) == 0;
}
bool AskRulesFile(std::string& path) {
    return AskOpen(kRulesFilters, kRulesTitle, ".rul", path);
}
bool AskMoveTarget(std::string& path) {
    return AskOpen(kRulesFilters, kMoveTitle, ".rul", path);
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
    // Without a name nothing is written: the command stops, as at Cancel.
    std::string name;
    if (b.ed.Untitled()) {
        if (!AskRulesName(name)) return false;
        Rename(b, name);
    }
    return SaveNow(b);
}

// The rules text window the editor follows from now on (null: none).
void Follow(RuleBox& b, HWND w) {
    b.text.Attach(w);
    hRulesText = b.text.Window();
}

void CloseRulesWindow(RuleBox& b) {
    HWND w = b.text.Window();
    Follow(b, nullptr);
    if (w && IsWindow(w)) DestroyMdiCh(w);
}

// The rules text window takes the left of the frame's client area and the
// dialog its right, so that neither hides the other, the menu bar or the
// text's first line. A client too narrow for both keeps the window and puts
// the dialog in its lower right corner.
void PlaceBeside(HWND dlg, HWND text) {
    RECT client, box;
    if (!hMdiC || !GetClientRect(hMdiC, &client) || !GetWindowRect(dlg, &box)) return;
    const int w = box.right - box.left, h = box.bottom - box.top;
    const int left = client.right - w;
    POINT at{left, 0};
    if (text && left >= w) {
        if (IsZoomed(text)) SendMessageA(hMdiC, WM_MDIRESTORE, WPARAM(text), 0);
        MoveWindow(text, 0, 0, left, client.bottom, TRUE);
    } else {
        at = {left > 0 ? left : 0, client.bottom > h ? client.bottom - h : 0};
    }
    ClientToScreen(hMdiC, &at);
    SetWindowPos(dlg, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnInit(HWND dlg, RuleStart& s) {
    s.box.emplace(dlg, s.request.window);
    hRuleBox = dlg;
    // Owned by the frame, so that it stays above it, yet modeless to the
    // user: the rules are typed in the frame meanwhile.
    if (HWND owner = GetWindow(dlg, GW_OWNER)) EnableWindow(owner, TRUE);
    RuleBox& b = *s.box;
    Follow(b, b.text.Window());
    PlaceBeside(dlg, b.text.Window());
    b.ed.Begin();
    vs::Ws().EditRule = 1;
}

// After a button or a tag the user goes on typing where the text was put.
void BackToText(RuleBox& b) {
    if (HWND w = b.text.Window()) SetFocus(GetWindow(w, GW_CHILD));
}

void OnRule(RuleBox& b) {
    ShowRuleText(b, b.ed.AddRule());
    BackToText(b);
}

void OnEndRule(RuleBox& b) {
    b.ed.EndRule();
    BackToText(b);
}

void OnTag(RuleBox& b) {
    HWND tags = GetDlgItem(b.dlg, IDC_RB_TAGS);
    ListBoxLines lines(tags);
    int sel = lines.Selection();
    if (sel < 0) return;
    b.ed.AddTag(lines.Text(sel));
    BackToText(b);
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
    b.ed.MoveRule(AskMoveTarget);
}

void OnNew(RuleBox& b) {
    if (!SavePrompt(b)) return;
    CloseRulesWindow(b);
    b.ed.Reset();
    vs::Ws().EditRule = 1;
    HWND w = OpenEdit(vs::kUntitledRules);
    Follow(b, w);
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

INT_PTR OnCommand(HWND, RuleStart& s, int id, int code) {
    if (id == IDC_RB_TAGS) {
        if (code == LBN_DBLCLK) OnTag(*s.box);
        return TRUE;
    }
    for (const auto& c : kCommands) {
        if (c.id != id) continue;
        c.run(*s.box);
        return TRUE;
    }
    return FALSE;
}

void OnCloseBox(HWND, RuleStart& s) {
    OnClose(*s.box);
}

// The open editor and its rules text window, forward and restored. The
// handle is let go when the dialog's run returns: a window gone before has
// nothing to bring.
void BringForward() {
    if (!IsWindow(hRuleBox)) return;
    if (HWND w = Box(hRuleBox).text.Window()) RestoreMdiCh(w);
    if (IsIconic(hRuleBox)) ShowWindow(hRuleBox, SW_RESTORE);
    SetWindowPos(hRuleBox, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetActiveWindow(hRuleBox);
}

}  // namespace

void RuleBoxDialog(HWND owner) {
    if (hRuleBox) {
        BringForward();
        return;
    }
    HWND window = GetMdi();
    if (!IsEditor(window)) {
        vs::Ws().EditRule = 0;  // no rules text window: no rule editor
        return;
    }
    RuleStart s{{window}, std::nullopt};
    RunDialog("Rule_Box", owner, DialogProc<RuleStart, OnInit, OnCommand, OnCloseBox>, s);
    // However the dialog ended, the editor commands work again.
    vs::Ws().EditRule = 0;
    hRuleBox = nullptr;
    hRulesText = nullptr;
}

void Rules(HWND frame) {
    if (vs::Ws().EditRule == 1) {
        // One editor at a time: show the one that is open.
        if (hRuleBox) BringForward();
        return;
    }
    // The other windows stay as they are: nobody asked to close them.
    vs::RulesState& st = vs::Ws().Rules;
    st.RuleFile = vs::kUntitledRules;
    st.RuleSize = vs::kUntitledIndex;
    vs::Ws().EditRule = 1;
    OpenEdit(vs::kUntitledRules);
    RuleBoxDialog(frame);
}
