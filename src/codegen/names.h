// The project data that the generated sources take as C++ names, checked
// before anything is written: a name that is not an identifier would become
// code of the user's data, or code that does not compile.
#pragma once
#include <string>
#include <vector>

#include "codegen/rulesgen.h"
#include "core/reporter.h"

namespace vs {

// Each name that must be a C++ identifier and is not, as "FILE, RECORD:
// FIELD "TEXT"", in project order. Files
// that cannot be read add nothing here: the generators report them.
std::vector<std::string> BadProjectNames(const ProjectFiles& pro);

// 0, or -1 after one message: the history length out of range, or what
// BadProjectNames found.
int CheckProjectNames(const ProjectFiles& pro, Reporter& rep);

}  // namespace vs
