// The Results dialog: result names in the order they were added, which is
// the order of the file.
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/name_list.h"

namespace {

const NameListKind& Results() {
    static const NameListKind kind{
        "New Result",
        true,
        false,
        "untitled.rst",
        {{"VORN Result Resource (*.rst)", "*.rst"}, {" All Files (*.*)", "*.*"}},
        "Save Resource As...",
        ".rst",
        true,
    };
    return kind;
}

}  // namespace

void ResultsDialog(HWND owner, const ResourceOpen& open) {
    NameList list{Results(), open};
    RunNameList(owner, "RES_BOX", list);
}
