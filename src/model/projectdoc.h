// A project file apart from any window: opened and saved as a value, which
// the project's list window renders and the checks and the build read.
#pragma once
#include <string>
#include <vector>

#include "model/vsproject.h"

namespace vs {

struct ProjectDoc {
    std::string VORNName;  // the project file, its path cut to the field
    VrnFile file;          // counts kept to what the slots and the file hold
};

// 0, or -1 when the file cannot be opened for reading and writing or read.
int OpenProjectDoc(const std::string& path, ProjectDoc& doc);
// Writes the project file alone, whole or not at all: 0, or the errno.
int SaveProjectDoc(const ProjectDoc& doc);
// The lines of its list window: each section's title, then its items after a tab.
std::vector<std::string> ProjectLines(const ProjectDoc& doc);

// What the checks and the build take from a project: the files it names, in
// project order.
struct ProjectFiles {
    std::string VORNName;  // the project file
    std::string MainName;
    std::string ResAux;  // the results list as stored (never a working copy)
    std::string DDEName;
    std::vector<std::string> Engines;  // the systems' .lse files
    std::vector<std::string> Externs;
    int DatHisLen = 4;
    // The results list as it stands now: the project's own working copy when
    // there is one, else the stored list.
    std::string Results;
};
ProjectFiles FilesOf(const ProjectDoc& doc);
ProjectFiles FilesOf(const VSPROJECT& pro);

}  // namespace vs
