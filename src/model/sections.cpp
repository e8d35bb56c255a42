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

int StoreCopy(std::string& copy, std::string& own, const std::string& target, std::string& stored,
              Reporter& rep) {
    // A copy that already is the stored file (a cancelled edit) stays where it is.
    if (copy.empty() || copy == target) return 0;
    const bool handedBack = copy == stored;
    if (!(handedBack || copy == own) || !FileExists(copy)) {
        copy.clear();
        own.clear();
        return 0;
    }
    if (int err = handedBack ? CopyReplace(copy, target) : MoveReplace(copy, target)) {
        rep.GetErr(err);
        return -1;
    }
    stored = target;
    copy.clear();
    own.clear();
    return 1;
}

}  // namespace vs
