// Compile and Execute: the portable build writes the sources; here the
// workbench shows its messages and starts the programs.
#include <string>

#include "build/compile.h"
#include "build/support.h"
#include "build/win32/build_commands.h"
#include "core/win32/syserror.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/win32/process.h"
#include "shell/workspace.h"

namespace {

const char kExecCaption[] = "Execute VORN";

bool building;  // an Execute waits for its build

void Tell(HWND frame, const std::string& text, const char* caption) {
    VsMessageBox(frame, text.c_str(), caption, MB_OK | MB_ICONWARNING);
}

// The compiler utility's window over the lower part of the frame, clear of
// its menu bar and toolbar.
RECT DriverPlace(HWND frame) {
    RECT r{};
    if (!GetWindowRect(frame, &r) || IsIconic(frame)) return RECT{};
    int h = r.bottom - r.top;
    return RECT{r.left + 40, r.top + h / 3, r.right - 40, r.bottom - 40};
}

// Every source written and the utility's command line; -1 after a failure
// already reported. An empty line: no utility is set.
int Prepare(HWND frame, std::string& line) {
    BoxReporter rep(frame);
    const vs::VSPROJECT& pro = Project();
    if (vs::CheckCompile(pro.VORNState, pro.VORNName, rep) != 0) return -1;
    const vs::ProjectFiles files = vs::FilesOf(pro);
    // A failed rules source is never left half-written, so there is no partial
    // text to open for the user: the messages name the cause.
    if (vs::GenerateSources(files, vs::Ws().Tools.Path, "", rep) != 0) return -1;
    if (vs::CompilerCommandLine(vs::Ws().Tools, pro.VORNName, vs::Ws().WorkPath, rep, line) != 0)
        return -1;
    if (line.empty() || !UtilityMissing(vs::Ws().Tools.Com)) return 0;
    Tell(frame,
         "The compiler utility " + vs::Ws().Tools.Com +
             " does not exist: nothing was compiled. Choose the utility in Compile > Tools.",
         vs::kCompileCaption);
    return -1;
}

// Whether the program was written since `since` (with the two seconds a FAT
// time stamp may lag).
bool WrittenSince(const std::string& exe, const FILETIME& since) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(exe.c_str(), GetFileExInfoStandard, &d)) return false;
    ULARGE_INTEGER w{{d.ftLastWriteTime.dwLowDateTime, d.ftLastWriteTime.dwHighDateTime}};
    ULARGE_INTEGER s{{since.dwLowDateTime, since.dwHighDateTime}};
    return w.QuadPart + 2 * 10000000ULL >= s.QuadPart;
}

// The frame's caption says that a build runs until this goes.
class BuildingCaption {
  public:
    BuildingCaption(HWND frame, const std::string& program) : frame_(frame) {
        char buf[256] = "";
        GetWindowTextA(frame, buf, sizeof buf);
        old_ = buf;
        SetWindowTextA(frame, (old_ + " - Building " + program + "...").c_str());
        building = true;
    }
    ~BuildingCaption() {
        building = false;
        if (IsWindow(frame_)) SetWindowTextA(frame_, old_.c_str());
    }
    BuildingCaption(const BuildingCaption&) = delete;
    BuildingCaption& operator=(const BuildingCaption&) = delete;

  private:
    HWND frame_;
    std::string old_;
};

// Execute's build: the driver closes its window after a successful build,
// so that the program shows next; its failures stay on screen to be read.
class CloseWhenBuilt {
  public:
    CloseWhenBuilt() { SetEnvironmentVariableA(kVar, "1"); }
    ~CloseWhenBuilt() { SetEnvironmentVariableA(kVar, nullptr); }
    CloseWhenBuilt(const CloseWhenBuilt&) = delete;
    CloseWhenBuilt& operator=(const CloseWhenBuilt&) = delete;

  private:
    static constexpr char kVar[] = "VORNBCC_CLOSE_BUILT";  // vornbcc's
};

// While Execute waits, another Compile or Execute would write the same
// sources under the running build.
bool RefusedWhileBuilding(HWND frame) {
    if (building) Tell(frame, "A build is running: wait for its end.", vs::kCompileCaption);
    return building;
}

std::string NotStarted(const ProcessAnswer& a) {
    return "The compiler utility " + vs::Ws().Tools.Com +
           " could not be started: " + vs::SystemReason(a.error) + ".";
}

}  // namespace

bool UtilityMissing(const std::string& com) {
    if (com.empty()) return false;
    // A bare name is looked for as the program start does.
    if (com.find_first_of("\\/:") == std::string::npos)
        return SearchPathA(nullptr, com.c_str(), ".exe", 0, nullptr, nullptr) == 0;
    for (const std::string& p : {com, com + ".exe"}) {
        DWORD a = GetFileAttributesA(p.c_str());
        if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) return false;
    }
    return true;
}

int CompileVORN(HWND frame) {
    if (RefusedWhileBuilding(frame)) return -1;
    std::string line;
    if (Prepare(frame, line) != 0) return -1;
    if (line.empty()) return 0;
    // Not waited for: the utility shows its own results.
    ProcessAnswer a = StartProcess({line, "", "", false, false, DriverPlace(frame)});
    if (a.started) return 0;
    Tell(frame, NotStarted(a), vs::kCompileCaption);
    return -1;
}

void ExecVORN(HWND frame, void (*check)(HWND frame)) {
    if (RefusedWhileBuilding(frame)) return;
    check(frame);
    std::string line;
    if (Prepare(frame, line) != 0) return;
    const std::string project = Project().VORNName;
    const std::string program = vs::ProgramPath(project);
    const std::string exe = program + ".exe";
    if (line.empty()) {
        Tell(frame,
             "No compiler utility is set in Compile > Tools, so nothing was built: " + program +
                 " was not run.",
             kExecCaption);
        return;
    }
    FILETIME since;
    GetSystemTimeAsFileTime(&since);
    ProcessAnswer a;
    {
        BuildingCaption caption(frame, "Api" + vs::NamesOf(project).base);
        CloseWhenBuilt close;
        a = StartProcess({line, "", "", true, false, DriverPlace(frame)});
    }
    if (a.quit) return;  // the workbench is ending
    std::string why;
    if (!a.started)
        why = NotStarted(a);
    else if (a.exitCode != 0)
        why = "The build failed (the compiler utility ended with status " +
              std::to_string(a.exitCode) + "; its window shows why).";
    else if (!WrittenSince(exe, since))
        why = "The build did not make " + exe + ".";
    if (!why.empty()) {
        Tell(frame, why + " " + program + " was not run.", kExecCaption);
        return;
    }
    // Quoted: the project may lie under a path with blanks.
    a = StartProcess({"\"" + program + "\"", vs::NamesOf(project).MainPath, "", false});
    if (!a.started)
        Tell(frame, program + " could not be started: " + vs::SystemReason(a.error) + ".",
             kExecCaption);
}
