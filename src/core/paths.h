// Path rules shared by every file the workbench names. Paths are cut at the
// first "." of the whole path, so a "." in a directory name cuts there.
// Backslash and slash both separate; joining uses the platform's own.
#pragma once
#include <string>
#include <string_view>

namespace vs {

#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

inline bool IsSep(char c) {
    return c == '\\' || c == '/';
}

// Path up to (not including) its first ".".
std::string Stem(std::string_view path);
// Stem + ext, ext given with its dot (".siz", ".typ", ".aux", ".var", ".ikw").
std::string Companion(std::string_view path, std::string_view ext);
// Text after the last separator before the first ".", up to that ".".
std::string BaseName(std::string_view path);
// Path up to the separator that precedes the first "." (empty when none).
std::string ProjectDir(std::string_view path);
// dir + separator + name.
std::string JoinPath(std::string_view dir, std::string_view name);
// Drops one trailing separator ("C:\" becomes "C:", "/" becomes "").
std::string TrimTrailingSep(std::string_view dir);
// Letter case ignored, ASCII only (texts are 8-bit).
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace vs
