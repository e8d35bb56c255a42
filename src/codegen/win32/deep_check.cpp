// "Deep Check": the deep checks of the open project, listed in a message
// window of the "Debug Errors" kind, whose double click opens the rules at a
// finding's line.
#include <string>
#include <vector>

#include "codegen/deepproject.h"
#include "model/projectdoc.h"
#include "codegen/win32/build_commands.h"
#include "shell/win32/app.h"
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
    // Each check lists its lines in a fresh window.
    ShowListWindow(hDeep, "Deep Check", vs::ListRowsOf(pro, vs::DeepCheck(pro)));
}
