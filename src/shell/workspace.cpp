/*
 * Keeps the single Workspace in a function-local static and prepares it at start-up: paths, tool
 * settings, then the temp directory.
 */
#include "shell/workspace.h"

#include <filesystem>

#include "core/fileio.h"
#include "core/paths.h"

namespace vs {

Workspace& Ws() {
    static Workspace ws;
    return ws;
}

void ResetWorkspace() {
    // Assigns into the same object, so references taken from Ws() stay valid.
    Ws() = Workspace{};
}

std::string TempDir(const Workspace& ws) {
    return JoinPath(ws.WorkPath, "temp");
}
std::string ToolFilePath(const Workspace& ws) {
    return JoinPath(ws.WorkPath, "toolfile.tol");
}

void StartWorkspace(Workspace& ws, const std::string& currentDir) {
    ws.EditState = 0;
    // Set first, because both path helpers used below build on WorkPath.
    ws.WorkPath = TrimTrailingSep(FitField(currentDir, 256));
    std::string tol = ToolFilePath(ws);
    Bytes b;
    if (CanOpenReadWrite(tol) && ReadWhole(tol, b) == 0) DecodeToolFile(b, ws.Tools);
    // Only an empty directory goes; a file of that name is not ours to remove.
    std::error_code ec;
    if (std::filesystem::is_directory(TempDir(ws), ec)) std::filesystem::remove(TempDir(ws), ec);
    // Errors land in ec instead of throwing; a directory left in place is no error.
    std::filesystem::create_directory(TempDir(ws), ec);
}

}  // namespace vs
