// vorn: the headless work of the workbench for scripts and CI.
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "vorn/commands.h"

namespace vs {
namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const Args&);
};

const Command kCommands[] = {
    {"show", "show FILE.vrn|.lse  the lines of the project or system window", CmdShow},
    {"dump", "dump FILE           a VORN file's content as JSON", CmdDump},
    {"renumber", "renumber FILE.rul   renumber the rules, write them and their index", CmdRenumber},
    {"check", "check [--gnu] FILE.vrn  check the rules of the project's systems", CmdCheck},
    {"generate", "generate FILE.vrn [--vorn-path DIR]  write the project's sources", CmdGenerate},
    {"build", "build FILE.vrn [--vorn-path DIR]  write the sources and build the program",
     CmdBuild},
    {"run", "run FILE.vrn [--vorn-path DIR] [-- ARGS]  build when needed and run the program",
     CmdRun},
};

int Usage(FILE* out) {
    std::fputs("usage: vorn COMMAND ARGS\n", out);
    for (const auto& c : kCommands) std::fprintf(out, "  vorn %s\n", c.usage);
    return out == stdout ? 0 : 2;
}

}  // namespace

void Fail(const std::string& text) {
    std::fprintf(stderr, "vorn: %s\n", text.c_str());
}

}  // namespace vs

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: no LF to CR LF translation.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    using namespace vs;
    if (argc < 2) return Usage(stderr);
    if (!std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "--help")) return Usage(stdout);
    for (const auto& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        int rc = c.run(Args(argv + 2, argv + argc));
        // Output that never arrived (a full disk, a closed pipe) is a failure.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            Fail(std::string("cannot write the output: ") + std::strerror(errno));
            return 1;
        }
        return rc;
    }
    Fail(std::string("unknown command '") + argv[1] + "'");
    return Usage(stderr);
}
