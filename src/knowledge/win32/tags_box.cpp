// The Tags dialog: tag words in a sorted list; the file is written in the
// list's order.
#include "knowledge/win32/knowledge_dialogs.h"
#include "knowledge/win32/name_list.h"

namespace {

const NameListKind& Tags() {
    static const NameListKind kind{
        "New Tag",
        false,
        true,
        "untitled.tag",
        {{"VORN Tag Resource (*.tag)", "*.tag"}, {" All Files (*.*)", "*.*"}},
        "Save Tags As...",
        ".tag",
        false,
    };
    return kind;
}

}  // namespace

void TagsDialog(HWND owner, const ResourceOpen& open) {
    NameList list{Tags(), open};
    RunNameList(owner, "TAGS_BOX", list);
}
