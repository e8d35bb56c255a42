/*
 * Tests and escapes texts byte by byte, with ASCII ranges rather than the locale's character
 * classes. Both name checks rest on IsWord, and only IsCppIdentifier adds the keyword test.
 * CStringBody and ShownText share IsControl and Octal, but only CStringBody escapes quotes and
 * backslashes, since its result goes between quotes in source code.
 */
#include "core/cnames.h"

#include <algorithm>
#include <array>

namespace vs {

namespace {

bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// Byte 27 becomes \033: 27 >> 6 is 0, (27 >> 3) & 7 is 3, 27 & 7 is 3.
void Octal(std::string& out, unsigned char c) {
    out += '\\';
    out += char('0' + (c >> 6));
    out += char('0' + ((c >> 3) & 7));
    out += char('0' + (c & 7));
}

}  // namespace

namespace {

bool IsWord(std::string_view name) {
    if (name.empty() || !IsLetter(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!IsLetter(static_cast<unsigned char>(c)) && !(c >= '0' && c <= '9')) return false;
    return true;
}

}  // namespace

bool IsCppTypeName(std::string_view name) {
    for (size_t at = 0;;) {
        size_t blank = name.find(' ', at);
        // In "unsigned long" the words start at 0 and 9; for the last, substr clips the count that
        // npos makes too large. A leading, doubled or trailing blank gives an empty word, which
        // IsWord refuses.
        if (!IsWord(name.substr(at, blank - at))) return false;
        if (blank == std::string_view::npos) return true;
        at = blank + 1;
    }
}

bool IsCppIdentifier(std::string_view name) {
    return IsWord(name) &&
           std::find(kCppKeywords.begin(), kCppKeywords.end(), name) == kCppKeywords.end();
}

std::string NotIdentifierText(std::string_view field) {
    return std::string(field) +
           " must be a C++ identifier: a letter or \"_\", then letters, digits and \"_\", "
           "and not a keyword of C++";
}

std::string CStringBody(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (IsControl(u)) {
            Octal(out, u);
        } else {
            out += c;
        }
    }
    return out;
}

std::string ShownText(std::string_view text, size_t max) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Tested before a character is added, so 60 plain characters pass uncut and a 61st brings
        // the "...".
        if (out.size() >= max) {
            out += "...";
            break;
        }
        auto u = static_cast<unsigned char>(text[i]);
        if (u == '\n')
            out += "\\n";
        else if (u == '\r')
            out += "\\r";
        else if (u == '\t')
            out += "\\t";
        else if (IsControl(u))
            Octal(out, u);
        else
            out += text[i];
    }
    return out;
}

}  // namespace vs
