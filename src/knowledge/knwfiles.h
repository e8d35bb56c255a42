// The small files of the knowledge resources: knowledge types (.typ), results
// (.rst), tags (.tag) and the results list (.aux) are flat runs of 50-byte
// name records; a trailing partial record is not a name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/reporter.h"

namespace vs {

// The knowledge types file of a facts base: its path up to the first "." + ".typ".
std::string TypesPath(std::string_view factsBase);

// Names of a name-record file; none when it is missing or unreadable.
std::vector<std::string> ReadNameFile(const std::string& path);
// Rewrites the file whole; the old content stays until the new one is complete.
// 0, or errno.
int WriteNameFile(const std::string& path, const std::vector<std::string>& names);

// A file that could not be written: the user must learn that the change is
// not on disk. Stop icon, caption "WARNING".
void ReportWriteFail(Reporter& rep, const std::string& path, int err);

// The resource "Open VORN Resource" opens for a path: its text from the first
// "." on, compared with case.
enum class ResourceKind { None, Tags, Results, Facts };
ResourceKind KindOfResource(std::string_view path);

}  // namespace vs
