// The "VORN &Project" commands and the project window's double click.
#include "knowledge/win32/knowledge_dialogs.h"
#include "shell/win32/commands.h"
#include "shell/win32/editing.h"
#include "shell/win32/app.h"
#include "shell/win32/editor.h"
#include "shell/win32/filedlg.h"
#include "shell/win32/menu.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"

namespace {

const char kNoProject[] = "There is not Opened VORN Project";
const char kOpened[] = "There is Opened VORN Project";
const FileFilters kVrnFilters = {{"VORN Project Files (*.vrn)", "*.vrn"},
                                 {" All Files (*.*)", "*.*"}};

bool HoldsAnyItem(const vs::VSPROJECT& p) {
    return p.MainState == 1 || p.ResNum > 0 || p.ExtNum > 0 || p.EngNum > 0 || p.DDEState == 1;
}

// Saves under a name asked for; 0 saved, 1 no name given, -1 the save failed
// (and said why).
int SaveProjectAs(HWND frame) {
    vs::VSPROJECT& p = Project();
    std::string path;
    if (SaveDlg(kVrnFilters, "Save VORN Project As...", ".vrn", path, OFN_OVERWRITEPROMPT) != 0)
        return 1;
    p.ChName(path);
    if (p.SavePro() != 0) return -1;
    p.VORNmod = 0;
    return 0;
}

// True when the project is open; otherwise says so under that caption.
bool NeedProject(HWND frame, const char* caption) {
    if (Project().VORNState == 1) return true;
    Say(frame, kNoProject, caption);
    return false;
}

// The same project is still open once an owner-less dialog has ended.
bool StillOpen(vs::WindowRef window) {
    return Project().VORNState == 1 && Project().GetHwnd() == window;
}

// Add Resource, owner-less, on the results of that file.
void EditResults(HWND frame, const std::string& resultsFile) {
    vs::VSPROJECT& p = Project();
    vs::WindowRef window = p.GetHwnd();
    p.GetResName(vs::Ws().WorkPath);
    {
        Editing busy(Edited::Project, "Add_Box");
        AddResourceDialog(nullptr, {AddResourceRequest::Kind::Results, resultsFile});
    }
    if (StillOpen(window)) EnableMenu(frame, kMenuProjectItems);
}

}  // namespace

int SaveProject(HWND frame) {
    vs::VSPROJECT& p = Project();
    if (p.IsUntitled()) return SaveProjectAs(frame);
    if (p.SavePro() != 0) return -1;
    p.VORNmod = 0;
    return 0;
}

void NewVORN(HWND frame) {
    vs::VSPROJECT& p = Project();
    if (p.VORNState == 1) {
        Say(frame, kOpened, "New VORN Project");
        return;
    }
    p.Init();
    p.NamePro("untitled.vrn");
    p.CreatePro();
    p.VORNState = 1;
    for (int g : {kMenuAddProjectItem, kMenuProjectFile, kMenuCheckAndCompile})
        EnableMenu(frame, g);
}

void OpenVORN(HWND frame) {
    vs::VSPROJECT& p = Project();
    if (p.VORNState == 1) {
        Say(frame, kOpened, "Open VORN Project");
        return;
    }
    std::string path;
    if (!AskOpen(kVrnFilters, "Open VORN Project", ".vrn", path)) return;
    p.OpenPro(path);
    if (HoldsAnyItem(p)) EnableMenu(frame, kMenuProjectItems);
    for (int g : {kMenuAddProjectItem, kMenuProjectFile, kMenuCheckAndCompile})
        EnableMenu(frame, g);
}

void SaveVORN(HWND frame) {
    if (!NeedProject(frame, "Save VORN Project") || Refused(Edited::Project)) return;
    SaveProject(frame);
}

void SaveAsVORN(HWND frame) {
    if (!NeedProject(frame, "Save VORN Project As...") || Refused(Edited::Project)) return;
    SaveProjectAs(frame);
}

int CloseVORN(HWND frame) {
    vs::VSPROJECT& p = Project();
    if (p.VORNState != 1) return 0;
    // The dialog editing the project would write through a closed object.
    if (Refused(Edited::Project)) return 1;
    if (p.VORNmod == 1) {
        int a =
            Ask(frame, "VORN Project has been changed. Save before Close?", "Close VORN Project");
        if (a == IDCANCEL) return 1;
        // A failed save keeps the project: closing would lose the changes.
        if (a == IDYES && SaveProject(frame) == -1) return 1;
    }
    p.DestroyPro();
    for (int g : {kMenuProjectItems, kMenuAddProjectItem, kMenuProjectFile, kMenuCheckAndCompile})
        GrayMenu(frame, g);
    return 0;
}

void AddMain(HWND frame) {
    vs::VSPROJECT& p = Project();
    if (!NeedProject(frame, "Add VORN Main") || Refused(Edited::Project)) return;
    if (p.MainState == 1) {
        Say(frame, "There is Opened VORN Main", "Add VORN Main");
        return;
    }
    std::string path;
    if (!AskOpen({{"VORN Main Files (*.cpp)", "*.cpp"}}, "Add VORN Main", ".cpp", path)) return;
    p.NameMain(path);
    EnableMenu(frame, kMenuProjectItems);
}

void AddEngine(HWND frame) {
    vs::VSPROJECT& p = Project();
    if (!NeedProject(frame, "Add VORN Main") || Refused(Edited::Project)) return;
    if (p.EngNum >= 8) {
        Say(frame, "There is too much Systems", "Add VORN System");
        return;
    }
    std::string path;
    if (!AskOpen({{"VORN System Files (*.lse)", "*.lse"}}, "Add VORN System", ".lse", path)) return;
    if (p.IsDup(path) != -1) return;  // already listed: nothing to add
    p.NameSys(path);
    EnableMenu(frame, kMenuProjectItems);
}

void AddExtern(HWND frame) {
    vs::VSPROJECT& p = Project();
    if (!NeedProject(frame, "Add VORN Main") || Refused(Edited::Project)) return;
    if (p.ExtNum >= 3) {
        Say(frame, "There is too much Extern Files", "Add VORN Externs");
        return;
    }
    std::string path;
    if (!AskOpen({{"VORN Extern Files (*.cpp)", "*.cpp"}}, "Add VORN Extern", ".cpp", path)) return;
    if (p.IsDup(path) != -1) {
        Say(frame, "Duplicate Extern", "Add Externs");
        return;
    }
    p.NameExt(path);
    EnableMenu(frame, kMenuProjectItems);
}

void AddDDE(HWND frame) {
    vs::VSPROJECT& p = Project();
    if (!NeedProject(frame, "Add VORN Main") || Refused(Edited::Project)) return;
    if (p.DDEState == 1) {
        Say(frame, "There is Opened DDE", "Add VORN Main");
        return;
    }
    std::string path;
    if (!AskOpen({{"VORN DDE Files (*.dde)", "*.dde"}}, "Add VORN DDE", ".dde", path)) return;
    p.NameDde(path);
    EnableMenu(frame, kMenuProjectItems);
}

void AddResult(HWND frame) {
    if (Refused(Edited::Project, "Add_Box")) return;
    if (!NeedProject(frame, "Add Result")) return;
    vs::WindowRef window = Project().GetHwnd();
    std::string path;
    if (AskOpen({{"VORN Result Files (*.rst)", "*.rst"}, {" All Files (*.*)", "*.*"}},
                "Open VORN Result", ".rst", path))
        EditResults(frame, path);
    if (StillOpen(window)) Project().VORNmod = 1;
}

void Remove(HWND frame) {
    vs::VSPROJECT& p = Project();
    if (!NeedProject(frame, "Remove VORN Item") || Refused(Edited::Project)) return;
    p.VORNmod = 1;
    int i = p.GetIndex();
    if (p.MainState == 1 && p.IsMain(i)) {
        p.DeleteMain();
    } else if (p.EngNum > 0 && p.IsSys(i)) {
        p.DeleteSys(p.IsSys(i) == 1 ? -1 : i);
    } else if (p.ExtNum > 0 && p.IsExt(i)) {
        p.DeleteExt(p.IsExt(i) == 1 ? -1 : i);
    } else if (p.DDEState == 1 && p.IsDde(i)) {
        p.DeleteDde();
    } else if (p.IsRes(i)) {
        p.DeleteRes(p.IsRes(i) == 1 ? -1 : i, vs::Ws().WorkPath);
    } else if (!HoldsAnyItem(p)) {
        GrayMenu(frame, kMenuProjectItems);
    }
}

void EditItem(int, const std::string&) {
    vs::VSPROJECT& p = Project();
    std::string line;
    int kind = p.EditItem(line);
    std::string path = vs::VSPROJECT::ResTab(line);
    switch (kind) {
        case 1:
        case 3:
            OpenEdit(path.c_str());
            break;
        case 2:
            if (Systems().EngineState != 1) OpenSystemFile(hFrame, path);
            break;
        case 4:
            DdeDialog(nullptr, {path, true});
            break;
        case 5:
            if (Refused(Edited::Project, "Add_Box")) return;
            EditResults(hFrame, path);
            break;
    }
}
