// The "VORN &Systems" commands and the system window's double click.
#include "core/paths.h"
#include "knowledge/win32/knowledge_dialogs.h"
#include "rules/win32/commands.h"
#include "shell/win32/commands.h"
#include "shell/win32/editing.h"
#include "shell/win32/editor.h"
#include "shell/win32/filedlg.h"
#include "shell/win32/mdi.h"
#include "shell/win32/menu.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"

namespace {

const char kNoSystem[] = "There is not Opened VORN System";
const FileFilters kLseFilters = {{"VORN System Files (*.lse)", "*.lse"},
                                 {" All Files (*.*)", "*.*"}};
const FileFilters kRstFilters = {{"VORN Result Files (*.rst)", "*.rst"},
                                 {" All Files (*.*)", "*.*"}};

// ResRemove grays the items menu once this turns false, and OpenSystemFile enables it only when
// this is true. One item of one kind is enough.
bool HoldsAnyItem(const vs::VSSYSTEMS& s) {
    return s.RuleState == 1 || s.KnwBool() || s.OppNum > 0 || s.HeadState == 1 || s.VarState == 1;
}

// True when a system is open; otherwise says so under that caption.
bool NeedSystem(HWND frame, const char* caption) {
    if (Systems().EngineState == 1) return true;
    Say(frame, kNoSystem, caption);
    return false;
}

// EngineState alone would also be 1 for another system opened in the meantime; comparing the
// window tells that one from the system the caller started with.
bool StillOpen(vs::WindowRef window) {
    return Systems().EngineState == 1 && Systems().GetHwnd() == window;
}

// Runs an owner-less dialog (of that template name) on the system; then,
// when the same system is still open, switches group 6 (and 8 with facts).
template <class Run>
void EditSystem(HWND frame, const char* dialog, bool facts, Run run) {
    // Taken before the dialog runs: read afterwards, it would match whatever system is open by
    // then and the check below would prove nothing.
    vs::WindowRef window = Systems().GetHwnd();
    {
        // The inner braces end busy as soon as run returns, before the menus are touched.
        Editing busy(Edited::System, dialog);
        run();
    }
    if (!StillOpen(window)) return;
    EnableMenu(frame, kMenuSystemItems);
    if (facts && Systems().KnwBool()) EnableMenu(frame, kMenuInitFacts);
}

// A failed open leaves an empty system window behind. A new system takes its
// place, so that one window stands for the one system object.
void DropEmptySystemWindow() {
    vs::VSSYSTEMS& s = Systems();
    // Does nothing while a system is open, so callers must rule that out themselves. IsWindow
    // covers a handle that is kept although its window is gone.
    if (s.EngineState == 1 || !s.GetHwnd() || !IsWindow(HWND(s.GetHwnd()))) return;
    s.DestroySys();
    DestroyMdiS();
    s.Init();
}

// SaveSys takes no path, so the chosen name is set on the system first. Engmod is cleared only
// after SaveSys returns 0; after a failure it keeps its value and CloseEngine still asks about
// unsaved changes. The results are those of SaveSystem.
int SaveSystemAs(HWND frame) {
    vs::VSSYSTEMS& s = Systems();
    std::string path;
    if (SaveDlg(kLseFilters, "Save VORN System As...", ".lse", path, OFN_OVERWRITEPROMPT) != 0)
        return 1;
    s.NameSys(path);
    s.ChangeName(path);
    if (s.SaveSys() != 0) return -1;
    s.Engmod = 0;
    return 0;
}

// 0 saved, 1 no name given, -1 the save failed (and said why).
int SaveSystem(HWND frame) {
    vs::VSSYSTEMS& s = Systems();
    // The result 1 can come only from this branch, as a system that has its name is saved without
    // a dialog.
    if (s.IsUntitled()) return SaveSystemAs(frame);
    if (s.SaveSys() != 0) return -1;
    s.Engmod = 0;
    return 0;
}

}  // namespace

// Expects that no system is open, which OpenEngine checks before it asks for a path. The file menu
// is enabled whatever OpenSys returns, while the items menu needs both a successful open and
// something in the system.
void OpenSystemFile(HWND frame, const std::string& path) {
    vs::VSSYSTEMS& s = Systems();
    DropEmptySystemWindow();
    s.NameSys(path);
    s.CreateSys();
    if (s.OpenSys(path) == 0 && HoldsAnyItem(s)) EnableMenu(frame, kMenuSystemItems);
    EnableMenu(frame, kMenuSystemFile);
    if (s.EngineState == 1 && s.KnwBool()) EnableMenu(frame, kMenuInitFacts);
}

void NewEngine(HWND frame) {
    vs::VSSYSTEMS& s = Systems();
    if (s.EngineState == 1) {
        Say(frame, "There is a Opened VORN System", "New VORN System");
        return;
    }
    DropEmptySystemWindow();
    // DropEmptySystemWindow calls Init only when it found a window to drop, so the system is reset
    // here in every case, before it gets its name.
    s.Init();
    s.NameSys("untitled.lse");
    s.CreateSys();
    // No OpenSys runs for a new system, so it is marked open by hand; without this NeedSystem
    // would turn down every later command. The items menu stays as it is, since nothing has been
    // added yet.
    s.EngineState = 1;
    EnableMenu(frame, kMenuSystemFile);
}

void OpenEngine(HWND frame) {
    if (Systems().EngineState == 1) {
        Say(frame, "There is Opened VORN System", "Open VORN System");
        return;
    }
    std::string path;
    if (!AskOpen({{"VORN Systems Files (*.lse)", "*.lse"}, {" All Files (*.*)", "*.*"}},
                 "Open VORN System", ".lse", path))
        return;
    OpenSystemFile(frame, path);
}

// Passes on SaveSystem's results, and gives -1 as well when no system is open or the command is
// refused.
int SaveEngine(HWND frame) {
    if (!NeedSystem(frame, "Save VORN System") || Refused(Edited::System)) return -1;
    return SaveSystem(frame);
}

void SaveAsEngine(HWND frame) {
    if (!NeedSystem(frame, "Save VORN System As...") || Refused(Edited::System)) return;
    SaveSystemAs(frame);
}

// Returns 0 when the system was closed, 1 when it stays open (refused, cancelled or not saved) and
// -1 when there was none.
int CloseEngine(HWND frame) {
    vs::VSSYSTEMS& s = Systems();
    if (!NeedSystem(frame, "Close VORN System As...")) return -1;
    // The dialog editing the system would write through a closed object.
    if (Refused(Edited::System)) return 1;
    // An unchanged system closes without a question. Answering No skips the save and goes straight
    // on to DestroySys.
    if (s.Engmod == 1) {
        int a = Ask(frame, "   Save Current VORN System", "Close VORN System");
        if (a == IDCANCEL) return 1;
        if (a == IDYES) {
            // A failed save keeps the system: closing would lose the changes.
            if (SaveSystem(frame) == -1) return 1;
            s.Engmod = 0;
        }
    }
    s.DestroySys();
    GrayMenu(frame, kMenuSystemFile);
    GrayMenu(frame, kMenuSystemItems);
    return 0;
}

void AddLocalVar(HWND frame) {
    if (!NeedSystem(frame, "Add System Local Var") || Refused(Edited::System)) return;
    // This dialog has the frame as its owner, so no Editing marks it, as EditSystem does for
    // owner-less ones. The window is still remembered, to update the menu only for the same
    // system.
    vs::WindowRef window = Systems().GetHwnd();
    Systems().GetVarName(vs::Ws().WorkPath);
    LocalVarsDialog(frame);
    if (StillOpen(window)) EnableMenu(frame, kMenuSystemItems);
}

void AddHeader(HWND frame) {
    vs::VSSYSTEMS& s = Systems();
    if (!NeedSystem(frame, "Add Header") || Refused(Edited::System)) return;
    // A system has one header at a time; ResRemove is the command that takes the present one out.
    if (s.HeadState == 1) {
        Say(frame, "There is An System Header", "Add Header");
        return;
    }
    std::string path;
    if (!AskOpen({{"Files (*.cpp)", "*.cpp"}, {" All Files (*.*)", "*.*"}}, "Add System Header",
                 ".cpp", path))
        return;
    s.NameHeader(path);
    EnableMenu(frame, kMenuSystemItems);
}

void AddOpposite(HWND frame) {
    if (Refused(Edited::System, "Result_Box")) return;
    if (!NeedSystem(frame, "Add Opposite")) return;
    std::string path;
    if (!AskOpen(kRstFilters, "Add Opposites", ".rst", path)) return;
    // The lambda may hold path by reference because EditSystem runs it before returning. With
    // facts false, the facts menu is left alone.
    EditSystem(frame, "Result_Box", false, [&] { OppositesDialog(nullptr, {path}); });
}

void AddKnow(HWND frame) {
    vs::VSSYSTEMS& s = Systems();
    if (!NeedSystem(frame, "Add Facts Base") || Refused(Edited::System, "Add_Box")) return;
    std::string path;
    if (!AskOpen({{"VORN Know Files (*.fac)", "*.fac"}, {" All Files (*.*)", "*.*"}},
                 "Open VORN Facts", ".fac", path))
        return;
    // The request below carries an empty string instead of the path, so both names must be in the
    // system before the dialog starts.
    s.KnowName = path;
    s.KTypeName = vs::Companion(path, ".typ");
    EditSystem(frame, "Add_Box", true, [] {
        AddResourceDialog(nullptr, {AddResourceRequest::Kind::Facts, ""});
    });
}

void AddRules(HWND frame) {
    vs::VSSYSTEMS& s = Systems();
    if (!NeedSystem(frame, "Add Rules") || Refused(Edited::System)) return;
    // As with the header, a second rule file is turned down before any file is asked for.
    if (s.RuleState == 1) {
        Say(frame, "There is An Opened Rule File", "Add Rules");
        return;
    }
    std::string path;
    if (!AskOpen({{"VORN Rule Files (*.rul)", "*.rul"}, {" All Files (*.*)", "*.*"}},
                 "Open VORN Rules", ".rul", path))
        return;
    s.NameRule(path);
    EnableMenu(frame, kMenuSystemItems);
}

// Finds out what the selected index stands for by trying the kinds in turn, and removes the first
// that matches. Each state or count is tested before its Is function, so a kind the system lacks
// is never asked about.
void ResRemove(HWND frame) {
    vs::VSSYSTEMS& s = Systems();
    if (Refused(Edited::System)) return;
    int i = s.GetIndex();
    bool removed = true;
    if (s.RuleState == 1 && s.IsRule(i)) {
        s.DeleteRule();
    } else if (s.DatNum > 0 && s.IsKnw(i)) {
        // A result of 1 passes -1 instead of the index, any other match the index itself: for i =
        // 4, IsKnw(4) == 1 leads to DeleteKnw(-1), and 2 leads to DeleteKnw(4). Opposites below
        // follow the same rule.
        s.DeleteKnw(s.IsKnw(i) == 1 ? -1 : i);
    } else if (s.OppNum > 0 && s.IsOpp(i)) {
        s.DeleteOpp(s.IsOpp(i) == 1 ? -1 : i);
    } else if (s.HeadState == 1 && s.IsHead(i)) {
        s.DeleteHead();
    } else if (s.VarState == 1 && s.IsVar(i)) {
        s.DeleteVar();
    } else {
        removed = false;
    }
    // Engmod makes CloseEngine offer to save. An index that matched nothing leaves it untouched.
    if (removed) s.Engmod = 1;
    // Tested after the removal, so that taking out the last item grays the menu at once.
    if (!HoldsAnyItem(s)) GrayMenu(frame, kMenuSystemItems);
    if (!s.KnwBool()) GrayMenu(frame, kMenuInitFacts);
}

void KnowValue(HWND frame) {
    vs::VSSYSTEMS& s = Systems();
    if (!NeedSystem(frame, "Init Knowledge Base") || Refused(Edited::System)) return;
    if (!s.KnwBool()) {
        Say(frame, "There is not Facts", "Init Knowledge Base");
        return;
    }
    std::string dde;
    // OFN_CREATEPROMPT lets the user name a file that does not exist yet, after confirming it.
    if (!AskOpen({{" DDE Files (*.dde)", "*.dde"}, {"All Files (*.*)", "*.*"}}, "Open DDE File",
                 ".dde", dde, OFN_CREATEPROMPT))
        return;
    s.GetInitName(vs::Ws().WorkPath);
    InitFactsDialog(frame, {dde});
}

// Neither argument is used: EditItem returns the kind of the item and fills line, from which
// ResTab gets the path. Kinds other than 1, 4 and 5 do nothing.
void EditItem2(int, const std::string&) {
    vs::VSSYSTEMS& s = Systems();
    std::string line;
    int kind = s.EditItem(line);
    std::string path = vs::VSSYSTEMS::ResTab(line);
    switch (kind) {
        case 1:
            // One rule editor at a time: a second would take over its file,
            // so the open one is brought forward.
            if (vs::Ws().EditRule != 1) {
                OpenEdit(path.c_str());
                vs::Ws().Rules.RuleFile = path;
                vs::Ws().Rules.RuleSize = vs::Companion(path, ".siz");
            }
            RuleBoxDialog(GetFrame());
            break;
        case 4:
            OpenEdit(path.c_str());
            break;
        case 5:
            // This kind edits the open system through an owner-less dialog, hence the check here
            // and the Editing mark around the dialog. The return also comes before GetVarName, so
            // a refused command changes nothing.
            if (Refused(Edited::System)) return;
            s.GetVarName(vs::Ws().WorkPath);
            {
                Editing busy(Edited::System, "Var_Box");
                LocalVarsDialog(nullptr);
            }
            break;
    }
}
