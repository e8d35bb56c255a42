// The build commands: "Tools", "Compile" and "Execute".
#pragma once
#include <windows.h>

#include <string>

// The modal "Tool_Box" dialog over the tool settings and "toolfile.tol".
void CompileTools(HWND frame);
// Writes every source of the open, saved project and starts the compiler
// utility without waiting. 0 when the sources were written and the utility
// started (or none is set), -1 after a failure already reported (a utility
// that does not exist or does not start among them).
int CompileVORN(HWND frame);
// The rule check (given: it is the rules' own command), then the build,
// waited for while the frame answers and its caption says so; then the
// project's program, only when the build succeeded and made it. Every other
// end is said in a message.
void ExecVORN(HWND frame, void (*check)(HWND frame));
// The compiler utility setting names a program that is not there (a bare
// name: not found where the program start looks).
bool UtilityMissing(const std::string& com);
