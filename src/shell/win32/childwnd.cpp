#include "shell/win32/childwnd.h"

#include <richedit.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/win32/commands.h"
#include "shell/win32/app.h"
#include "shell/win32/controls.h"
#include "shell/win32/editor.h"
#include "shell/win32/findingrows.h"
#include "shell/win32/frame.h"
#include "shell/win32/mdi.h"
#include "shell/win32/menu.h"
#include "shell/win32/objects.h"
#include "shell/workspace.h"

namespace {

void EmptyPaint(HWND w) {
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
}

// List windows sit in a band near the bottom of the screen.
void PlaceListWindow(HWND w, bool toTop) {
    RECT s;
    GetWindowRect(GetDesktopWindow(), &s);
    SetWindowPos(w, HWND_TOP, s.left, s.bottom - 230, s.right - s.left, 156,
                 toTop ? 0 : SWP_NOZORDER);
}

HWND CreateList(HWND parent) {
    HWND list =
        CreateWindowA("LISTBOX", nullptr,
                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT |
                          LBS_HASSTRINGS | LBS_USETABSTOPS | LBS_NOTIFY,
                      0, 0, 0, 0, parent, HMENU(0), hInst, nullptr);
    if (list) ShowWindow(list, SW_SHOW);
    return list;
}

void FillClient(HWND w) {
    HWND c = GetWindow(w, GW_CHILD);
    RECT r;
    GetClientRect(w, &r);
    if (c) MoveWindow(c, 0, 0, r.right, r.bottom, TRUE);
}

void DestroyFirstChild(HWND w) {
    if (HWND c = GetWindow(w, GW_CHILD)) DestroyWindow(c);
}

// Runs a double click on the selected line through the window's handler.
void DoubleClick(HWND list, void (*edit)(int, const std::string&)) {
    LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    edit(int(sel), ListRow(list, int(sel)));
}

// The editor window already holding that file, or null.
HWND EditorOf(const std::string& path) {
    for (HWND w = GetWindow(hMdiC, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsEditor(w) && lstrcmpiA(WindowTitle(w).c_str(), path.c_str()) == 0) return w;
    return nullptr;
}

// A double click on a rule's finding in "Debug Errors" shows the rules file
// with the caret on the finding's line, as editors do with compiler
// messages; the other lines do nothing. The place is the one the line was
// listed with.
void ShowFinding(HWND list) {
    LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
    const FindingRows* rows = RowsOf(GetParent(list));
    const std::optional<vs::FindingPlace> found =
        sel >= 0 && rows ? rows->At(size_t(sel)) : std::nullopt;
    if (!found) return;
    const vs::FindingPlace& place = *found;
    HWND editor = EditorOf(place.rulesFile);
    if (editor) {
        SendMessageA(hMdiC, WM_MDIACTIVATE, WPARAM(editor), 0);
        if (IsIconic(editor)) SendMessageA(hMdiC, WM_MDIRESTORE, WPARAM(editor), 0);
    } else if (!(editor = OpenEdit(place.rulesFile.c_str()))) {
        return;
    }
    HWND edit = GetWindow(editor, GW_CHILD);
    if (!edit) return;
    LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    LRESULT at = place.line < lines ? SendMessageA(edit, EM_LINEINDEX, WPARAM(place.line), 0)
                                    : GetWindowTextLengthA(edit);  // past the end: the end
    if (at < 0) at = GetWindowTextLengthA(edit);
    SendMessageA(edit, EM_SETSEL, WPARAM(at), LPARAM(at));
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    SetFocus(edit);
    UpdateStatusLine();
}

// Groups switched when a list window gains or loses activation.
void SwitchGroups(HWND self, LPARAM activated, const std::vector<int>& groups) {
    if (nt) return;  // on NT activation leaves the menus alone
    for (int g : groups) {
        if (HWND(activated) == self)
            EnableMenu(hFrame, g);
        else
            GrayMenu(hFrame, g);
    }
}

}  // namespace

LRESULT CALLBACK EditorWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE: {
            EnableMenu(hFrame, kMenuTextFile);
            CreateEditorText(w, reinterpret_cast<CREATESTRUCTA*>(lp)->lpszName);
            break;
        }
        case WM_SETFOCUS:
            if (HWND c = GetWindow(w, GW_CHILD)) SetFocus(c);
            break;
        case WM_SIZE:
            FillClient(w);
            break;
        case WM_SYSCOMMAND:
            if ((wp & 0xFFF0) == SC_CLOSE) {
                if (CloseFile(w) == 1) return 0;
            }
            break;
        case WM_MDIACTIVATE:
            SwitchGroups(w, lp, {kMenuTextFile});
            if (HWND(lp) == w) UpdateStatusLine();
            break;
        case WM_NOTIFY:
            if (reinterpret_cast<NMHDR*>(lp)->code == EN_SELCHANGE) UpdateStatusLine();
            break;
        case WM_DESTROY:
            DestroyFirstChild(w);  // its marks go with it
            UpdateStatusLine();
            break;
        case WM_PAINT:
            EmptyPaint(w);
            return 0;
    }
    return DefMDIChildProcA(w, msg, wp, lp);
}

namespace {

// How the three list windows (project, system, messages) differ.
struct ListWindow {
    bool toTop;                                    // brought to the top when created
    bool focusToList;                              // passes the focus to its list
    void (*doubleClick)(int, const std::string&);  // the selected line; null: none
    void (*listDoubleClick)(HWND list);            // or the list itself
    bool (*close)(HWND w);                         // false keeps the window
    std::vector<int> groups;                       // switched by activation
};

LRESULT ListWindowProc(const ListWindow& k, HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            PlaceListWindow(w, k.toTop);
            CreateList(w);
            return 0;
        case WM_SIZE:
            FillClient(w);
            break;
        case WM_SETFOCUS:
            if (!k.focusToList) break;
            if (HWND c = GetWindow(w, GW_CHILD)) SetFocus(c);
            return 0;
        case WM_COMMAND:
            if (!k.doubleClick && !k.listDoubleClick) break;
            if (HIWORD(wp) == LBN_DBLCLK) {
                if (k.doubleClick) DoubleClick(HWND(lp), k.doubleClick);
                if (k.listDoubleClick) k.listDoubleClick(HWND(lp));
            }
            return 0;
        case WM_SYSCOMMAND:
            if ((wp & 0xFFF0) == SC_CLOSE && !k.close(w)) return 0;
            break;
        case WM_MDIACTIVATE:
            SwitchGroups(w, lp, k.groups);
            break;
        case WM_DESTROY:
            DestroyFirstChild(w);
            break;
        case WM_PAINT:
            EmptyPaint(w);
            return 0;
    }
    return DefMDIChildProcA(w, msg, wp, lp);
}

bool CloseProject(HWND) {
    if (CloseVORN(hFrame) == 1) return false;
    Project().Init();
    return true;
}

bool CloseSystem(HWND) {
    if (CloseEngine(hFrame) == 1) return false;
    Systems().Init();
    return true;
}

bool CloseMessages(HWND w) {
    DestroyFirstChild(w);
    // The next check makes a new window.
    if (w == hMessage) hMessage = nullptr;
    if (w == hDeep) hDeep = nullptr;
    if (w == hTests) hTests = nullptr;
    return true;
}

const ListWindow kProject{
    false,        true,
    EditItem,     nullptr,
    CloseProject, {kMenuProjectItems, kMenuAddProjectItem, kMenuProjectFile, kMenuCheckAndCompile}};
const ListWindow kSystem{true,    false,       EditItem2,
                         nullptr, CloseSystem, {kMenuSystemFile, kMenuSystemItems}};
const ListWindow kMessages{true, false, nullptr, ShowFinding, CloseMessages, {}};

}  // namespace

LRESULT CALLBACK ProjectWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    return ListWindowProc(kProject, w, msg, wp, lp);
}

LRESULT CALLBACK SystemWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    return ListWindowProc(kSystem, w, msg, wp, lp);
}

LRESULT CALLBACK MessagesWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CREATE) AttachFindingRows(w);
    if (msg == WM_NCDESTROY) DetachFindingRows(w);
    return ListWindowProc(kMessages, w, msg, wp, lp);
}
