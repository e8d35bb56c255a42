// New VORN and New System followed by Save As, without their windows: a new
// document saved writes the same file.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "core/fileio.h"
#include "core/fixed.h"
#include "core/reporter.h"
#include "model/projectdoc.h"
#include "model/systemdoc.h"
#include "vorn/commands.h"

namespace vs {

namespace {

struct NewOpts {
    std::string file;
    bool force = false;
};

// Save As asks before it replaces a file; a script says --force.
bool MayWrite(const NewOpts& o) {
    if (PathTooLong(o.file)) return false;
    if (o.force || !FileExists(o.file)) return true;
    Fail(o.file + ": exists (--force replaces it)");
    return false;
}

// A failed save says what the workbench's report would, as one line.
int Saved(int err, const std::string& file) {
    if (err == 0) return 0;
    Fail(file + ": " + GetErrText(err));
    return 1;
}

int NewProject(const NewOpts& o) {
    if (!MayWrite(o)) return 1;
    ProjectDoc p;
    p.VORNName = FitField(o.file);
    return Saved(SaveProjectDoc(p), o.file);
}

int NewSystem(const NewOpts& o) {
    if (!MayWrite(o)) return 1;
    SystemDoc s;
    s.EngineName = FitField(o.file);
    return Saved(SaveSystemDoc(s), o.file);
}

Run Setup(CLI::App& cmd, const char* what, int (*make)(const NewOpts&)) {
    auto o = std::make_shared<NewOpts>();
    cmd.add_option("FILE", o->file, what)->required();
    cmd.add_flag("--force", o->force, "replace an existing file");
    return [o, make] { return make(*o); };
}

}  // namespace

Run SetupNewProject(CLI::App& cmd) {
    return Setup(cmd, "the project file to write (.vrn)", NewProject);
}

Run SetupNewSystem(CLI::App& cmd) {
    return Setup(cmd, "the system file to write (.lse)", NewSystem);
}

}  // namespace vs
