// Compile and Execute: the portable build writes the sources; here the
// workbench shows its messages and starts the programs.
#include "build/compile.h"
#include "build/win32/build_commands.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/win32/process.h"
#include "shell/workspace.h"

int CompileVORN(HWND frame) {
    BoxReporter rep(frame);
    const vs::VSPROJECT& pro = Project();
    if (vs::CheckCompile(pro.VORNState, pro.VORNName, rep) != 0) return -1;
    const vs::ProjectFiles files = vs::FilesOf(pro);
    // A failed rules source is never left half-written, so there is no partial
    // text to open for the user: the messages name the cause.
    if (vs::GenerateSources(files, vs::Ws().Tools.Path, "", rep) != 0) return -1;
    std::string line;
    if (vs::CompilerCommandLine(vs::Ws().Tools, pro.VORNName, vs::Ws().WorkPath, rep, line) != 0)
        return -1;
    if (!line.empty()) StartProcess({line, "", "", false});  // its outcome is the utility's to show
    return 0;
}

void ExecVORN(HWND frame, void (*check)(HWND frame)) {
    check(frame);
    if (CompileVORN(frame) != 0) return;
    // Quoted: the program of an earlier build may lie under a path with blanks.
    const std::string& project = Project().VORNName;
    StartProcess(
        {"\"" + vs::ProgramPath(project) + "\"", vs::NamesOf(project).MainPath, "", false});
}
