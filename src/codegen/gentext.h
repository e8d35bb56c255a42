// The writing routines every generated source shares: the text and line-end
// writers, the banner at the head of each file and its centred lines, and the
// way the generators read their inputs.
#pragma once
#include <string>
#include <string_view>

#include "core/fixed.h"
#include "core/textout.h"

namespace vs {

// Width between the "//" of a centred line; texts this long or longer are
// written without blanks.
constexpr size_t kCentreWidth = 46;

// The text, then a CR LF when ret is 1. Texts of any length are written
// whole.
inline void WriteFile(TextOut& out, std::string_view text, int ret) {
    out.WriteFile(text, ret);
}
inline void Return(TextOut& out) {
    out.Return();
}

// "//" + blanks + text + blanks + "//", the text centred in kCentreWidth
// characters (the odd blank goes after it).
std::string CentredLine(std::string_view text);
void MCent(TextOut& out, std::string_view text);
// The banner for a generated file: rules of 51 "/", the base name of
// fileName (a path, or a name with a leading backslash) and the credits.
void EsqCap(TextOut& out, std::string_view fileName);

// Reads an input file the way every generator opens it, for reading and
// writing: a file marked read-only counts as missing. 0, or errno.
int ReadInput(const std::string& path, Bytes& out);
inline std::string_view AsText(const Bytes& b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

}  // namespace vs
