// The Compile Tools dialog: the four tool settings and the list of known
// compiler utilities, which lives only in "toolfile.tol" and this dialog.
#include <optional>
#include <string>
#include <vector>

#include "codegen/toolfile.h"
#include "codegen/win32/build_commands.h"
#include "codegen/win32/build_ids.h"
#include "core/fileio.h"
#include "core/fixed.h"
#include "shell/help.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/filedlg.h"
#include "shell/win32/help.h"
#include "shell/win32/msgbox.h"
#include "shell/workspace.h"

namespace {

const char kCaption[] = "Compile Tools";

struct ToolBox {
    ToolsRequest request;
    std::optional<vs::ToolSettings> result;
};

// At most 254 characters, as the file's fields hold.
std::string Field(HWND dlg, int id) {
    char buf[vs::kPathField] = {};
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

HWND Utilities(HWND dlg) {
    return GetDlgItem(dlg, IDC_TB_UTILITY);
}

std::vector<std::string> ListedUtilities(HWND dlg) {
    std::vector<std::string> rows;
    HWND combo = Utilities(dlg);
    LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        std::vector<char> buf(static_cast<size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, i, 0)) + 1);
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf.data()));
        rows.emplace_back(buf.data());
    }
    return rows;
}

void AddUtility(HWND dlg, const std::string& path) {
    SendMessageA(Utilities(dlg), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

// The file's four texts replace the settings, however the dialog ends. A
// file that does not open leaves the utility field and list empty.
void OnInit(HWND dlg, ToolBox& box) {
    vs::ToolSettings t = box.request.settings;
    vs::Bytes b;
    if (vs::ReadWhole(box.request.toolFile, b) == 0) {
        vs::ToolSettings read = t;
        vs::DecodeToolFile(b, read);
        t.Path = read.Path;
        t.Com = read.Com;
        t.P_Com = read.P_Com;
        t.Tool_P = read.Tool_P;
        box.result = t;
        SetDlgItemTextA(dlg, IDC_TB_UTILITY, t.Com.c_str());
        for (const auto& u : read.Utilities) AddUtility(dlg, u);
    }
    SetDlgItemTextA(dlg, IDC_TB_PATH, t.Path.c_str());
    SetDlgItemTextA(dlg, IDC_TB_INCLUDE, t.P_Com.c_str());
    SetDlgItemTextA(dlg, IDC_TB_TOOLPATH, t.Tool_P.c_str());
}

// Appends to the list; the field keeps its text.
void OnAdd(HWND dlg) {
    std::string path;
    if (AskOpen({{" Compilers Files (*.exe)", "*.exe"}, {"All Files (*.*)", "*.*"}},
                "Add Compiler File", ".exe", path, OFN_CREATEPROMPT))
        AddUtility(dlg, path);
}

// The first entry that begins with the field's text, case ignored, as the
// combo box itself searches.
void OnRemove(HWND dlg) {
    std::string text = Field(dlg, IDC_TB_UTILITY);
    LRESULT row = SendMessageA(Utilities(dlg), CB_FINDSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(text.c_str()));
    if (row == CB_ERR) return;
    SendMessageA(Utilities(dlg), CB_DELETESTRING, static_cast<WPARAM>(row), 0);
    SetDlgItemTextA(dlg, IDC_TB_UTILITY, "");
}

// The settings change even when the file cannot be written; the file then
// keeps what it held. A utility that does not exist is warned about and
// kept (it may lie on a drive not there yet).
void OnOk(HWND dlg, ToolBox& box) {
    vs::ToolSettings t;
    t.Path = Field(dlg, IDC_TB_PATH);
    t.Com = Field(dlg, IDC_TB_UTILITY);
    t.P_Com = Field(dlg, IDC_TB_INCLUDE);
    t.Tool_P = Field(dlg, IDC_TB_TOOLPATH);
    t.Utilities = ListedUtilities(dlg);
    if (vs::WriteWhole(box.request.toolFile, vs::EncodeToolFile(t)) != 0)
        Say(dlg, "Creation Tool file error", kCaption);
    if (UtilityMissing(t.Com))
        VsMessageBox(dlg,
                     ("The compiler utility " + t.Com +
                      " does not exist: Compile will not be able to start it.")
                         .c_str(),
                     kCaption, MB_OK | MB_ICONWARNING);
    t.Utilities.clear();
    box.result = t;
    EndDialog(dlg, IDOK);
}

void OnHelp(HWND dlg) {
    OpenHelp(dlg, vs::kHelpToolsBox);
}

INT_PTR OnCommand(HWND dlg, ToolBox& box, int id, int) {
    switch (id) {
        case IDC_TB_ADD:
            OnAdd(dlg);
            return TRUE;
        case IDC_TB_REMOVE:
            OnRemove(dlg);
            return TRUE;
        case IDOK:
            OnOk(dlg, box);
            return TRUE;
        case IDCANCEL:  // also the close box
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case IDC_TB_HELP:
            OnHelp(dlg);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

std::optional<vs::ToolSettings> ToolsDialog(HWND owner, const ToolsRequest& rq) {
    ToolBox box{rq, std::nullopt};
    return RunDialog("Tool_Box", owner, DialogProc<ToolBox, OnInit, OnCommand>, box);
}

void CompileTools(HWND frame) {
    if (auto t = ToolsDialog(frame, {vs::ToolFilePath(vs::Ws()), vs::Ws().Tools}))
        vs::Ws().Tools = *t;
}
