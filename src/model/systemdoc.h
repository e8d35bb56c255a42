// A system file apart from any window: opened and saved as a value, which
// the system's list window renders.
#pragma once
#include <string>
#include <vector>

#include "model/vssystems.h"

namespace vs {

struct SystemDoc {
    std::string EngineName;  // the system file, its path cut to the field
    LseFile file;
};

// 0, or -1 when the file cannot be opened for reading and writing or read.
int OpenSystemDoc(const std::string& path, SystemDoc& doc);
// Writes the system file alone, whole or not at all: 0, or the errno.
int SaveSystemDoc(const SystemDoc& doc);
// The lines of its list window: each section's title, then its items after a tab.
std::vector<std::string> SystemLines(const SystemDoc& doc);

}  // namespace vs
