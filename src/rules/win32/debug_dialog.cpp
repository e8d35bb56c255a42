// "&Debug": the check dialog "Debug_Box" and the "Debug Errors" message
// window that receives the lines of the check.
#include <string>

#include "rules/checker.h"
#include "rules/win32/commands.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/app.h"
#include "shell/win32/dlgcolor.h"
#include "shell/win32/listbox_lines.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"

namespace {

// The check runs without returning to the message loop, so each field is
// repainted as it changes; the checker reports at a bounded rate.
class DialogProgress : public vs::CheckProgress {
  public:
    explicit DialogProgress(HWND dlg) : dlg_(dlg) {}
    void ProjectPath(const std::string& s) override { Show(IDC_DB_PROJECT, s); }
    void SystemPath(const std::string& s) override { Show(IDC_DB_SYSTEM, s); }
    void RulesPath(const std::string& s) override { Show(IDC_DB_RULES, s); }
    void Reading(const std::string& rule, char c) override {
        Show(IDC_DB_RULE, rule);
        Show(IDC_DB_CHAR, c ? std::string(1, c) : std::string());
    }

  private:
    void Show(int id, const std::string& s) {
        SetDlgItemTextA(dlg_, id, s.c_str());
        UpdateWindow(GetDlgItem(dlg_, id));
    }
    HWND dlg_;
};

// Lines for a message window whose list is gone go nowhere.
class NoSink : public vs::CheckSink {
  public:
    void Add(const vs::Finding&) override {}
};

void RunCheck(HWND dlg) {
    HWND list = hMessage ? GetWindow(hMessage, GW_CHILD) : nullptr;
    ListBoxLines lines(list);
    vs::LinesSink toList(lines);
    NoSink nowhere;
    DialogProgress progress(dlg);
    vs::CheckSink& sink = list ? static_cast<vs::CheckSink&>(toList) : nowhere;
    if (vs::CheckProject(Project(), sink, progress) != 0) {
        // The dialog stays open: "Ok" starts a new run on the same list.
        VsMessageBox(dlg, "Open System Error", "Debug", MB_OK);
        return;
    }
    VsMessageBox(dlg, "Debug Finalitzat", "Debug", MB_OK);
    EndDialog(dlg, 0);
}

INT_PTR OnCommand(HWND dlg, int id) {
    switch (id) {
        case IDC_DB_OK:
            RunCheck(dlg);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

// Nothing is done when the dialog opens: its fields stay empty until "Ok".
INT_PTR CALLBACK InfoBox(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    INT_PTR color;
    if (DlgColor(msg, wp, color)) return color;
    switch (msg) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            return OnCommand(dlg, LOWORD(wp));
        case WM_CLOSE:
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

void DebugVORN(HWND frame) {
    if (Project().VORNState != 1) {
        VsMessageBox(frame, "There is not Opened VORN System", "VORN Debug", MB_OK);
        return;
    }
    // Each check lists its lines in a fresh window (hMessage is the
    // message window of the latest check).
    if (hMessage && IsWindow(hMessage)) {
        if (HWND list = GetWindow(hMessage, GW_CHILD)) DestroyWindow(list);
        DestroyMdiCh(hMessage);
    }
    hMessage = CrearMdiCh("Message", "Debug Errors");
    DialogBoxA(hInst, "Debug_Box", frame, InfoBox);
}
