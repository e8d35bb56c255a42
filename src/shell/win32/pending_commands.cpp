// Commands whose windows and dialogs are not in the workbench yet: the menu
// routes them here, and they do nothing until they land.
#include "model/win32/dialogs.h"
#include "shell/win32/commands.h"

void DataLength(HWND) {}
void NewDDE(HWND) {}
void LoadDDE(HWND) {}

void Rules(HWND) {}
void CompileTools(HWND) {}
int CompileVORN(HWND) { return 0; }
void ExecVORN(HWND) {}

// Dialogs the project and system commands open; each returns at once.
void RunVarBox(HWND) {}
void RunInitBox(HWND) {}
void RunDdeBox(HWND) {}
void RunRuleBox(HWND) {}
