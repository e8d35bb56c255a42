/*
 * Runs a dialog by looking its name up in a table set beforehand; a hook, once set, takes the
 * request before the table is read. The table is held as a span, so the array behind it must
 * outlive the ShowDialog calls.
 */
#include "shell/win32/dialogs.h"

#include <cstring>

#include "shell/win32/app.h"
#include "shell/win32/msgbox.h"

namespace {

DialogHook& Hook() {
    static DialogHook hook;
    return hook;
}

std::span<const NamedDialog>& Table() {
    static std::span<const NamedDialog> table;
    return table;
}

}  // namespace

void SetDialogTable(std::span<const NamedDialog> table) {
    Table() = table;
}
void SetDialogHook(DialogHook hook) {
    Hook() = std::move(hook);
}

void ShowDialog(const char* name, HWND owner) {
    if (Hook()) {
        Hook()(name, owner);
        return;
    }
    for (const auto& d : Table()) {
        if (std::strcmp(d.name, name) != 0) continue;
        if (d.run)
            d.run(owner);
        else
            NotAvailable(owner, d.title);
        return;
    }
    // No row means no title either, so the name itself is shown.
    NotAvailable(owner, name);
}

void NotAvailable(HWND owner, const char* what) {
    std::string text = std::string(what) + " is not available yet in this version of VornStudio.";
    VsMessageBox(owner, text.c_str(), kAppTitle, MB_OK | MB_ICONINFORMATION);
}
