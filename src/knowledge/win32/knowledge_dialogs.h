// The dialogs of the knowledge resources (facts bases, knowledge types,
// results, opposites, tags, DDE items, local variables, initial facts and
// the history length) and the commands that open them.
#pragma once
#include <windows.h>

#include <string>

// Each runs its dialog modally with that owner (null: none).
// Facts Base on that file: ktyp 0 for a new facts base, 1 for one opened.
void FactsBaseDialog(HWND owner, const std::string& file, int ktyp);
// Knowledge Type on that types file.
void KnowTypeDialog(HWND owner, const std::string& typesFile);
// Add Resource: expects AddType (1 results, 2 facts) and, for results,
// ResulFile with the project's ResName and OldResAux prepared.
void AddBoxDialog(HWND owner);
// Tags on that file: type 0 new, 1 open.
void TagsDialog(HWND owner, const std::string& file, int type);
// Results on ResultFileName: type 0 new, 1 open.
void ResultsDialog(HWND owner, int type);
// Result/Opposite: expects ResultFileName and AddType = 1.
void ResultBoxDialog(HWND owner);
// DDE on the hand-over DDEFileName: DDEType 0 for a new file, 1 to read it.
void DdeDialog(HWND owner);
// Local Vars: expects an open system whose GetVarName has run.
void LocalVarsDialog(HWND owner);
// Init Facts: expects an open system with facts whose GetInitName has run,
// and the hand-over DDEIKnw.
void InitFactsDialog(HWND owner);

// "New VORN Resource" and "Open VORN Resource".
void NewTag(HWND frame);
void NewResult(HWND frame);
void NewKnowledge(HWND frame);
void OpenResource(HWND frame);
// "DD&E Comunication": "New Item" and "Load Item".
void NewDDE(HWND frame);
void LoadDDE(HWND frame);
// "Set Value History Length": the project object's, open or not.
void DataLength(HWND frame);
