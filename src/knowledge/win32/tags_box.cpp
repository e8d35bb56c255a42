// The Tags dialog: tag words in a sorted list; the file is written in the
// list's order.
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/name_list.h"
#include "shell/win32/app.h"

namespace {

std::string TagsFileName;  // Save As on "Close" may rename it
int TagType = 0;           // 0 new, 1 open
int Tagmod = 0;

const NameListKind& Tags() {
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
        false,
    };
    return kind;
}

INT_PTR CALLBACK TagNew(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    return NameListProc(Tags(), dlg, msg, wp);
}

}  // namespace

void TagsDialog(HWND owner, const std::string& file, int type) {
    TagsFileName = file;
    TagType = type;
    DialogBoxA(hInst, "TAGS_BOX", owner, TagNew);
}
