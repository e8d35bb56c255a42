// The certainty words of the rule language, from the greatest certainty
// down, with the degree each stands for (as runtime/shell.h defines them for
// the programs): the one list the dialogs, the editor, the checks and the
// test cases read.
#pragma once
#include <string_view>

namespace vs {

struct CertaintyWord {
    const char* name;
    double value;
};
inline constexpr CertaintyWord kCertaintyWords[9] = {
    {"FULL", 1.0},          {"VERYHIGH", 0.875}, {"HIGH", 0.75},
    {"NOTVERYHIGH", 0.625}, {"NORMAL", 0.5},     {"NOTVERYLOW", 0.375},
    {"LOW", 0.25},          {"VERYLOW", 0.125},  {"NULL", 0.0}};

// The degree a word stands for; -1 for a word that is none of them.
constexpr double CertaintyOfWord(std::string_view word) {
    for (const CertaintyWord& w : kCertaintyWords)
        if (word == w.name) return w.value;
    return -1;
}

}  // namespace vs
