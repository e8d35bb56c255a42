// The owner-less dialogs that edit the project or the system. Such a dialog
// leaves the frame usable, so any command may arrive while it runs; while one
// edits an object, the commands that would change, save or close that object
// are refused (with a beep) instead of pulling the object from under it.
#pragma once
#include <windows.h>

enum class Edited { Project, System };
// Marks the object busy while it lives: the owner-less dialog of that
// template name is editing it.
class Editing {
  public:
    Editing(Edited what, const char* dialog);
    ~Editing();
    Editing(const Editing&) = delete;
    Editing& operator=(const Editing&) = delete;

  private:
    Edited what_;
    int shared_;
};
bool IsBusy(Edited what);
// True (after a beep) when the object is busy, or when the dialog about to be
// opened is one of the resource lists ("Add_Box" and "Result_Box", one of
// them open at a time), whichever object the open one edits.
bool Refused(Edited what, const char* opening = nullptr);
