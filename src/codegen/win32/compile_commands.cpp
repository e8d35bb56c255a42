// Compile, Execute and Test Cases: the portable build writes the sources
// and runs the cases; here the workbench shows its messages, starts the
// programs and lists the cases' outcome.
#include <string>
#include <vector>

#include "codegen/cases.h"
#include "codegen/compile.h"
#include "codegen/support.h"
#include "codegen/win32/build_commands.h"
#include "core/fileio.h"
#include "core/syserror.h"
#include "shell/win32/app.h"
#include "shell/win32/mdi.h"
#include "shell/win32/msgbox.h"
#include "shell/win32/objects.h"
#include "shell/win32/process.h"
#include "rules/findingplace.h"
#include "shell/workspace.h"

namespace {

const char kExecCaption[] = "Execute VORN";
const char kCasesCaption[] = "Test Cases";
// The most a case's program may take: a rule that loops fails its case
// instead of holding the workbench.
constexpr DWORD kCaseMs = 60000;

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

// The frame's caption says that a build (or a run of the cases) goes on
// until this goes.
class BuildingCaption {
  public:
    BuildingCaption(HWND frame, const std::string& what) : frame_(frame) {
        char buf[256] = "";
        GetWindowTextA(frame, buf, sizeof buf);
        old_ = buf;
        SetWindowTextA(frame, (old_ + " - " + what + "...").c_str());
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

// A variable of the workbench's environment, which the programs it starts
// inherit, set while this lives; then as it was.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        char buf[1024];
        DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
        had_ = n > 0 && n < sizeof buf;
        if (had_) old_.assign(buf, n);
        SetEnvironmentVariableA(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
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

namespace {

// Every source written and the build waited for while the frame answers
// and its caption says so: true when it made the program (its path without
// ".exe"); otherwise false, after a message with that caption (none when the
// workbench is ending).
bool WaitedBuild(HWND frame, const char* msgCaption, std::string& program) {
    std::string line;
    if (Prepare(frame, line) != 0) return false;
    const std::string project = Project().VORNName;
    program = vs::ProgramPath(project);
    const std::string exe = program + ".exe";
    if (line.empty()) {
        Tell(frame,
             "No compiler utility is set in Compile > Tools, so nothing was built: " + program +
                 " was not run.",
             msgCaption);
        return false;
    }
    FILETIME since;
    GetSystemTimeAsFileTime(&since);
    ProcessAnswer a;
    {
        BuildingCaption caption(frame, "Building Api" + vs::NamesOf(project).base);
        // The driver closes its window after a successful build, so that
        // what the program shows comes next; its failures stay to be read.
        ScopedVariable close("VORNBCC_CLOSE_BUILT", "1");
        a = StartProcess({line, "", "", true, false, DriverPlace(frame)});
    }
    if (a.quit) return false;  // the workbench is ending
    std::string why;
    if (!a.started)
        why = NotStarted(a);
    else if (a.exitCode != 0)
        why = "The build failed (the compiler utility ended with status " +
              std::to_string(a.exitCode) + "; its window shows why).";
    else if (!WrittenSince(exe, since))
        why = "The build did not make " + exe + ".";
    if (!why.empty()) {
        Tell(frame, why + " " + program + " was not run.", msgCaption);
        return false;
    }
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    return vs::WriteWhole(path, vs::Bytes(text.begin(), text.end())) == 0;
}

// A directory of its own for a case's input and report, removed with all it
// holds at the end (a program ended while it wrote leaves a partial report).
class ScratchDir {
  public:
    ScratchDir() {
        char tmp[MAX_PATH + 1], name[MAX_PATH + 1];
        DWORD n = GetTempPathA(sizeof tmp, tmp);
        if (n == 0 || n > MAX_PATH || !GetTempFileNameA(tmp, "vsc", 0, name)) return;
        // The unique name taken as a file becomes the directory.
        DeleteFileA(name);
        if (!CreateDirectoryA(name, nullptr)) return;
        path = name;
        input = path + "\\input.txt";
        report = path + "\\report.json";
    }
    ~ScratchDir() {
        if (path.empty()) return;
        WIN32_FIND_DATAA f;
        HANDLE h = FindFirstFileA((path + "\\*").c_str(), &f);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA((path + "\\" + f.cFileName).c_str());
            } while (FindNextFileA(h, &f));
            FindClose(h);
        }
        RemoveDirectoryA(path.c_str());
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path, input, report;
};

// One case's runs by the Windows program: its items from VORN_INPUT, one run
// a group, closed after the last (VORN_QUIT), its report in VORN_REPORT.
// Empty with the report, or why there is none.
std::string RunCase(const std::string& program, const std::string& dir, const ScratchDir& scratch,
                    const vs::Case& c, vs::Report& report, bool& ending) {
    if (ending) return "not run: the workbench is ending";
    const std::string &in = scratch.input, &rep = scratch.report;
    DeleteFileA(rep.c_str());
    if (!WriteText(in, vs::InputOf(c.runs))) return "cannot write " + in;
    ProcessAnswer a;
    {
        ScopedVariable input("VORN_INPUT", in), quit("VORN_QUIT", std::to_string(c.runs.size())),
            out("VORN_REPORT", rep);
        ProcessRequest rq{"\"" + program + "\"", dir, "", true, false};
        rq.show = SW_SHOWMINNOACTIVE;  // the cases run behind the workbench
        rq.timeoutMs = kCaseMs;
        a = StartProcess(rq);
    }
    if (a.quit) {
        ending = true;
        return "not run: the workbench is ending";
    }
    if (!a.started) return program + " could not be started: " + vs::SystemReason(a.error);
    if (a.timedOut)
        return "the program did not end within " + std::to_string(kCaseMs / 1000) + " s";
    if (a.exitCode != 0) return "the program ended with status " + std::to_string(a.exitCode);
    vs::Bytes b;
    if (vs::ReadWhole(rep, b) != 0)
        return "the program wrote no report (is its runtime older than this workbench?)";
    std::string why;
    if (!vs::ParseReport(std::string(b.begin(), b.end()), report, why))
        return "the program's report is damaged: " + why;
    return "";
}

}  // namespace

void ExecVORN(HWND frame, void (*check)(HWND frame)) {
    if (RefusedWhileBuilding(frame)) return;
    check(frame);
    std::string program;
    if (!WaitedBuild(frame, kExecCaption, program)) return;
    // Quoted: the project may lie under a path with blanks.
    ProcessAnswer a =
        StartProcess({"\"" + program + "\"", vs::NamesOf(Project().VORNName).MainPath, "", false});
    if (!a.started)
        Tell(frame, program + " could not be started: " + vs::SystemReason(a.error) + ".",
             kExecCaption);
}

void TestCasesVORN(HWND frame) {
    if (RefusedWhileBuilding(frame)) return;
    const vs::VSPROJECT& pro = Project();
    BoxReporter rep(frame);
    if (vs::CheckCompile(pro.VORNState, pro.VORNName, rep) != 0) return;
    // Kept: the frame answers while the build and the cases run.
    const std::string project = pro.VORNName;
    // The cases are read before the build, which takes long: a cases file
    // that does not fit is said at once.
    vs::CasesProject p;
    std::vector<vs::Case> cases;
    const std::string casesPath = vs::CasesFileFor(project);
    std::string error;
    if (!vs::ReadCasesProject(vs::FilesOf(pro), p, error) ||
        !vs::LoadCases(casesPath, p, cases, error)) {
        Tell(frame, error, kCasesCaption);
        return;
    }
    std::string program;
    if (!WaitedBuild(frame, kCasesCaption, program)) return;
    ScratchDir scratch;
    if (scratch.path.empty()) {
        Tell(frame, "No temporary directory could be made: the cases were not run.", kCasesCaption);
        return;
    }
    bool ending = false;
    vs::CasesRun run;
    {
        BuildingCaption caption(frame, "Running the cases of " + vs::NamesOf(project).base);
        const std::string dir = vs::NamesOf(project).MainPath;
        // One at a time: each waits on this thread, which answers meanwhile.
        run = vs::RunCases(p, project, cases, 1, [&](size_t, const vs::Case& c, vs::Report& r) {
            return RunCase(program, dir, scratch, c, r, ending);
        });
    }
    if (ending) return;
    // Each line points where its "FILE:LINE:" says: a case into the cases
    // file, a coverage line into its rules file.
    std::vector<vs::ListRow> rows;
    for (std::string& line : vs::CasesLines(casesPath, cases, run, true)) {
        std::optional<vs::FindingPlace> place = vs::PlaceOfFileLine(line);
        rows.push_back({std::move(line), std::move(place)});
    }
    ShowListWindow(hTests, kCasesCaption, rows);
}
