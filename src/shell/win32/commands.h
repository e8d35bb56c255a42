// Every operation the frame's command table and the list windows reach.
// Each receives the frame window unless its signature says otherwise.
#pragma once
#include <windows.h>

#include <string>

// Project and system commands.
void NewVORN(HWND frame);
void OpenVORN(HWND frame);
void SaveVORN(HWND frame);
void SaveAsVORN(HWND frame);
int CloseVORN(HWND frame);  // 1 when the user cancelled
void AddMain(HWND frame);
void AddEngine(HWND frame);
void AddExtern(HWND frame);
void AddDDE(HWND frame);
void AddResult(HWND frame);
void Remove(HWND frame);
void NewEngine(HWND frame);
void OpenEngine(HWND frame);
void SaveEngine(HWND frame);
void SaveAsEngine(HWND frame);
int CloseEngine(HWND frame);  // 1 when the user cancelled
void AddLocalVar(HWND frame);
void AddHeader(HWND frame);
void AddOpposite(HWND frame);
void AddKnow(HWND frame);
void AddRules(HWND frame);
void ResRemove(HWND frame);
void KnowValue(HWND frame);
// Double click on a line of the project or the system window.
void EditItem(int index, const std::string& text);
void EditItem2(int index, const std::string& text);

// Knowledge resources.
void DataLength(HWND frame);
void NewDDE(HWND frame);
void LoadDDE(HWND frame);
void NewTag(HWND frame);
void NewResult(HWND frame);
void NewKnowledge(HWND frame);
void OpenResource(HWND frame);

// Rules, check and build.
void Rules(HWND frame);
void DebugVORN(HWND frame);
void CompileTools(HWND frame);
int CompileVORN(HWND frame);  // -1 on failure
void ExecVORN(HWND frame);

// Editor windows.
void OpenEdit(const char* name);
void OpenFile(HWND frame);
void SaveFile(HWND window);
void SaveFileAs(HWND window);
int CloseFile(HWND window);  // 1 when the user cancelled
int DestroyMdiE();           // 1 when the user cancelled
