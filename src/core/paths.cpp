/*
 * Cuts paths into stem, base name and directory by text alone, without asking the file system.
 * FirstDot and NameStart find the two cutting points that the other cuts share.
 * "C:\work\plant.lse" has the stem "C:\work\plant", the base name "plant" and the directory
 * "C:\work".
 */
#include "core/paths.h"

namespace vs {

static size_t FirstDot(std::string_view p) {
    size_t d = p.find('.');
    return d == std::string_view::npos ? p.size() : d;
}

// Index just after the last separator before the first ".".
static size_t NameStart(std::string_view p) {
    size_t end = FirstDot(p);
    size_t start = 0;
    for (size_t i = 0; i < end; ++i)
        if (IsSep(p[i])) start = i + 1;
    return start;
}

std::string Stem(std::string_view path) {
    return std::string(path.substr(0, FirstDot(path)));
}

std::string Companion(std::string_view path, std::string_view ext) {
    return Stem(path) + std::string(ext);
}

std::string BaseName(std::string_view path) {
    size_t s = NameStart(path);
    return std::string(path.substr(s, FirstDot(path) - s));
}

std::string ProjectDir(std::string_view path) {
    size_t s = NameStart(path);
    // Without its separator, the directory of "/plant.lse" is empty too, just as for a bare name.
    return s == 0 ? std::string() : std::string(path.substr(0, s - 1));
}

// Adds the separator whatever dir ends with, so "a/" would give two in a row; TrimTrailingSep
// prepares such a dir.
std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string r(dir);
    r += kSep;
    r += name;
    return r;
}

std::string TrimTrailingSep(std::string_view dir) {
    if (!dir.empty() && IsSep(dir.back())) dir.remove_suffix(1);
    return std::string(dir);
}

static char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace vs
