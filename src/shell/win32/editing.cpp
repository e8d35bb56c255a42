#include "shell/win32/editing.h"

#include <cstring>

#include "shell/win32/dialogs.h"

namespace {

int busy[2] = {0, 0};
int addTypeReaders = 0;  // open dialogs that read AddType

bool ReadsAddType(const char* name) {
    return name && (std::strcmp(name, "Add_Box") == 0 || std::strcmp(name, "Result_Box") == 0);
}

}  // namespace

void ShowEditingDialog(Edited what, const char* name) {
    int shared = ReadsAddType(name) ? 1 : 0;
    ++busy[int(what)];
    addTypeReaders += shared;
    ShowDialog(name, nullptr);
    addTypeReaders -= shared;
    --busy[int(what)];
}

bool IsBusy(Edited what) {
    return busy[int(what)] > 0;
}

bool Refused(Edited what, const char* opening) {
    if (!IsBusy(what) && !(ReadsAddType(opening) && addTypeReaders > 0)) return false;
    MessageBeep(MB_OK);
    return true;
}
