// The build commands: "Tools", the tool settings dialog.
#pragma once
#include <windows.h>

// The modal "Tool_Box" dialog over the tool settings and "toolfile.tol".
void CompileTools(HWND frame);
