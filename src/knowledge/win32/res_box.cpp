// The Results dialog: result names in the order they were added, which is
// the order of the file.
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/name_list.h"
#include "model/win32/handover.h"
#include "shell/win32/app.h"

static const NameListKind& Results() {
    static const NameListKind kind{
        "New Result",
        true,
        false,
        "untitled.rst",
        {{"VORN Result Resource (*.rst)", "*.rst"}, {" All Files (*.*)", "*.*"}},
        "Save Resource As...",
        ".rst",
        ResultFileName,
        ResType,
        Resultmod,
    };
    return kind;
}

INT_PTR CALLBACK ResultNew(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    return NameListProc(Results(), dlg, msg, wp);
}

INT_PTR ResultsDialog(HWND owner) {
    DialogBoxA(hInst, "RES_BOX", owner, ResultNew);
    return 0;
}
