// "&Debug": the check dialog "Debug_Box" and the "Debug Errors" message
// window that receives the lines of the check.
#include <string>
#include <vector>

#include "model/projectdoc.h"
#include "rules/checker.h"
#include "rules/win32/commands.h"
#include "rules/win32/rules_ids.h"
#include "shell/win32/app.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/findingrows.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"

namespace {

// The run holds the thread from "Ok" to its end. Every so many lines, or
// when some time has gone by, it handles what other threads send and the
// repaints, so that the program keeps answering; input and posted messages
// wait for the end of the run, so nothing else starts meanwhile.
class Pacer {
  public:
    void Tick() {
        if (++ticks_ < kLines && GetTickCount() - last_ < kMillis) return;
        MSG m;
        // Bounded, in case a window never validates its paint.
        for (int i = 0; i < 100 && PeekMessageA(&m, nullptr, 0, 0,
                                                PM_REMOVE | PM_QS_SENDMESSAGE | PM_QS_PAINT);
             ++i)
            DispatchMessageA(&m);
        ticks_ = 0;
        last_ = GetTickCount();
    }

  private:
    static constexpr int kLines = 1024;
    static constexpr DWORD kMillis = 50;
    int ticks_ = 0;
    DWORD last_ = GetTickCount();
};

// The fields are repainted as they change; the checker reports at a bounded
// rate.
class DialogProgress : public vs::CheckProgress {
  public:
    DialogProgress(HWND dlg, Pacer& pacer) : dlg_(dlg), pacer_(pacer) {}
    void ProjectPath(const std::string& s) override { Show(IDC_DB_PROJECT, s); }
    void SystemPath(const std::string& s) override { Show(IDC_DB_SYSTEM, s); }
    void RulesPath(const std::string& s) override { Show(IDC_DB_RULES, s); }
    void Reading(const std::string& rule, char c) override {
        Show(IDC_DB_RULE, rule);
        Show(IDC_DB_CHAR, c ? std::string(1, c) : std::string());
        pacer_.Tick();
    }

  private:
    void Show(int id, const std::string& s) {
        SetDlgItemTextA(dlg_, id, s.c_str());
        UpdateWindow(GetDlgItem(dlg_, id));
    }
    HWND dlg_;
    Pacer& pacer_;
};

// The lines of a run wait here in their order and go to the list together,
// with its storage reserved and its redraw off: a list box repaints at every
// insert otherwise, which made a line cost milliseconds. Each line's place
// goes to the window's rows beside it. Without a list (its window is gone)
// the lines go nowhere.
class ListSink : public vs::CheckSink {
  public:
    ListSink(HWND window, Pacer& pacer)
        : list_(window ? GetWindow(window, GW_CHILD) : nullptr),
          rows_(RowsOf(window)),
          pacer_(pacer) {}
    void Add(const vs::Finding& f) override {
        if (list_) {
            starts_.push_back(text_.size());
            text_.append(f.text);
            text_.push_back('\0');
            places_.Add(vs::PlaceOf(f));
        }
        pacer_.Tick();
    }
    // Adds the waiting lines at the end of the list, and shows them.
    void Flush() {
        if (list_ && !starts_.empty() && IsWindow(list_)) {
            SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
            SendMessageA(list_, LB_INITSTORAGE, starts_.size(), text_.size());
            for (size_t i = 0; i < starts_.size(); ++i) {
                LRESULT row = SendMessageA(list_, LB_INSERTSTRING, WPARAM(-1),
                                           LPARAM(text_.data() + starts_[i]));
                if (row >= 0 && rows_) rows_->Add(places_.At(i));
                pacer_.Tick();
            }
            SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(list_, nullptr, TRUE);
        }
        starts_.clear();
        text_.clear();
        places_ = FindingRows();
    }

  private:
    HWND list_;
    FindingRows* rows_;
    Pacer& pacer_;
    std::string text_;            // the lines, each ended by a zero
    std::vector<size_t> starts_;  // where each line starts in text_
    FindingRows places_;          // where each line points
};

struct CheckBox {
    CheckRequest request;
};

void RunCheck(HWND dlg, const CheckRequest& rq) {
    Pacer pacer;
    ListSink lines(rq.messages, pacer);
    DialogProgress progress(dlg, pacer);
    const int rc = vs::CheckProject(rq.files, lines, progress);
    lines.Flush();
    if (rc != 0) {
        // The dialog stays open: "Ok" starts a new run on the same list.
        VsMessageBox(dlg, "Open System Error", "Debug", MB_OK);
        return;
    }
    VsMessageBox(dlg, "Debug Finalitzat", "Debug", MB_OK);
    EndDialog(dlg, 0);
}

// Nothing is done when the dialog opens: its fields stay empty until "Ok".
void OnInit(HWND, CheckBox&) {}

INT_PTR OnCommand(HWND dlg, CheckBox& b, int id, int) {
    switch (id) {
        case IDC_DB_OK:
            RunCheck(dlg, b.request);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void CheckDialog(HWND owner, const CheckRequest& rq) {
    CheckBox box{rq};
    RunDialog("Debug_Box", owner, DialogProc<CheckBox, OnInit, OnCommand, EndAtClose<CheckBox>>,
              box);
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
    CheckDialog(frame, {vs::FilesOf(Project()), hMessage});
}
