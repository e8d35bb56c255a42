// The dialogs of the knowledge resources (facts bases, knowledge types,
// results, opposites and tags) and the state they keep between openings.
#pragma once
#include <windows.h>

#include <string>

#include "knowledge/factsbase.h"

// The Facts Base dialog's state: KnowFileName, KTyp, KTypeFileName, nid.
vs::FactsBase& Knw();
extern int KTypemod;              // the Knowledge Type list has changed
extern std::string TagsFileName;  // tags file of the Tags dialog
extern int TagType;               // 0 new, 1 open
extern int Tagmod;
extern int ResType;  // Results dialog: 0 new, 1 open (its file is ResultFileName)
extern int Resultmod;
extern int CON;  // Result/Opposite edit that last had the focus; 0 before any

INT_PTR CALLBACK KnowledgeNew(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK TypeKnowledge(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK SystemAdd(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK TagNew(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK ResultNew(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK OppAdd(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// Each runs its dialog modally with that owner (null: none) and returns 0.
// Facts Base: expects Knw().KnowFileName and Knw().KTyp.
INT_PTR FactsBaseDialog(HWND owner);
// Knowledge Type: expects Knw().KTypeFileName.
INT_PTR KnowTypeDialog(HWND owner);
// Add Resource: expects AddType (1 results, 2 facts) and, for results,
// ResulFile with the project's ResName and OldResAux prepared.
INT_PTR AddBoxDialog(HWND owner);
// Tags: expects TagsFileName and TagType.
INT_PTR TagsDialog(HWND owner);
// Results: expects ResultFileName and ResType.
INT_PTR ResultsDialog(HWND owner);
// Result/Opposite: expects ResultFileName and AddType = 1.
INT_PTR ResultBoxDialog(HWND owner);
