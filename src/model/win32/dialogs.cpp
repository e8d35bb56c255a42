/*
 * Runs a dialog found by name in a table, or through a hook when one is set, and counts the
 * owner-less ones while they run so that commands can be refused meanwhile.
 */
#include "model/win32/dialogs.h"

#include <cstring>

namespace {

DialogHook& Hook() {
    static DialogHook hook;
    return hook;
}

// Indexed by Edited. Counts, not flags, so that with two dialogs on one object it stays busy until
// both have ended.
int busy[2] = {0, 0};
int addTypeReaders = 0;  // open dialogs that read AddType

bool ReadsAddType(const char* name) {
    return name && (std::strcmp(name, "Add_Box") == 0 || std::strcmp(name, "Result_Box") == 0);
}

struct Entry {
    const char* name;
    void (*run)(HWND);
};

const Entry kEntries[] = {
    {"Add_Box", RunAddBox},   {"Result_Box", RunResultBox}, {"Var_Box", RunVarBox},
    {"Init_Box", RunInitBox}, {"Dde_Box", RunDdeBox},       {"Rule_Box", RunRuleBox},
};

}  // namespace

void SetDialogHook(DialogHook hook) {
    Hook() = std::move(hook);
}

void ShowDialog(const char* name, HWND owner) {
    if (Hook()) {
        Hook()(name, owner);
        return;
    }
    // A name that is not in the table runs nothing and gives no message.
    for (const auto& e : kEntries)
        if (std::strcmp(e.name, name) == 0) e.run(owner);
}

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
