// The "VORN &Project" and "VORN &Systems" commands and the double click on a
// line of the project or the system window. Each receives the frame window.
#pragma once
#include <windows.h>

#include <string>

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
int SaveEngine(HWND frame);  // 0 saved, 1 no name given, -1 refused or failed (and said why)
void SaveAsEngine(HWND frame);
int CloseEngine(HWND frame);  // 1 when the user cancelled
void AddLocalVar(HWND frame);
void AddHeader(HWND frame);
void AddOpposite(HWND frame);
void AddKnow(HWND frame);
void AddRules(HWND frame);
void ResRemove(HWND frame);
void KnowValue(HWND frame);

// Saves the project under a name asked for when it is untitled: 0 saved, 1 no
// name given, -1 the save failed (and said why).
int SaveProject(HWND frame);

void EditItem(int index, const std::string& text);
void EditItem2(int index, const std::string& text);
// Opens a system file into a fresh system window, then switches the menu
// groups as Open System does.
void OpenSystemFile(HWND frame, const std::string& path);
