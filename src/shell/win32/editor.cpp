// Editor windows: open, save, save as and close text files byte for byte.
#include "shell/win32/editor.h"

#include <windows.h>

#include <commdlg.h>

#include <set>

#include "core/fileio.h"
#include "shell/win32/app.h"
#include "shell/win32/findmarks.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/win32/richedit.h"
#include "shell/win32/settings.h"
#include "shell/workspace.h"

const FileFilters kCppFilters = {{"Files (*.cpp)", "*.cpp"}, {"All Files (*.*)", "*.*"}};

std::string WindowTitle(HWND w) {
    char t[256] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

static std::string ControlText(HWND edit);

int SaveEditText(HWND edit, const std::string& path) {
    std::string text = ControlText(edit);
    return vs::WriteWhole(path, vs::Bytes(text.begin(), text.end()));
}

bool IsEditor(HWND w) {
    char cls[16] = "";
    // A longer class name is cut to 15 characters, which still cannot equal "Main".
    return w && GetClassNameA(w, cls, sizeof cls) && std::string(cls) == "Main";
}

static int AskName(std::string& name) {
    return SaveDlg(kCppFilters, "Save File As ...", ".cpp", name, OFN_OVERWRITEPROMPT);
}

// Writes the editor's text under its title; clears the modified flag only
// when the file really holds the text.
static int WriteEditor(HWND w, const std::string& path) {
    HWND edit = GetWindow(w, GW_CHILD);
    int err = SaveEditText(edit, path);
    if (err == 0) SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
    return err;
}

static HWND CreatePlainText(HWND window, int id) {
    HWND edit = CreateWindowA("EDIT", nullptr,
                              WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE |
                                  ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                              0, 0, 0, 0, window, HMENU(INT_PTR(id)), hInst, nullptr);
    if (edit) ShowWindow(edit, SW_SHOW);
    return edit;
}

HWND CreateEditorText(HWND window, const char* name) {
    HWND edit = nullptr;
    if (!PlainEditor() && vs::ColouredFile(name ? name : ""))
        edit = CreateRulesEdit(window, EDC_ID);
    if (!edit) edit = CreatePlainText(window, EDC_ID);
    ++EDC_ID;
    return edit;
}

static std::string ControlText(HWND edit) {
    int n = GetWindowTextLengthA(edit);
    std::string text(size_t(n) + 1, '\0');
    n = GetWindowTextA(edit, text.data(), n + 1);
    text.resize(size_t(n < 0 ? 0 : n));
    return text;
}

// The coloured control keeps only CR LF line ends: a file with other line
// ends (or bytes its code page changes) is shown in the plain control, which
// gives back every byte.
static HWND LoadText(HWND w, HWND edit, const std::string& text) {
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);  // the largest the control holds
    SetWindowTextA(edit, text.c_str());
    if (!IsRulesEdit(edit) || ControlText(edit) == text.c_str()) return edit;
    int id = GetDlgCtrlID(edit);
    DestroyWindow(edit);
    edit = CreatePlainText(w, id);
    if (!edit) return nullptr;
    RECT r;
    GetClientRect(w, &r);
    MoveWindow(edit, 0, 0, r.right, r.bottom, TRUE);
    SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    SetWindowTextA(edit, text.c_str());
    return edit;
}

HWND OpenEdit(const char* name) {
    HWND w = CrearMdiCh("Main", name);
    if (!w) {
        VsMessageBox(nullptr, "Impossible crear finestra del editor", "vornstudio", MB_OK);
        return nullptr;
    }
    vs::Bytes b;
    if (vs::ReadWhole(name, b) == 0) {
        if (HWND edit = GetWindow(w, GW_CHILD)) LoadText(w, edit, std::string(b.begin(), b.end()));
        MarkEditorFindings(w);  // those of the latest check
    }
    vs::Ws().EditState = 1;
    return w;
}

void OpenFile(HWND) {
    std::string name;
    if (OpenDlg({{" Files (*.cpp)", "*.cpp"}}, "Open File", ".cpp", name, OFN_CREATEPROMPT) != 0)
        return;
    vs::Ws().EditState = 1;
    OpenEdit(name.c_str());
}

// The rule editor saves and closes its rules text itself, with its index.
void SaveFile(HWND w) {
    if (w == hRulesText || !IsEditor(w)) return;
    std::string title = WindowTitle(w);
    if (title == "untitled") {
        SaveFileAs(w);
        return;
    }
    if (int err = WriteEditor(w, title)) {
        VsMessageBox(nullptr, "No Va be", "", MB_OK);
        Boxes().GetErr(err);
    }
}

void SaveFileAs(HWND w) {
    if (w == hRulesText || !IsEditor(w)) return;
    std::string name;
    if (AskName(name) != 0) return;
    SetWindowTextA(w, name.c_str());
    if (int err = WriteEditor(w, name)) Boxes().GetErr(err);
}

int AskSaveEditor(HWND w) {
    HWND edit = GetWindow(w, GW_CHILD);
    if (!edit || !SendMessageA(edit, EM_GETMODIFY, 0, 0)) return IDNO;
    // The window asked about is the one in front, its name in the question.
    if (hMdiC) SendMessageA(hMdiC, WM_MDIACTIVATE, WPARAM(w), 0);
    std::string name = WindowTitle(w);
    std::string text = "File Has been change. Save before Closing?\n\n" + name;
    int answer = VsMessageBox(nullptr, text.c_str(), "Close notification", MB_YESNOCANCEL);
    if (answer != IDYES) return answer;
    // No name, no save: the text is kept, as at Cancel.
    if (name == "untitled" && AskName(name) != 0) return IDCANCEL;
    if (int err = WriteEditor(w, name)) {
        Boxes().GetErr(err);
        return IDCANCEL;  // the text could not be stored: keep the window
    }
    return IDYES;
}

int CloseFile(HWND w) {
    if (w == hRulesText) return 1;
    if (AskSaveEditor(w) == IDCANCEL) return 1;
    vs::Ws().EditState = 0;
    if (HWND edit = GetWindow(w, GW_CHILD)) DestroyWindow(edit);
    return 0;
}

int DestroyMdiE() {
    // Step past the project and system windows to the top-most editor.
    HWND top = GetMdi();
    // Remembers the windows already stepped past, so the walk ends when no editor exists. With
    // only a project window P and a system window S, the order P, S, P fails at the second P, and
    // top becomes null.
    std::set<HWND> seen;
    while (top && (Project().IsProWin(top) || top == HWND(Systems().GetHwnd()))) {
        if (!seen.insert(top).second) {
            top = nullptr;
            break;
        }
        NextMdi(top);
        top = GetMdi();
    }
    if (!top) {
        VsMessageBox(nullptr, "There is no File Open", "WARNING", MB_OK | MB_ICONSTOP);
        return 0;
    }
    // A cancelled question, or a failed save reported as IDCANCEL, keeps the window with its text.
    if (CloseFile(top) == 1) return 1;
    DestroyMdiCh(top);
    return 0;
}
