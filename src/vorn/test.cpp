// vorn test: the project's test cases run against its Linux program (built
// when stale, as vorn run does), one line per case, the rule parts and
// results no case reached, JUnit XML; and a case recorded from standard input.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "codegen/cases.h"
#include "core/fileio.h"
#include "core/fixed.h"
#include "model/projectdoc.h"
#include "vorn/commands.h"

namespace vs {

namespace fs = std::filesystem;

namespace {

// SetupTest binds each field to an option, and Test reads them after parsing. An empty string
// means the option was not given; jobs and timeout keep these defaults.
struct Opts {
    std::string file, cases, junit, only, record, vornPath;
    int jobs = 1;
    int timeout = 60;
};

// On failure text is left as it was, so the caller must look at the result before using it.
bool ReadText(const std::string& path, std::string& text) {
    Bytes b;
    if (ReadWhole(path, b) != 0) return false;
    text.assign(b.begin(), b.end());
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    return WriteWhole(path, Bytes(text.begin(), text.end())) == 0;
}

// The result is the command's exit code, 0 or 2. The message has already been given through Fail,
// so a caller only passes the code on.
int OpenProject(const std::string& file, CasesProject& p) {
    ProjectDoc pro;
    if (OpenProjectDoc(FitField(file), pro) != 0) {
        Fail(file + ": Open Error");
        return 2;
    }
    std::string error;
    if (!ReadCasesProject(FilesOf(pro), p, error)) {
        Fail(error);
        return 2;
    }
    return 0;
}

#ifndef _WIN32
// The program with `input` on its standard input and VORN_REPORT naming a
// file in dir; its output is kept in dir. The report, or a failure.
std::string RunProgram(const std::string& program, const std::string& dir, const std::string& input,
                       int timeout, Report& report) {
    const std::string in = dir + "/in", out = dir + "/out", rep = dir + "/report.json";
    // Input and output go through files, not pipes: the parent only polls, and a full pipe that
    // nobody reads would block the program until its timeout.
    if (!WriteText(in, input)) return "cannot write " + in;
    std::vector<std::string> env;
    // An inherited VORN_REPORT is dropped (12 is the length of the name with its equals sign).
    // With two entries the program could find the old one first and write its report elsewhere.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VORN_REPORT=", 12) != 0) env.push_back(*e);
    env.push_back("VORN_REPORT=" + rep);
    std::vector<char*> envp;
    // These pointers lead into env's strings, so env must be complete by now; another push_back
    // could move the strings and leave the pointers dangling.
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string prog = program;
    char* argv[] = {prog.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid;
    // posix_spawn does not search PATH, so program must be a path. It returns the error number
    // itself, which is why the message below uses e and not errno.
    int e = posix_spawn(&pid, argv[0], &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (e != 0) return program + ": cannot run: " + std::strerror(e);
    // A program that never ends (a loop in a rule) fails its case, not the run.
    int status = 0;
    // The steady clock keeps the limit right when the system time is changed during a run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    for (;;) {
        // With WNOHANG the call gives 0 while the program still runs, which leads on to the
        // deadline check and the short sleep. Asking before checking the deadline means a program
        // that has just ended is still accepted.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return program + ": " + std::strerror(errno);
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait comes to an end. It collects the
            // child, which would otherwise stay as a zombie, and repeats when a signal interrupts
            // it.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return "the program did not end within " + std::to_string(timeout) + " s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The exit status is judged before the report is read, so a program that wrote a report and
    // then crashed still fails its case.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return WIFEXITED(status)
                   ? "the program ended with status " + std::to_string(WEXITSTATUS(status))
                   : "the program was killed by signal " + std::to_string(WTERMSIG(status));
    std::string text, why;
    if (!ReadText(rep, text))
        return "the program wrote no report (is its runtime older than this vorn?)";
    if (!ParseReport(text, report, why)) return "the program's report is damaged: " + why;
    // The empty string means success; every other return is the text of the failure.
    return "";
}
#else
// The same signature as above lets Record and Test compile on Windows, where Test returns before
// reaching it.
std::string RunProgram(const std::string&, const std::string&, const std::string&, int, Report&) {
    return "the Windows program reads no items from standard input";
}
#endif

// A directory of its own for the runs' files, removed at the end.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        std::error_code ec;
        std::string t = (fs::temp_directory_path(ec) / "vorn-test-XXXXXX").string();
#ifndef _WIN32
        // mkdtemp replaces the six X characters in t itself, so path is taken from t afterwards.
        // On failure path stays empty, which callers must check.
        if (mkdtemp(t.data())) path = t;
#endif
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code form does not throw for a file that cannot be removed, as a destructor
        // must not.
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// All groups of standard input go to one start of the program, and its report becomes the
// expectations of the new case. Returns 1 when the program fails and 2 when a directory or file
// does.
int Record(const Opts& o, const CasesProject& p, const std::string& program,
           const std::string& casesPath) {
    std::string input(std::istreambuf_iterator<char>(std::cin), {});
    auto runs = SplitGroups(input);
    ScratchDir dir;
    if (dir.path.empty()) {
        Fail("cannot make a temporary directory");
        return 2;
    }
    Report r;
    std::string failure = RunProgram(program, dir.path, InputOf(runs), o.timeout, r);
    if (!failure.empty()) {
        Fail(failure);
        return 1;
    }
    std::string old, text, error;
    // A missing cases file is fine and leaves old empty. One that exists but cannot be read must
    // stop here, or the write below would replace its cases with the new one alone.
    if (fs::exists(casesPath) && !ReadText(casesPath, old)) {
        Fail(casesPath + ": cannot read it");
        return 2;
    }
    // The whole new text is composed before the file is opened for writing, so a refused case
    // leaves the file untouched.
    if (!AppendCase(old, casesPath, RecordCase(o.record, runs, r, p.results), text, error)) {
        Fail(error);
        return 2;
    }
    if (!WriteText(casesPath, text)) {
        Fail(casesPath + ": cannot write it: " + std::strerror(errno));
        return 2;
    }
    std::printf("%s: case %s recorded (%zu run%s)\n", casesPath.c_str(), o.record.c_str(),
                runs.size(), runs.size() == 1 ? "" : "s");
    return 0;
}

// The cases are loaded before the build, so a mistake in them is reported without waiting for a
// compiler.
int Test(const Opts& o) {
#ifdef _WIN32
    // The Windows program is a window: it takes its items through DDE.
    Fail("vorn test runs the Linux program; run it on Linux (or beside Wine)");
    return 2;
#endif
    if (PathTooLong(o.file)) return 2;
    CasesProject p;
    if (int rc = OpenProject(o.file, p)) return rc;
    const std::string casesPath = o.cases.empty() ? CasesFileFor(o.file) : o.cases;

    std::vector<Case> cases;
    // When recording, the cases file need not exist yet; Record reads it itself.
    if (o.record.empty()) {
        std::string error;
        if (!LoadCases(casesPath, p, cases, error)) {
            Fail(error);
            return 2;
        }
        if (!o.only.empty()) {
            // The name must match exactly. Finding none is an error, since an empty run would
            // otherwise count as passed.
            std::erase_if(cases, [&](const Case& c) { return c.name != o.only; });
            if (cases.empty()) {
                Fail(casesPath + ": no case named \"" + o.only + "\"");
                return 2;
            }
        }
    }

    std::string program;
    if (int rc = BuildWhenStale(o.file, o.vornPath.empty() ? nullptr : &o.vornPath, program))
        return rc;
    if (!o.record.empty()) return Record(o, p, program, casesPath);

    ScratchDir dir;
    if (dir.path.empty()) {
        Fail("cannot make a temporary directory");
        return 2;
    }
    // Each case gets a subdirectory named by its index, so cases running at the same time do not
    // overwrite each other's in, out and report.json.
    CasesRun run = RunCases(p, o.file, cases, o.jobs, [&](size_t i, const Case& c, Report& r) {
        const std::string sub = dir.path + "/" + std::to_string(i);
        std::error_code ec;
        // An error here is not lost: RunProgram then cannot write its input file and fails the
        // case.
        fs::create_directory(sub, ec);
        return RunProgram(program, sub, InputOf(c.runs), o.timeout, r);
    });
    // The lines are printed before the XML is written, so the outcomes are seen even when that
    // file fails and the exit code becomes 2.
    for (const std::string& l : CasesLines(casesPath, cases, run, false))
        std::printf("%s\n", l.c_str());
    if (!o.junit.empty()) {
        std::string suite = fs::path(o.file).stem().string();
        if (!WriteText(o.junit, JUnitXml(suite, run.outcomes))) {
            Fail(o.junit + ": cannot write it: " + std::strerror(errno));
            return 2;
        }
    }
    // The result is reduced to 0 or 1, because an exit status keeps only eight bits and a count of
    // 256 would read as success.
    return run.failed ? 1 : 0;
}

}  // namespace

// CLI11 writes into the fields of Opts while parsing, after this function has returned. The shared
// pointer held by the returned function keeps them alive until then and through the run.
Run SetupTest(CLI::App& cmd) {
    auto o = std::make_shared<Opts>();
    cmd.add_option("FILE", o->file, "the project file (.vrn)")->required();
    cmd.add_option("CASES", o->cases,
                   "the cases file (default: NAME_cases.json beside the project)");
    cmd.add_option("--junit", o->junit, "also write the outcomes as JUnit XML to this file")
        ->type_name("FILE");
    cmd.add_option("-j", o->jobs, "run N cases at a time")
        ->type_name("N")
        ->check(CLI::Range(1, 256));
    cmd.add_option("--case", o->only, "run only the case of this name")->type_name("NAME");
    cmd.add_option("--record", o->record,
                   "run the NAME=VALUE groups of standard input and add a case of this name "
                   "expecting what the program concluded")
        ->type_name("NAME");
    cmd.add_option("--timeout", o->timeout, "seconds a case's program may take (60)")
        ->type_name("S")
        ->check(CLI::Range(1, 86400));
    cmd.add_option("--vorn-path", o->vornPath, "the runtime's directory (as vorn run)")
        ->type_name("DIR");
    cmd.footer(
        "Exit codes: 0 every case passed (or a case recorded), 1 a case failed, 2 cannot run.");
    return [o] { return Test(*o); };
}

}  // namespace vs
