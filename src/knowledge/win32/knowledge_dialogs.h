// The dialogs of the knowledge resources (facts bases, knowledge types,
// results, opposites, tags, DDE items, local variables, initial facts and
// the history length) and the commands that open them.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

// Each runs its dialog modally with that owner (null: none).
// The file a resource dialog edits: a new one (emptied, or named when it is
// first written) or one that exists.
struct ResourceOpen {
    std::string file;
    bool existing;
};
// Facts Base on that file.
void FactsBaseDialog(HWND owner, const ResourceOpen& open);
// Knowledge Type on that types file.
struct KnowTypeRequest {
    std::string typesFile;
};
void KnowTypeDialog(HWND owner, const KnowTypeRequest& rq);
// Add Resource: the facts of the open system's facts base (KnowName), or
// the results of a results file for the project, whose ResName and
// OldResAux are prepared.
struct AddResourceRequest {
    enum class Kind { Results = 1, Facts = 2 };
    Kind kind;
    std::string resultsFile;  // Results: the file they come from
};
void AddResourceDialog(HWND owner, const AddResourceRequest& rq);
// Tags, and Results, on that file.
void TagsDialog(HWND owner, const ResourceOpen& open);
void ResultsDialog(HWND owner, const ResourceOpen& open);
// Result/Opposite: pairs of the results of that file for the open system.
struct OppositesRequest {
    std::string resultsFile;
};
void OppositesDialog(HWND owner, const OppositesRequest& rq);
// DDE items of that file: a new one (never saved: its name is asked for on
// "Close") or one read from the file. The file written, when one was.
using DdeOpen = ResourceOpen;
std::optional<std::string> DdeDialog(HWND owner, const DdeOpen& open);
// Local Vars: expects an open system whose GetVarName has run.
void LocalVarsDialog(HWND owner);
// Init Facts: expects an open system with facts whose GetInitName has run;
// the values may name the items of that DDE file.
struct InitFactsRequest {
    std::string ddeFile;
};
void InitFactsDialog(HWND owner, const InitFactsRequest& rq);

// "New VORN Resource" and "Open VORN Resource".
void NewTag(HWND frame);
void NewResult(HWND frame);
void NewKnowledge(HWND frame);
void OpenResource(HWND frame);
// "DD&E Comunication": "New Item" and "Load Item".
void NewDDE(HWND frame);
void LoadDDE(HWND frame);
// History Length, showing that length: the length given on "OK", nothing
// when the dialog was left.
std::optional<int> HistoryLengthDialog(HWND owner, int length);
// "Set Value History Length": the project object's, open or not.
void DataLength(HWND frame);
