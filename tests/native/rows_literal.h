// A record read back out of a dialog row by cutting it at blanks: the first
// field runs up to the row's first blank, the second starts three characters
// after that blank and runs up to the next blank, the third starts three
// characters after that one and runs to the end. The dialogs keep each row's
// record instead; wherever no blank stands before the last field, the record
// they keep must be the one this reading gives.
#pragma once
#include <array>
#include <string>

namespace literal {

inline std::array<std::string, 3> CutRow(const std::string& row) {
    std::array<std::string, 3> f;
    size_t blank = row.find(' ');
    f[0] = row.substr(0, blank);
    if (blank == std::string::npos || blank + 3 > row.size()) return f;
    size_t start = blank + 3;
    blank = row.find(' ', start);
    f[1] = row.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    if (blank == std::string::npos || blank + 3 > row.size()) return f;
    f[2] = row.substr(blank + 3);
    return f;
}

}  // namespace literal
