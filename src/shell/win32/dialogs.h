// Dialogs by template name: a command opens another subsystem's dialog
// through this table, and tests answer it through the hook.
#pragma once
#include <windows.h>

#include <functional>
#include <span>
#include <string>

struct NamedDialog {
    const char* name;         // template name, as "Add_Box"
    const char* title;        // what the user knows it as
    void (*run)(HWND owner);  // shows it modally; null: not in this version yet
};
// The frame sets the table once, before any command runs.
void SetDialogTable(std::span<const NamedDialog> table);

// Runs the dialog of that name with that owner (null: no owner, the frame
// stays usable) and returns when it has ended; or the hook, when one is set.
void ShowDialog(const char* name, HWND owner);
using DialogHook = std::function<void(const std::string& name, HWND owner)>;
void SetDialogHook(DialogHook hook);

// What a command or dialog that is not in this version yet shows instead of
// doing nothing.
void NotAvailable(HWND owner, const char* what);
