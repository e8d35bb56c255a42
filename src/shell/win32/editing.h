// The owner-less dialogs that edit the project or the system. Such a dialog
// leaves the frame usable, so any command may arrive while it runs; while one
// edits an object, the commands that would change, save or close that object
// are refused (with a beep) instead of pulling the object from under it.
#pragma once
#include <windows.h>

enum class Edited { Project, System };
// Runs the owner-less dialog of that name on the object, marking it busy
// meanwhile.
void ShowEditingDialog(Edited what, const char* name);
bool IsBusy(Edited what);
// True (after a beep) when the object is busy, or when the dialog about to be
// opened shares its hand-over values with one that is open ("Add_Box" and
// "Result_Box" both read AddType), whichever object that one edits.
bool Refused(Edited what, const char* opening = nullptr);
