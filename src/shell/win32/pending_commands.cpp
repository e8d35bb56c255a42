// Commands whose windows and dialogs are not in the workbench yet: the menu
// routes them here, and they do nothing until they land.
#include "shell/win32/commands.h"

void NewVORN(HWND) {}
void OpenVORN(HWND) {}
void SaveVORN(HWND) {}
void SaveAsVORN(HWND) {}
int CloseVORN(HWND) { return 0; }
void AddMain(HWND) {}
void AddEngine(HWND) {}
void AddExtern(HWND) {}
void AddDDE(HWND) {}
void AddResult(HWND) {}
void Remove(HWND) {}
void NewEngine(HWND) {}
void OpenEngine(HWND) {}
void SaveEngine(HWND) {}
void SaveAsEngine(HWND) {}
int CloseEngine(HWND) { return 0; }
void AddLocalVar(HWND) {}
void AddHeader(HWND) {}
void AddOpposite(HWND) {}
void AddKnow(HWND) {}
void AddRules(HWND) {}
void ResRemove(HWND) {}
void KnowValue(HWND) {}
void EditItem(int, const std::string&) {}
void EditItem2(int, const std::string&) {}

void DataLength(HWND) {}
void NewDDE(HWND) {}
void LoadDDE(HWND) {}
void NewTag(HWND) {}
void NewResult(HWND) {}
void NewKnowledge(HWND) {}
void OpenResource(HWND) {}

void Rules(HWND) {}
void DebugVORN(HWND) {}
void CompileTools(HWND) {}
int CompileVORN(HWND) { return 0; }
void ExecVORN(HWND) {}
