/*
 * Writes error lines, and refuses a path of kPathField bytes or more, since a field keeps one byte
 * for the ending zero.
 */
#include <cstdio>

#include "core/fixed.h"
#include "vorn/commands.h"

namespace vs {

void Fail(const std::string& text) {
    std::fprintf(stderr, "vorn: %s\n", text.c_str());
}

bool PathTooLong(const std::string& path) {
    if (path.size() < kPathField) return false;
    Fail(path + ": path too long for the file format (" + std::to_string(path.size()) +
         " characters; a path field holds " + std::to_string(kPathField - 1) + ")");
    return true;
}

}  // namespace vs
