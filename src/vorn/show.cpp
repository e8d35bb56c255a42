/*
 * Prints the rows that opening a project or system puts in its list, one per line on standard
 * output. The extension alone picks the model: .lse goes to VSSYSTEMS and anything else to
 * VSPROJECT. A ScriptedReporter collects the messages of a failed open, and the first becomes the
 * error line.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "core/paths.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "vorn/commands.h"

namespace vs {

namespace {

void PrintLines(const vs::Lines& lines) {
    for (const auto& l : lines.All()) {
        std::fwrite(l.data(), 1, l.size(), stdout);
        std::fputc('\n', stdout);
    }
}

// A failed open shows its message box text; the tool turns it into one line.
std::string FirstMessage(const vs::ScriptedReporter& rep) {
    return rep.shown.empty() ? "cannot open" : rep.shown.front().text;
}

bool IsSystemFile(const std::string& path) {
    // The length is tested first: for a shorter path size() - 4 would wrap around and substr would
    // throw.
    return path.size() >= 4 && vs::EqualNoCase(path.substr(path.size() - 4), ".lse");
}

int Show(const std::string& file) {
    vs::ScriptedReporter rep;
    vs::VectorHost host;
    if (IsSystemFile(file)) {
        vs::VSSYSTEMS sys(rep, host);
        sys.NameSys(file);
        if (sys.CreateSys() != 0 || sys.OpenSys(file) != 0) {
            Fail(file + ": " + FirstMessage(rep));
            return 1;
        }
        PrintLines(*sys.hwndList);
        return 0;
    }
    vs::VSPROJECT pro(rep, host);
    if (pro.OpenPro(file) != 0) {
        Fail(file + ": " + FirstMessage(rep));
        return 1;
    }
    PrintLines(*pro.hwndList);
    return 0;
}

}  // namespace

Run SetupShow(CLI::App& cmd) {
    auto file = std::make_shared<std::string>();
    cmd.add_option("FILE", *file, "a project (.vrn) or system (.lse) file")->required();
    return [file] { return Show(*file); };
}

}  // namespace vs
