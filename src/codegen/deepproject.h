// The deep checks over the open project: its files read as the build reads
// them, then checked (rules/deepcheck.h).
#pragma once
#include <string>
#include <vector>

#include "rules/deepcheck.h"

namespace vs {

struct ProjectFiles;

// The texts and names of the project's files. A file that is missing or
// unreadable gives nothing (an empty text, no names), except a system file:
// false, with its path in failedSystem. The rules texts are mapped where the
// system can (see FileText) unless copies are asked for: a process that
// lives beside editors, which may rewrite a file in place, must not hold a
// mapping a truncation would pull away.
enum class RulesRead { Mapped, Copied };
bool ReadDeepProject(const ProjectFiles& pro, DeepProject& out, std::string* failedSystem = nullptr,
                     RulesRead read = RulesRead::Mapped);

}  // namespace vs
