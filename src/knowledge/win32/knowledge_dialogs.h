// The dialogs of the knowledge resources (facts bases, knowledge types,
// results, opposites and tags) and the "&Resource" commands that open them.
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

// "New VORN Resource" and "Open VORN Resource".
void NewTag(HWND frame);
void NewResult(HWND frame);
void NewKnowledge(HWND frame);
void OpenResource(HWND frame);
