/*
 * Prints a project or system file as the lines of its list window, choosing the reader by the
 * file's extension, and returns 1 when the file cannot be opened.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/paths.h"
#include "model/projectdoc.h"
#include "model/systemdoc.h"
#include "vorn/commands.h"

namespace vs {

namespace {

void PrintLines(const std::vector<std::string>& lines) {
    for (const auto& l : lines) {
        std::fwrite(l.data(), 1, l.size(), stdout);
        std::fputc('\n', stdout);
    }
}

bool IsSystemFile(const std::string& path) {
    // The size test keeps the subtraction from wrapping on short names; A.LSE matches too.
    return path.size() >= 4 && vs::EqualNoCase(path.substr(path.size() - 4), ".lse");
}

// The lines of the file's list window, as the workbench shows them.
int Show(const std::string& file) {
    if (IsSystemFile(file)) {
        vs::SystemDoc sys;
        if (vs::OpenSystemDoc(file, sys) != 0) {
            Fail(file + ": Open Error");
            return 1;
        }
        PrintLines(vs::SystemLines(sys));
        return 0;
    }
    vs::ProjectDoc pro;
    if (vs::OpenProjectDoc(file, pro) != 0) {
        Fail(file + ": Open Error");
        return 1;
    }
    PrintLines(vs::ProjectLines(pro));
    return 0;
}

}  // namespace

Run SetupShow(CLI::App& cmd) {
    // Parsing fills the string after this function has returned, so the returned function shares
    // its ownership and keeps it alive.
    auto file = std::make_shared<std::string>();
    cmd.add_option("FILE", *file, "a project (.vrn) or system (.lse) file")->required();
    return [file] { return Show(*file); };
}

}  // namespace vs
