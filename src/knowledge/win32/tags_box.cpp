// The Tags dialog: tag words in a sorted list; the file is written in the
// list's order.
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/name_list.h"
#include "shell/win32/app.h"

static const NameListKind& Tags() {
    static const NameListKind kind{
        "New Tag",
        false,
        true,
        "untitled.tag",
        {{"VORN Tag Resource (*.tag)", "*.tag"}, {" All Files (*.*)", "*.*"}},
        "Save Tags As...",
        ".tag",
        TagsFileName,
        TagType,
        Tagmod,
    };
    return kind;
}

INT_PTR CALLBACK TagNew(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    return NameListProc(Tags(), dlg, msg, wp);
}

INT_PTR TagsDialog(HWND owner) {
    DialogBoxA(hInst, "TAGS_BOX", owner, TagNew);
    return 0;
}
