// vorn build and vorn run: the project's sources written as Compile writes
// them, then compiled and linked with the runtime by the platform's own
// compiler, started without a shell so that paths with blanks stay whole.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/locking.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "codegen/compile.h"
#include "codegen/support.h"
#include "core/fileio.h"
#include "core/paths.h"
#include "core/reporter.h"
#include "core/safefile.h"
#include "model/projectdoc.h"
#include "model/vssystems.h"
#include "vorn/commands.h"

#ifndef VORN_RUNTIME_DIR
#define VORN_RUNTIME_DIR ""
#endif

namespace vs {

namespace fs = std::filesystem;

namespace {

const char* const kRuntimeSources[] = {"apivorn.cpp", "vars.cpp",     "dfactres.cpp", "inf_eng.cpp",
                                       "system.cpp",  "datafact.cpp", "numeric.cpp",  "utils.cpp"};

struct VornPathChoice {
    std::string path, from;
};

// The runtime's directory: the one given, else the VORN Path of the tool
// settings in the current directory (as the workbench started there would
// use), else the runtime of the source tree this vorn was built from.
VornPathChoice ChooseVornPath(const std::string* given, const std::string& toolFile,
                              const std::string& builtIn) {
    if (given) return {*given, "--vorn-path"};
    Bytes b;
    if (FileExists(toolFile) && ReadWhole(toolFile, b) == 0) {
        ToolSettings tools;
        DecodeToolFile(b, tools);
        if (!tools.Path.empty()) return {tools.Path, toolFile};
    }
    return {builtIn, "the runtime this vorn was built with"};
}

// Every file the sources are generated from.
std::vector<std::string> ProjectInputs(const ProjectFiles& pro) {
    std::vector<std::string> in = {pro.VORNName, pro.MainName, pro.ResAux, pro.DDEName};
    in.insert(in.end(), pro.Externs.begin(), pro.Externs.end());
    for (const std::string& lse : pro.Engines) {
        in.push_back(lse);
        Bytes b;
        if (ReadLseFile(lse, b) != 0) continue;
        LseFile f = DecodeLse(b);
        for (const std::string* p :
             {&f.KTypeName, &f.RuleName, &f.HeaderName, &f.VarName, &f.InitName})
            in.push_back(*p);
    }
    std::erase(in, std::string());
    return in;
}

// A file as a build saw it: its path, size and time ("-" when missing).
std::string Stamp(const std::string& f) {
    std::error_code ec;
    const auto size = fs::file_size(f, ec);
    std::string s = f + " " + (ec ? "-" : std::to_string(size));
    const auto t = fs::last_write_time(f, ec);
    return s + " " + (ec ? "-" : std::to_string(t.time_since_epoch().count())) + "\n";
}

// Only one build at a time writes the VornApi.h of a runtime and compiles
// against it: two at once would each take the other's project identity.
constexpr const char* kLockName = "VornBuild.lock";

class RuntimeLock {
  public:
    explicit RuntimeLock(const std::string& vornPath) {
        const std::string path = JoinPath(vornPath, kLockName);
#ifdef _WIN32
        fd_ = _open(path.c_str(), _O_RDWR | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd_ < 0 || _locking(fd_, _LK_NBLCK, 1) == 0) return;
        Waiting(vornPath);
        while (_locking(fd_, _LK_LOCK, 1) != 0) {
        }
#else
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        Waiting(vornPath);
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
#endif
    }
    ~RuntimeLock() {
#ifdef _WIN32
        if (fd_ >= 0) _close(fd_);
#else
        if (fd_ >= 0) ::close(fd_);
#endif
    }
    RuntimeLock(const RuntimeLock&) = delete;
    RuntimeLock& operator=(const RuntimeLock&) = delete;

  private:
    static void Waiting(const std::string& vornPath) {
        std::fprintf(stderr, "vorn: waiting for another build with %s\n", vornPath.c_str());
        std::fflush(stderr);
    }
    int fd_ = -1;
};

constexpr const char* kBuildUsage = "usage: vorn build FILE.vrn [--vorn-path DIR]";
constexpr const char* kRunUsage = "usage: vorn run FILE.vrn [--vorn-path DIR] [-- ARGS...]";

struct Options {
    std::string file, vornPath;
    bool hasPath = false;
    Args programArgs;
};

bool Parse(const Args& a, bool allowProgramArgs, Options& o) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--" && allowProgramArgs) {
            o.programArgs.assign(a.begin() + long(i) + 1, a.end());
            break;
        }
        if (a[i] == "--vorn-path" && !o.hasPath && i + 1 < a.size()) {
            o.vornPath = a[++i];
            o.hasPath = true;
        } else if (o.file.empty() && !a[i].empty() && a[i][0] != '-') {
            o.file = a[i];
        } else {
            return false;
        }
    }
    return !o.file.empty();
}

#ifdef _WIN32
// One argument as the C runtime's parser reads it back: quoted when it holds
// a blank, a tab or a quote, with backslashes doubled before a quote.
std::string QuoteArg(const std::string& s) {
    if (!s.empty() && s.find_first_of(" \t\"") == std::string::npos) return s;
    std::string q = "\"";
    size_t slashes = 0;
    for (char c : s) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        q.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
        slashes = 0;
        q += c;
    }
    q.append(2 * slashes, '\\');
    return q + "\"";
}
#endif

// Runs a program with these arguments and waits for it: its exit status, or
// -1 (errno set) when it could not be started. With toStderr, what it writes
// on standard output goes to standard error.
int Spawn(const std::vector<std::string>& argv, bool toStderr) {
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef _WIN32
    std::vector<std::string> quoted;
    for (const std::string& s : argv) quoted.push_back(QuoteArg(s));
    std::vector<const char*> p;
    for (const std::string& s : quoted) p.push_back(s.c_str());
    p.push_back(nullptr);
    int saved = -1;
    if (toStderr) {
        saved = _dup(1);
        _dup2(2, 1);
    }
    intptr_t rc = _spawnvp(_P_WAIT, argv[0].c_str(), p.data());
    int err = errno;
    if (saved >= 0) {
        _dup2(saved, 1);
        _close(saved);
    }
    errno = err;
    return rc < 0 ? -1 : int(rc);
#else
    std::vector<char*> p;
    for (const std::string& s : argv) p.push_back(const_cast<char*>(s.c_str()));
    p.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (toStderr) posix_spawn_file_actions_adddup2(&fa, 2, 1);
    pid_t pid;
    int e = posix_spawnp(&pid, p[0], &fa, nullptr, p.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (e != 0) {
        errno = e;
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
#endif
}

std::string Compiler() {
    const char* cxx = std::getenv("VORN_CXX");
    return cxx && *cxx ? cxx : "g++";
}

std::string ProgramOf(const BuildNames& n) {
#ifdef _WIN32
    return JoinPath(n.MainPath, "api" + n.base + ".exe");
#else
    return JoinPath(n.MainPath, "api" + n.base);
#endif
}

struct Prepared {
    ProjectFiles files;
    BuildNames names;
    std::string vornPath, program;
};

// Where a build records what its program was built from.
std::string BuiltPath(const Prepared& p) {
    return p.program + ".built";
}

// What the program is built from: the runtime's directory and every input,
// the runtime's files among them.
std::string BuiltFrom(const Prepared& p) {
    std::error_code ec;
    std::string s = "VORN Path " + fs::absolute(p.vornPath, ec).lexically_normal().string() + "\n";
    std::vector<std::string> inputs = ProjectInputs(p.files), runtime;
    for (const auto& e : fs::directory_iterator(p.vornPath, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && !EqualNoCase(name, "VornApi.h") && name != kLockName)
            runtime.push_back(e.path().string());
    }
    std::sort(runtime.begin(), runtime.end());
    inputs.insert(inputs.end(), runtime.begin(), runtime.end());
    for (const std::string& f : inputs) s += Stamp(f);
    return s;
}

// The program is the one the last build made, from the inputs as they are
// now and with this runtime; times only compared for equality, so a clock
// set back or a program dated in the future changes nothing.
bool ProgramIsCurrent(const Prepared& p) {
    Bytes b;
    if (ReadWhole(BuiltPath(p), b) != 0) return false;
    return std::string(b.begin(), b.end()) == BuiltFrom(p) + Stamp(p.program);
}

// Opens the project and settles the VORN Path: 0, or the exit code.
int Prepare(const Options& o, FILE* out, Prepared& p) {
    std::error_code ec;
    std::string full = fs::absolute(o.file, ec).lexically_normal().string();
    if (ec) full = o.file;
    ProjectDoc pro;
    if (OpenProjectDoc(FitField(full), pro) != 0) {
        Fail(o.file + ": Open Error");
        return 1;
    }
    const VornPathChoice choice =
        ChooseVornPath(o.hasPath ? &o.vornPath : nullptr, "toolfile.tol", VORN_RUNTIME_DIR);
    if (choice.path.empty() || !fs::is_directory(choice.path, ec)) {
        Fail("VORN Path '" + choice.path + "' (from " + choice.from +
             ") is not a directory here; give --vorn-path DIR");
        return 2;
    }
    std::fprintf(out, "VORN Path: %s (from %s)\n", choice.path.c_str(), choice.from.c_str());
    p.files = FilesOf(pro);
    p.names = NamesOf(pro.VORNName);
    p.vornPath = choice.path;
    p.program = ProgramOf(p.names);
    return 0;
}

// The runtime's objects are compiled once and kept beside the runtime, in
// kObjectDir: a build compiles only the project's own sources then. Each
// object is kept with the text it was compiled from (the compiler line and
// the runtime's files as they are; for apivorn.cpp, which reads the
// project's headers, also consts.h, ddecom.h and VornApi.h), and is compiled
// again when that text changes. The other sources are compiled without the
// project's directory, the same for every project. One set is kept per
// runtime directory; the runtime lock makes it one build's at a time.
constexpr const char* kObjectDir = "vornobj";

std::string Contents(const std::string& f) {
    Bytes b;
    if (ReadWhole(f, b) != 0) return f + " -\n";
    return f + " " + std::to_string(b.size()) + "\n" + std::string(b.begin(), b.end()) + "\n";
}

// A compiler's status told as the build tells it: 2 when it could not be
// run (errno set), 1 when it failed, 0.
int Told(const std::string& tool, int status, const std::string& program) {
    if (status < 0) {
        Fail(tool + ": cannot run: " + std::strerror(errno));
        return 2;
    }
    if (status != 0) {
        Fail(tool + " failed (exit status " + std::to_string(status) + "); " + program +
             " was not built");
        return 1;
    }
    return 0;
}

// The object at dir/name.o is current when dir/name.key holds key; else
// command is run (with -o a temporary) and the object and its key put in place.
int KeptObject(const std::string& dir, const std::string& name, const std::string& key,
               std::vector<std::string> command, const Prepared& p, bool quiet, FILE* out,
               std::string& object) {
    object = JoinPath(dir, name + ".o");
    const std::string keyFile = JoinPath(dir, name + ".key");
    Bytes had;
    if (FileExists(object) && ReadWhole(keyFile, had) == 0 &&
        std::string(had.begin(), had.end()) == key)
        return 0;
    RemoveFile(keyFile);
    RemoveStaleTemps(object);
    const std::string tmp = TempName(object);
    command.insert(command.end(), {"-o", tmp});
    std::fprintf(out, "%s: compiling %s\n", command[0].c_str(), object.c_str());
    int status = Spawn(command, quiet);
    const int err = errno;
    if (status == 0 && MoveReplace(tmp, object) != 0) status = 1;
    RemoveFile(tmp);
    errno = err;
    if (int rc = Told(command[0], status, p.program)) return rc;
    WriteWhole(keyFile, Bytes(key.begin(), key.end()));
    return 0;
}

int RuntimeObjects(const Prepared& p, const std::vector<std::string>& flags, bool quiet, FILE* out,
                   std::vector<std::string>& objects) {
    const BuildNames& n = p.names;
    std::error_code ec;
    std::string dir = JoinPath(p.vornPath, kObjectDir);
    fs::create_directories(dir, ec);
    // A runtime the user may not write to: its objects live with the project.
    const std::string probe = JoinPath(dir, "probe");
    if (ec || WriteWhole(probe, Bytes()) != 0) {
        dir = JoinPath(n.MainPath, kObjectDir);
        fs::create_directories(dir, ec);
    }
    RemoveFile(probe);
    std::string runtime;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(p.vornPath, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && !EqualNoCase(name, "VornApi.h") && name != kLockName)
            files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) runtime += Stamp(f);
    const std::string consts = Contents(JoinPath(n.MainPath, "consts.h"));
    const std::string api =
        Contents(JoinPath(n.MainPath, "ddecom.h")) + Contents(JoinPath(p.vornPath, "VornApi.h"));
    for (const char* s : kRuntimeSources) {
        // The program around VORNmain reads the project's headers; the other
        // sources are the same for every project (VORN_RUNTIME_OBJECTS).
        const bool project = std::string(s) == "apivorn.cpp";
        std::vector<std::string> cmd = {Compiler()};
        if (project)
            cmd.insert(cmd.end(), flags.begin(), flags.end());
        else
            cmd.insert(cmd.end(), {"-g", "-O0", "-Wall", "-Wno-write-strings",
                                   "-DVORN_RUNTIME_OBJECTS", "-I" + p.vornPath});
        cmd.insert(cmd.end(), {"-c", JoinPath(p.vornPath, s)});
        std::string key;
        for (const std::string& a : cmd) key += a + "\n";
        key += runtime + (project ? consts + api : "");
        const std::string name = fs::path(s).stem().string();
        std::string object;
        if (int rc = KeptObject(dir, name, key, cmd, p, quiet, out, object)) return rc;
        objects.push_back(object);
    }
#ifdef _WIN32
    // The runtime's menu, bound in as the driver's resource compiler does.
    const char* rc = std::getenv("VORN_WINDRES");
    std::vector<std::string> windres = {rc && *rc ? rc : "windres", "-I" + p.vornPath,
                                        JoinPath(p.vornPath, "apivorn.rc"), "-O", "coff"};
    std::string key;
    for (const std::string& a : windres) key += a + "\n";
    std::string object;
    if (int r = KeptObject(dir, "apivorn_res", key + runtime, windres, p, quiet, out, object))
        return r;
    objects.push_back(object);
#endif
    return 0;
}

// Generates the sources and compiles them: 0, 1 (a failure reported, or the
// compiler failed) or 2 (the compiler cannot be run).
int Build(const Prepared& p, FILE* out) {
    StderrReporter rep;
    RuntimeLock lock(p.vornPath);
    const std::string from = BuiltFrom(p);
    if (GenerateSources(p.files, p.vornPath, "", rep) != 0) return 1;
    const BuildNames& n = p.names;
    for (const std::string& f :
         {n.RulesH, n.RulesCpp, JoinPath(n.MainPath, "ddecom.h"),
          JoinPath(n.MainPath, "ddecom.cpp"), JoinPath(n.MainPath, "consts.h"),
          JoinPath(p.vornPath, "VornApi.h")})
        std::fprintf(out, "%s\n", f.c_str());

    const bool quiet = out == stderr;
    const std::vector<std::string> flags = {
        "-g", "-O0", "-Wall", "-Wno-write-strings", "-I" + n.MainPath, "-I" + p.vornPath};
    std::vector<std::string> objects;
    if (int rc = RuntimeObjects(p, flags, quiet, out, objects)) return rc;
    std::vector<std::string> cmd = {Compiler()};
    cmd.insert(cmd.end(), flags.begin(), flags.end());
    cmd.push_back(JoinPath(n.MainPath, "ddecom.cpp"));
    cmd.push_back(n.RulesCpp);
    cmd.insert(cmd.end(), objects.begin(), objects.end());
#ifdef _WIN32
    cmd.insert(cmd.end(), {"-mwindows", "-static"});
#endif
    // Linked under a name of its own and renamed once whole: a compiler
    // killed halfway never leaves a cut program under the program's name.
    RemoveStaleTemps(p.program);
    const std::string linked = TempName(p.program);
    cmd.insert(cmd.end(), {"-o", linked});
    std::fprintf(out, "%s: compiling and linking %s\n", cmd[0].c_str(), p.program.c_str());
    int status = Spawn(cmd, quiet);
    const int err = errno;
    if (status == 0) {
        if (int moved = MoveReplace(linked, p.program)) {
            Fail(p.program + ": " + SystemErrText(moved));
            status = 1;
        }
    }
    RemoveFile(linked);
    errno = err;
    if (int rc = Told(cmd[0], status, p.program)) return rc;
    const std::string built = from + Stamp(p.program);
    if (int e = WriteWhole(BuiltPath(p), Bytes(built.begin(), built.end())))
        Fail(BuiltPath(p) + ": " + SystemErrText(e) + "; the next run builds again");
    std::fprintf(out, "built %s\n", p.program.c_str());
    return 0;
}

}  // namespace

int CmdBuild(const Args& a) {
    Options o;
    if (!Parse(a, false, o)) {
        Fail(kBuildUsage);
        return 2;
    }
    Prepared p;
    if (int rc = Prepare(o, stdout, p)) return rc;
    return Build(p, stdout);
}

int BuildWhenStale(const std::string& file, const std::string* vornPath, std::string& program) {
    Options o;
    o.file = file;
    o.hasPath = vornPath != nullptr;
    if (vornPath) o.vornPath = *vornPath;
    // Standard output is the program's alone: the build speaks on standard error.
    Prepared p;
    if (int rc = Prepare(o, stderr, p)) return rc;
    if (!ProgramIsCurrent(p))
        if (int rc = Build(p, stderr)) return rc;
    program = p.program;
    return 0;
}

int CmdRun(const Args& a) {
    Options o;
    if (!Parse(a, true, o)) {
        Fail(kRunUsage);
        return 2;
    }
    std::string program;
    if (int rc = BuildWhenStale(o.file, o.hasPath ? &o.vornPath : nullptr, program)) return rc;
    std::vector<std::string> cmd = {program};
    cmd.insert(cmd.end(), o.programArgs.begin(), o.programArgs.end());
    const int status = Spawn(cmd, false);
    if (status < 0) {
        Fail(program + ": cannot run: " + std::strerror(errno));
        return 2;
    }
    return status;
}

}  // namespace vs
