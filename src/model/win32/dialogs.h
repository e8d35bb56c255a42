// The dialogs that the project and system commands open, and the guard that
// keeps an object open while an owner-less dialog is editing it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

// Entry points, one per dialog template; each shows its dialog modally with
// that owner (null: no owner, the frame stays usable) and returns when it
// has ended.
void RunAddBox(HWND owner);     // "Add_Box"
void RunResultBox(HWND owner);  // "Result_Box"
void RunVarBox(HWND owner);     // "Var_Box"
void RunInitBox(HWND owner);    // "Init_Box"
void RunDdeBox(HWND owner);     // "Dde_Box"
void RunRuleBox(HWND owner);    // "Rule_Box"

// Runs the dialog of that template name through its entry point, or through
// the hook when one is set (tests).
void ShowDialog(const char* name, HWND owner);
using DialogHook = std::function<void(const std::string& name, HWND owner)>;
void SetDialogHook(DialogHook hook);

// An owner-less dialog leaves the frame usable, so any command may arrive
// while it runs. While one edits the project or the system, the commands that
// would change, save or close that object are refused (with a beep) instead
// of pulling the object from under the dialog.
enum class Edited { Project, System };
// Runs an owner-less dialog that edits the object, marking it busy meanwhile.
void ShowEditingDialog(Edited what, const char* name);
bool IsBusy(Edited what);
// True (after a beep) when the object is busy, or when the dialog about to be
// opened shares its hand-over values with one that is open ("Add_Box" and
// "Result_Box" both read AddType), whichever object that one edits.
bool Refused(Edited what, const char* opening = nullptr);
