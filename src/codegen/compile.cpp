/*
 * Derives a project's build file names, writes its generated C++ sources and assembles the command
 * line for an external compiler utility. NamesOf is the shared source of names, so the generated
 * files, the command line and the program path agree. Steps return 0 to go on and -1 to stop, with
 * messages sent through the Reporter. No compiler is started here; the caller gets the command
 * line as text.
 */
#include "codegen/compile.h"

#include "codegen/names.h"
#include "codegen/support.h"
#include "core/paths.h"

namespace vs {

// With base "plant" the pair is plantR.h and plantR.cpp, both placed in the project's directory.
BuildNames NamesOf(const std::string& VORNName) {
    BuildNames n;
    n.MainPath = ProjectDir(VORNName);
    n.base = BaseName(VORNName);
    n.fnameH = n.base + "R.h";
    n.fnameCpp = n.base + "R.cpp";
    n.RulesH = JoinPath(n.MainPath, n.fnameH);
    n.RulesCpp = JoinPath(n.MainPath, n.fnameCpp);
    return n;
}

// The open state is tested first, so the unsaved name is refused only when a project is open.
int CheckCompile(int VORNState, const std::string& VORNName, Reporter& rep) {
    const char* refusal = nullptr;
    if (VORNState != 1)
        refusal = "There is no VORN Project Open";
    else if (VORNName == "untitled.vrn")
        refusal = "Save Project before compile";
    if (!refusal) return 0;
    rep.Message(refusal, kCompileCaption, kCompileBox);
    return -1;
}

int GenerateSources(const ProjectFiles& pro, const std::string& vornPath,
                    const std::string& scratchDir, Reporter& rep) {
    // Always yields -1, so a caller can report and leave in one statement; null adds no message.
    auto stop = [&](const char* text) {
        if (text) rep.Message(text, kCompileCaption, kCompileBox);
        return -1;
    };
    if (CheckProjectNames(pro, rep) != 0) return -1;
    const BuildNames n = NamesOf(pro.VORNName);
    if (CrearRulesH(pro, n.RulesH, rep) != 0) return stop("Rules.h creation error");
    // Takes the header's bare name, not its full path.
    if (CrearRulesCpp(pro, n.RulesCpp, n.fnameH, rep) != 0) return stop("Rules.cpp creation error");
    // The || chain stops at the first writer that fails. An empty scratchDir falls back to the
    // project directory.
    if (WriteDdecom(pro.DDEName, vornPath, n.MainPath, rep) != 0 ||
        WriteConsts(pro, vornPath, n.MainPath, scratchDir.empty() ? n.MainPath : scratchDir, rep) !=
            0 ||
        WriteVornApi(pro.DDEName, n.base, vornPath, rep) != 0)
        return stop(nullptr);
    return 0;
}

namespace {

bool HasBlank(const std::string& s) {
    return s.find_first_of(" \t") != std::string::npos;
}

}  // namespace

int CompilerCommandLine(const ToolSettings& tools, const std::string& VORNName,
                        const std::string& workPath, Reporter& rep, std::string& line) {
    line.clear();
    // Success with an empty line means no utility is configured, so callers must check the line as
    // well as the result.
    if (tools.Com.empty()) return 0;
    const BuildNames n = NamesOf(VORNName);
    const std::pair<const char*, const std::string*> pieces[] = {
        {"VS Compiler Utility", &tools.Com}, {"Project name", &n.base},
        {"VORN Path", &tools.Path},          {"Project directory", &n.MainPath},
        {"Compiler Include", &tools.P_Com},  {"Compiler Path", &tools.Tool_P},
        {"Working directory", &workPath},
    };
    // Stops at the first value holding a space or tab, since one blank would shift every later
    // argument.
    for (const auto& [what, value] : pieces) {
        if (!HasBlank(*value)) continue;
        rep.Message(
            "The compiler utility takes its arguments separated by blanks, so no path "
            "may hold one.\n" +
                std::string(what) + ": " + *value,
            kCompileCaption, kCompileBox);
        return -1;
    }
    std::string l = tools.Com + " apivorn apivorn.rc " + n.fnameCpp + " ddecom.cpp " + tools.Path +
                    " " + n.MainPath + " " + tools.P_Com + " " + tools.Tool_P + " " + workPath;
    // A line of exactly kCommandLineMax characters is still accepted.
    if (l.size() > kCommandLineMax) {
        rep.Message("The compiler utility's command line would be " + std::to_string(l.size()) +
                        " characters long; it may hold at most " + std::to_string(kCommandLineMax) +
                        ".",
                    kCompileCaption, kCompileBox);
        return -1;
    }
    // Assigned only after both checks, so a refusal leaves the caller's line empty.
    line = std::move(l);
    return 0;
}

std::string ProgramPath(const std::string& VORNName) {
    const BuildNames n = NamesOf(VORNName);
    return JoinPath(n.MainPath, "Api" + n.base);
}

}  // namespace vs
