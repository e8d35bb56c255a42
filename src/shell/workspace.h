// The workbench's process-wide state: one instance for the whole run, reached
// through Ws() only.
#pragma once
#include <string>

#include "build/toolfile.h"
#include "rules/rulesfile.h"

namespace vs {

// Values the project and system commands hand to the dialogs they open.
struct Handover {
    int AddType = 0;             // "Add_Box": 1 results, 2 facts; "Result_Box": 1
    std::string ResulFile;       // result file of "Add_Box" in results mode
    std::string ResultFileName;  // result file of "Result_Box" and of the Results dialog
    int DDEType = 0;             // 1 when "Dde_Box" opens an existing file
    std::string DDEFileName;     // file of "Dde_Box"
    std::string DDEIKnw;         // DDE file of "Init_Box"
    std::string RulesFile;       // emptied by Add Rules
    // The rule editor's rules file and index name (RuleFile, RuleSize), the
    // same storage the numbering works on.
    RulesState Rules;
};

struct Workspace {
    std::string WorkPath;  // current directory at start-up, no trailing separator
    ToolSettings Tools;    // Path, Com, P_Com, Tool_P and the utility list
    int EditState = 0;     // an editor window has been opened
    int EditRule = 0;      // the rule editor is open
    Handover Hand;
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
