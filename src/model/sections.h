// What the project and the system model share: their list windows' sections
// and the working copies that their dialogs edit in the temp directory.
#pragma once
#include <string>

#include "core/fileio.h"
#include "core/reporter.h"

namespace vs {

// 1 for a section's title (the line before pos), 2 for one of its num item
// lines, 0 otherwise; a section at pos -1 is not listed.
int InSection(int index, int pos, int num);

// The working copy of an object's companion file: the object's base name
// with that extension, in the temp directory of workDir.
std::string WorkingCopyPath(const std::string& workDir, const std::string& objectPath,
                            const char* ext);

// Stores a working copy on its target at a save. Only a copy this object
// wrote (own) is moved; the stored file handed back by a cancelled edit is
// copied, so that it stays with the object that owns it (Save As); anything
// else is not this object's to store. 1 stored (stored names the target), 0
// nothing to store, -1 after reporting (the copy is kept for the next save).
int StoreCopy(std::string& copy, std::string& own, const std::string& target, std::string& stored,
              Reporter& rep);

// StoreCopy in two steps, for a save that writes the copy's target together
// with the object's own file: PrepareCopy reads the copy to be stored into
// change (1; 0 nothing to store; -1 after reporting), and once every file is
// in place CopyStored names the target as stored and lets a moved copy go.
int PrepareCopy(std::string& copy, std::string& own, const std::string& target,
                const std::string& stored, FileChange& change, Reporter& rep);
void CopyStored(std::string& copy, std::string& own, std::string& stored, const FileChange& change);

}  // namespace vs
