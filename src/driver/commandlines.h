// The compiler driver's names and the two tool command lines, built from the
// nine arguments that the Compile command passes.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vs {

constexpr size_t kDriverArgs = 9;
// Sizes of the driver's tables, terminating zero not counted.
constexpr size_t kSlotMax = 254;
constexpr size_t kSearchMax = 999;
constexpr size_t kLiniaMax = 6999;

// Word 0 is the program; it may be quoted ("C:\Program Files\vornbcc.exe").
// After it the line is split at every blank: two blanks in a row give an
// empty word, and nothing else is quoted.
std::vector<std::string> SplitDriverLine(std::string_view line);

struct DriverNames {
    std::array<std::string, 15> file1;
    // 0 working directory, 1 VORN Path, 2 project directory, 3 compiler
    // include, 4 compiler programs, 5 unused.
    std::array<std::string, 6> path;
    std::array<std::string, 15> file2;
    // "-I" include option, "-n" output directory, "-i" resource include.
    std::array<std::string, 3> search;
    std::array<std::string, 2> tools;  // bcc32, brc32
    std::string nom;                   // project name: the rules source less "R.cpp"
    std::array<std::string, 2> exe;    // "-eapi" + nom, "-feapi" + nom
};

// The tables with their placeholders, before any argument replaces them.
DriverNames PlaceholderNames();
// Every argument present replaces its slot, also an empty one; the derived
// texts follow from the slots.
DriverNames BuildNames(const std::vector<std::string>& words);
std::string CompilerLine(const DriverNames& n);
std::string ResourceLine(const DriverNames& n);

struct DriverPlan {
    // Not empty: nothing may run, and the text says why.
    std::string refusal;
    DriverNames names;
    std::string compilerLine, resourceLine;
};
// Refuses any count of arguments but nine (placeholder directories would be
// compiled, or a path with a blank would shift every later argument), naming
// the argument that looks wrong, and any text longer than its table, which
// would otherwise be cut.
DriverPlan PlanDriver(std::string_view commandLine);

// The program the two tools make: the project directory + "api" + nom + ".exe".
std::string ProgramFile(const DriverNames& n);

// The first line of the tools' output that reports an error (a compiler's
// "file:12:3: error: ...", "Error ...", "fatal error", the linker's
// "undefined reference"), as the offsets [first, second) of its text;
// first is npos when there is none.
std::pair<size_t, size_t> FirstErrorLine(std::string_view text);

// The tools' output as a multi-line edit control shows it: a line end
// written as a lone LF (tools that run on Unix) becomes CR LF.
std::string EditText(std::string_view output);

}  // namespace vs
