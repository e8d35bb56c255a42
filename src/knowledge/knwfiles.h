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

// What the Add Resource dialog reads and writes, apart from its window. A
// file that cannot be read, other than a missing one, is reported (FileErr)
// and gives no names: an empty list would pass for an empty file.
// The names of a results file or a results list; none when it is missing.
std::vector<std::string> ReadNames(const std::string& path, Reporter& rep);
// The fact names of a facts base, which is created empty when missing.
std::vector<std::string> ReadFactNames(const std::string& factsBase, Reporter& rep);
// WriteNameFile, a failure reported (ReportWriteFail); true when written.
bool SaveNames(const std::string& path, const std::vector<std::string>& names, Reporter& rep);

// A file that could not be written: the user must learn that the change is
// not on disk. Stop icon, caption "WARNING".
void ReportWriteFail(Reporter& rep, const std::string& path, int err);

// The resource "Open VORN Resource" opens for a path: its text from the first
// "." on, compared with case.
enum class ResourceKind { None, Tags, Results, Facts };
ResourceKind KindOfResource(std::string_view path);

}  // namespace vs
