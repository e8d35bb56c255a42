// The heating plant example: its project files written for wherever the
// example lies.
#pragma once
#include <string>

namespace vs_example {

// Writes the project files of the plant example into dir: the text sources
// (rules, header, main and extern files) taken from srcDir with CR LF line
// ends and the rules numbered with their index, then the system, facts,
// types, results, variables, initial facts, DDE and project files. Every file
// is named as prefix + its name, the prefix being dir as the program that
// opens the project names it. 0, or -1 with the reason in error.
int WritePlant(const std::string& srcDir, const std::string& dir, const std::string& prefix,
               std::string& error);

// The prefix for dir on this machine, or (wine) for a Windows program under
// Wine, whose drive Z: is the root of the file system.
std::string PrefixFor(const std::string& dir, bool wine);

}  // namespace vs_example
