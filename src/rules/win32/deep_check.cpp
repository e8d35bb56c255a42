// "Deep Check": the deep checks of the open project, listed in a message
// window of the "Debug Errors" kind, whose double click opens the rules at a
// finding's line.
#include <string>
#include <vector>

#include "build/deepproject.h"
#include "model/projectdoc.h"
#include "rules/win32/commands.h"
#include "shell/win32/app.h"
#include "shell/win32/findingrows.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"

void DeepCheckVORN(HWND frame) {
    if (Project().VORNState != 1) {
        VsMessageBox(frame, "There is not Opened VORN System", "Deep Check", MB_OK);
        return;
    }
    vs::DeepProject pro;
    if (!vs::ReadDeepProject(vs::FilesOf(Project()), pro)) {
        VsMessageBox(frame, "Open System Error", "Deep Check", MB_OK);
        return;
    }
    const std::vector<vs::ListRow> lines = vs::ListRowsOf(pro, vs::DeepCheck(pro));
    // Each check lists its lines in a fresh window.
    if (hDeep && IsWindow(hDeep)) {
        if (HWND list = GetWindow(hDeep, GW_CHILD)) DestroyWindow(list);
        DestroyMdiCh(hDeep);
    }
    hDeep = CrearMdiCh("Message", "Deep Check");
    HWND list = hDeep ? GetWindow(hDeep, GW_CHILD) : nullptr;
    if (!list) return;
    FindingRows* rows = RowsOf(hDeep);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (const vs::ListRow& line : lines) {
        LRESULT row = SendMessageA(list, LB_INSERTSTRING, WPARAM(-1), LPARAM(line.text.c_str()));
        if (row >= 0 && rows) rows->Add(line.place);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}
