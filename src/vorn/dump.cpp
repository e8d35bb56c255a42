/*
 * Prints one file's content as JSON on standard output. The extension picks the format, and
 * DumpFile passes the text on in pieces through the callback.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "core/reporter.h"
#include "vorn/commands.h"
#include "vorn/jsonfiles.h"

namespace vs {

namespace {

int Dump(const std::string& file) {
    const JsonKind* kind = KindOfFile(file);
    if (!kind) {
        Fail(file + ": no VORN file format for its extension");
        return 1;
    }
    // Pieces written before a read error stay on standard output, so the exit code tells whether
    // the JSON is whole.
    int err = DumpFile(file, *kind,
                       [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); });
    if (err) {
        Fail(file + ": " + SystemErrText(err));
        return 1;
    }
    return 0;
}

}  // namespace

Run SetupDump(CLI::App& cmd) {
    auto file = std::make_shared<std::string>();
    cmd.add_option("FILE", *file,
                   "a VORN file: .vrn .aux .lse .siz .fac .typ .rst .tag .dde .var .ikw .tol")
        ->required();
    return [file] { return Dump(*file); };
}

}  // namespace vs
