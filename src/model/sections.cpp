#include "model/sections.h"

#include "core/fileio.h"
#include "core/fixed.h"
#include "core/paths.h"

namespace vs {

int InSection(int index, int pos, int num) {
    if (pos == -1) return 0;
    if (index == pos - 1) return 1;
    return index >= pos && index < pos + num ? 2 : 0;
}

std::string WorkingCopyPath(const std::string& workDir, const std::string& objectPath,
                            const char* ext) {
    return FitField(JoinPath(JoinPath(workDir, "temp"), BaseName(objectPath) + ext));
}

int PrepareCopy(std::string& copy, std::string& own, const std::string& target,
                const std::string& stored, FileChange& change, Reporter& rep) {
    // A copy that already is the stored file (a cancelled edit) stays where it is.
    if (copy.empty() || copy == target) return 0;
    if (!(copy == stored || copy == own) || !FileExists(copy)) {
        copy.clear();
        own.clear();
        return 0;
    }
    change.path = target;
    if (int err = ReadWhole(copy, change.data)) {
        rep.GetErr(err);
        return -1;
    }
    return 1;
}

void CopyStored(std::string& copy, std::string& own, std::string& stored,
                const FileChange& change) {
    // Only a copy this object wrote is moved; the stored file handed back by
    // a cancelled edit stays with the object that owns it.
    if (copy != stored) RemoveFile(copy);
    stored = change.path;
    copy.clear();
    own.clear();
}

int StoreCopy(std::string& copy, std::string& own, const std::string& target, std::string& stored,
              Reporter& rep) {
    FileChange change;
    int r = PrepareCopy(copy, own, target, stored, change, rep);
    if (r <= 0) return r;
    if (int err = ReplaceTogether({change})) {
        rep.GetErr(err);
        return -1;
    }
    CopyStored(copy, own, stored, change);
    return 1;
}

}  // namespace vs
