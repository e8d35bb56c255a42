// Process-wide workspace state, one instance for the whole run.
#pragma once
#include <string>

#include "build/toolfile.h"

struct Workspace {
    std::string WorkPath;  // current directory at start-up, no trailing separator
    ToolSettings Tools;    // Path, Com, P_Com, Tool_P and the utility list
    int EditState = 0;     // an editor window has been opened
    int EditRule = 0;      // the rule editor is open
};

Workspace& TheWorkspace();

// The portable part of start-up: WorkPath from the current directory, the
// settings of "toolfile.tol" (kept as they were when the file does not open
// for reading and writing), and the temp directory (removed when empty, then
// created; files left by an earlier run stay).
void StartWorkspace(Workspace& ws, const std::string& currentDir);

std::string TempDir(const Workspace& ws);
std::string ToolFilePath(const Workspace& ws);
