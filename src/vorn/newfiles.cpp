// New VORN and New System followed by Save As, without their windows: the
// same model operations write the same files.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "core/fileio.h"
#include "core/lines.h"
#include "core/reporter.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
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

// The model reports a failed save through GetErr; say it as one line.
int Saved(int rc, const ScriptedReporter& rep, const std::string& file) {
    if (rc == 0) return 0;
    Fail(file + ": " + (rep.shown.empty() ? std::string("cannot write") : rep.shown.front().text));
    return 1;
}

int NewProject(const NewOpts& o) {
    if (!MayWrite(o)) return 1;
    ScriptedReporter rep;
    VectorHost host;
    VSPROJECT p(rep, host);
    p.Init();
    p.NamePro("untitled.vrn");
    p.CreatePro();
    p.VORNState = 1;
    p.ChName(o.file);
    return Saved(p.SavePro(), rep, o.file);
}

int NewSystem(const NewOpts& o) {
    if (!MayWrite(o)) return 1;
    ScriptedReporter rep;
    VectorHost host;
    VSSYSTEMS s(rep, host);
    s.Init();
    s.NameSys("untitled.lse");
    s.CreateSys();
    s.EngineState = 1;
    s.NameSys(o.file);
    s.ChangeName(o.file);
    return Saved(s.SaveSys(), rep, o.file);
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
