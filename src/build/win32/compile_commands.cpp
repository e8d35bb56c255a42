// Compile and Execute: the portable build writes the sources; here the
// workbench shows its messages, opens a failed rules source and starts the
// programs.
#include "build/compile.h"
#include "build/win32/build_commands.h"
#include "shell/win32/editor.h"
#include "shell/win32/menu.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/win32/process.h"
#include "shell/workspace.h"

namespace {

// The rules source as far as it got, for the user to see.
void ShowRulesSource(HWND frame, const std::string& RulesCpp) {
    EnableMenu(frame, 7);
    OpenEdit(RulesCpp.c_str());
}

}  // namespace

int CompileVORN(HWND frame) {
    BoxReporter rep(frame);
    const vs::VSPROJECT& pro = Project();
    if (vs::CheckCompile(pro.VORNState, pro.VORNName, rep) != 0) return -1;
    const vs::ProjectFiles files = vs::FilesOf(pro);
    vs::BuildStep step = vs::BuildStep::Done;
    if (vs::GenerateSources(files, vs::Ws().Tools.Path, "", rep, &step) != 0) {
        if (step == vs::BuildStep::RulesCpp)
            ShowRulesSource(frame, vs::NamesOf(pro.VORNName).RulesCpp);
        return -1;
    }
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
