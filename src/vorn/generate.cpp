/*
 * Writes a project's sources and lists the paths on standard output, one per line. CmdGenerate
 * parses its own arguments, takes the tool path from --vorn-path or else from toolfile.tol in the
 * current directory, opens the project by its full path and hands both to GenerateSources.
 * Messages go to standard error, so the output holds only paths.
 */
#include <cstdio>
#include <filesystem>

#include "codegen/compile.h"
#include "codegen/support.h"
#include "core/fileio.h"
#include "core/paths.h"
#include "model/projectdoc.h"
#include "vorn/commands.h"

namespace vs {

namespace {

constexpr const char* kUsage = "usage: vorn generate FILE.vrn [--vorn-path DIR]";

}  // namespace

int CmdGenerate(const Args& a) {
    std::string file, vornPath;
    bool hasPath = false, bad = false;
    for (size_t i = 0; i < a.size(); ++i) {
        // A repeated --vorn-path, or one with no value after it, matches neither branch and ends
        // as a usage error, as does a second file name.
        if (a[i] == "--vorn-path" && !hasPath && i + 1 < a.size()) {
            vornPath = a[++i];
            hasPath = true;
        } else if (file.empty() && !a[i].empty() && a[i][0] != '-') {
            file = a[i];
        } else {
            bad = true;
        }
    }
    if (bad || file.empty()) {
        Fail(kUsage);
        return 2;
    }
    vs::ToolSettings tools;
    if (hasPath) {
        tools.Path = vornPath;
    } else {
        vs::Bytes b;
        if (!vs::CanOpenReadWrite("toolfile.tol") || vs::ReadWhole("toolfile.tol", b) != 0) {
            Fail("toolfile.tol: cannot read the tool settings here (or give --vorn-path DIR)");
            return 1;
        }
        vs::DecodeToolFile(b, tools);
    }
    // The names of the sources come from the project's full path: a bare
    // "plant.vrn" would have no directory to write them to.
    std::error_code ec;
    // Run in /work, "a/../plant.vrn" becomes "/work/plant.vrn"; the dots are resolved in the text
    // alone, without following symbolic links.
    std::string full = std::filesystem::absolute(file, ec).lexically_normal().string();
    if (ec) full = file;
    vs::ProjectDoc pro;
    if (vs::OpenProjectDoc(vs::FitField(full), pro) != 0) {
        Fail(file + ": Open Error");
        return 1;
    }
    StderrReporter rep;
    if (vs::GenerateSources(vs::FilesOf(pro), tools.Path, "", rep) != 0) return 1;
    const vs::BuildNames n = vs::NamesOf(pro.VORNName);
    // Reached only when generation succeeded, so a failed run lists no files.
    for (const std::string& f :
         {n.RulesH, n.RulesCpp, vs::JoinPath(n.MainPath, "ddecom.h"),
          vs::JoinPath(n.MainPath, "ddecom.cpp"), vs::JoinPath(n.MainPath, "consts.h"),
          vs::JoinPath(tools.Path, "VornApi.h")})
        std::printf("%s\n", f.c_str());
    return 0;
}

}  // namespace vs
