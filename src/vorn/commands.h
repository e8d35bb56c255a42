// Commands of the `vorn` command-line companion. Each returns the exit code.
#pragma once
#include <string>
#include <vector>

namespace vs {

using Args = std::vector<std::string>;

int CmdShow(const Args& a);
int CmdDump(const Args& a);
int CmdRenumber(const Args& a);
int CmdCheck(const Args& a);
int CmdGenerate(const Args& a);
// The sources, then the program "api" + base built with the runtime by the
// platform's compiler; run also starts it (building only when it is older
// than what it is made of).
int CmdBuild(const Args& a);
int CmdRun(const Args& a);

// "vorn: <text>" on standard error.
void Fail(const std::string& text);

}  // namespace vs
