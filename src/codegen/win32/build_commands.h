// The project-wide commands: "Tools", "Compile", "Execute", "Test Cases" and
// "Deep Check".
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "codegen/toolfile.h"

// The Compile Tools dialog on the tool file (its texts replace the four
// settings when it opens) and the list of utilities it alone keeps: the
// settings to use from then on, nothing when the file did not open and
// the dialog was left.
struct ToolsRequest {
    std::string toolFile;
    vs::ToolSettings settings;  // those in use
};
std::optional<vs::ToolSettings> ToolsDialog(HWND owner, const ToolsRequest& rq);
// "Tools": that dialog over the workspace's settings and "toolfile.tol".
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
// The project's cases file (NAME_cases.json) read, the build as Execute's,
// then each case run by the program it made, one at a time while the frame
// answers; the outcome listed in a "Test Cases" window (hTests), made anew
// each time: the failures first, then the cases that passed, the coverage
// lines and the summary. Every other end is said in a message.
void TestCasesVORN(HWND frame);
// The compiler utility setting names a program that is not there (a bare
// name: not found where the program start looks).
bool UtilityMissing(const std::string& com);
// "Deep Check": the deep checks of the open project in a "Deep Check" list
// window (hDeep), made anew by each check.
void DeepCheckVORN(HWND frame);
