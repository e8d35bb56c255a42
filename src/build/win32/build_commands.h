// The build commands: "Tools", "Compile" and "Execute".
#pragma once
#include <windows.h>

// The modal "Tool_Box" dialog over the tool settings and "toolfile.tol".
void CompileTools(HWND frame);
// Writes every source of the open, saved project and starts the compiler
// utility without waiting. 0 when the sources were written (started or not),
// -1 after a failure already reported.
int CompileVORN(HWND frame);
// The rule check (given: it is the rules' own command), then Compile, then
// the project's program from the build before, not waited for.
void ExecVORN(HWND frame, void (*check)(HWND frame));
