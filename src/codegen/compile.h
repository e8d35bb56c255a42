// The portable half of Compile and Execute: the checks before a build, every
// generated source in order, the compiler utility's command line and the
// path of the built program. The workbench starts the processes itself.
#pragma once
#include <string>

#include "codegen/rulesgen.h"
#include "codegen/toolfile.h"
#include "core/reporter.h"

namespace vs {

// Names a build derives from the project's path (the shared path rules).
struct BuildNames {
    std::string MainPath;          // the project directory
    std::string base;              // the project's base name
    std::string fnameH, fnameCpp;  // base + "R.h", base + "R.cpp"
    std::string RulesH, RulesCpp;  // in MainPath
};
BuildNames NamesOf(const std::string& VORNName);

// The project is open (VORNState 1) and has been saved under a name.
// 0, or -1 after the refusal.
int CheckCompile(int VORNState, const std::string& VORNName, Reporter& rep);

// The rules header and source, ddecom.h, ddecom.cpp and consts.h in the
// project directory, VornApi.h in the VORN Path, "Ktype.tmp" in scratchDir
// (empty: the project directory, whatever the current one). Nothing is
// written when a name the sources take as C++ is not an identifier, or the
// history length is out of range (CheckProjectNames). 0, or -1 after the
// failure was reported.
int GenerateSources(const ProjectFiles& pro, const std::string& vornPath,
                    const std::string& scratchDir, Reporter& rep);

// The command line of the compiler utility holds at most this many
// characters (its buffer, terminator included, is 1000).
constexpr size_t kCommandLineMax = 999;

// The utility and its nine blank-separated arguments; empty when no utility
// is set (nothing is to be started). Refused (-1, reported) when one of the
// pieces holds a blank, which would shift every later argument, or when the
// line would be longer than kCommandLineMax.
int CompilerCommandLine(const ToolSettings& tools, const std::string& VORNName,
                        const std::string& workPath, Reporter& rep, std::string& line);

// The program Execute starts: the project directory + "Api" + base, no
// extension.
std::string ProgramPath(const std::string& VORNName);

}  // namespace vs
