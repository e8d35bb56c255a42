// Commands of the `vorn` command-line companion. Each declares its options
// and arguments on its own subcommand and returns what runs it; what runs
// returns the exit code: 0 success, 1 findings or a failure reported, 2 usage
// or cannot run.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/reporter.h"

namespace CLI {
class App;
}

namespace vs {

using Run = std::function<int()>;
using Args = std::vector<std::string>;

// The whole program: parses the command line, runs the command named and
// returns the exit code.
int VornMain(int argc, char** argv);

Run SetupShow(CLI::App& cmd);
Run SetupDump(CLI::App& cmd);
Run SetupLoad(CLI::App& cmd);
Run SetupNewProject(CLI::App& cmd);
Run SetupNewSystem(CLI::App& cmd);
Run SetupRenumber(CLI::App& cmd);
Run SetupCheck(CLI::App& cmd);
// The language server over standard input and output.
Run SetupLsp(CLI::App& cmd);

// For a command that reads its own arguments: every argument after its name,
// options included (only --help is taken), goes to run. In main.cpp's table:
//   {"name", "help", [](CLI::App& c) { return PassArgs(c, CmdName); }},
Run PassArgs(CLI::App& cmd, int (*run)(const Args&));

// Commands that read their own arguments (through PassArgs).
int CmdGenerate(const Args& a);
// The sources, then the program "api" + base built with the runtime by the
// platform's compiler; run also starts it (building only when it is older
// than what it is made of).
int CmdBuild(const Args& a);
int CmdRun(const Args& a);
// What run does before it starts the program: builds it when it is older
// than what it is made of (the build speaks on standard error). 0 with the
// program's path, or run's exit code.
int BuildWhenStale(const std::string& file, const std::string* vornPath, std::string& program);
Run SetupTest(CLI::App& cmd);

// "vorn: <text>" on standard error.
void Fail(const std::string& text);

// The message boxes of the generation and the build as lines on standard
// error; a file error names its file.
class StderrReporter : public Reporter {
  public:
    Answer Message(std::string_view text, std::string_view caption, unsigned) override;
    void FileErr(int err, const std::string& file) override;
};

// A path that a file of the workbench could not hold (its fields hold 254
// characters): says so and returns true.
bool PathTooLong(const std::string& path);

}  // namespace vs
