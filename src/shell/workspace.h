// The workbench's process-wide state: one instance for the whole run, reached
// through Ws() only.
#pragma once
#include <string>

#include "codegen/toolfile.h"
#include "rules/rulesfile.h"

namespace vs {

struct Workspace {
    std::string WorkPath;  // current directory at start-up, no trailing separator
    ToolSettings Tools;    // Path, Com, P_Com, Tool_P and the utility list
    int EditState = 0;     // an editor window has been opened
    int EditRule = 0;      // the rule editor is open
    // The rule editor's rules file and index name (RuleFile, RuleSize), the
    // same storage the numbering works on.
    RulesState Rules;
    // The owner-less dialogs editing the project and the system, and the
    // open resource lists among them (Add Resource, Result/Opposite).
    int Editors[2] = {0, 0};
    int ResourceLists = 0;
};

Workspace& Ws();
// Back to the state of a program that has just started (tests).
void ResetWorkspace();

// The portable part of start-up: WorkPath from the current directory, the
// settings of "toolfile.tol" (kept as they were when the file does not open
// for reading and writing), and the temp directory (removed when empty, then
// created; files left by an earlier run stay).
void StartWorkspace(Workspace& ws, const std::string& currentDir);

std::string TempDir(const Workspace& ws);
std::string ToolFilePath(const Workspace& ws);

}  // namespace vs
