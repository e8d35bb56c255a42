// The Results dialog: result names in the order they were added, which is
// the order of the file.
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/name_list.h"
#include "shell/win32/app.h"
#include "shell/workspace.h"

namespace {

int ResType = 0;  // 0 new, 1 open
int Resultmod = 0;

const NameListKind& Results() {
    static const NameListKind kind{
        "New Result",
        true,
        false,
        "untitled.rst",
        {{"VORN Result Resource (*.rst)", "*.rst"}, {" All Files (*.*)", "*.*"}},
        "Save Resource As...",
        ".rst",
        vs::Ws().Hand.ResultFileName,
        ResType,
        Resultmod,
        true,
    };
    return kind;
}

INT_PTR CALLBACK ResultNew(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    return NameListProc(Results(), dlg, msg, wp);
}

}  // namespace

void ResultsDialog(HWND owner, int type) {
    ResType = type;
    DialogBoxA(hInst, "RES_BOX", owner, ResultNew);
}
