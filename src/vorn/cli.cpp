// The command line of vorn: its commands, its options and its exit codes.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "core/hostpath.h"
#include "vorn/commands.h"

namespace vs {
namespace {

struct Command {
    const char* name;
    const char* help;
    Run (*setup)(CLI::App&);
};

// One line each; `vorn --help` lists them in this order.
const Command kCommands[] = {
    {"show", "the lines of the project or system window", SetupShow},
    {"check", "check the rules of the project's systems, as the Debug command", SetupCheck},
    {"dump", "a VORN file's content as JSON", SetupDump},
    {"load", "write a VORN file from the JSON that dump prints", SetupLoad},
    {"new-project", "write a new, empty project file (New VORN, then Save As)", SetupNewProject},
    {"new-system", "write a new, empty system file (New System, then Save As)", SetupNewSystem},
    {"renumber", "renumber the rules and write the rule index, as the rule editor's save",
     SetupRenumber},
    {"generate", "write the project's sources, as Compile does",
     [](CLI::App& c) { return PassArgs(c, CmdGenerate); }},
    {"build", "write the sources and build the program api+base with the runtime",
     [](CLI::App& c) { return PassArgs(c, CmdBuild); }},
    {"run", "build the program when needed and run it",
     [](CLI::App& c) { return PassArgs(c, CmdRun); }},
    {"test", "run the project's test cases, with the rule parts they never ran", SetupTest},
    {"lsp", "the language server of rules files for editors, over standard input and output",
     SetupLsp},
};

int Usage(const CLI::App& app, const CLI::Error& e) {
    std::string see = "vorn";
    for (const CLI::App* sub : app.get_subcommands()) see += " " + sub->get_name();
    Fail(std::string("usage: ") + e.what() + " (see '" + see + " --help')");
    return 2;
}

}  // namespace

}  // namespace vs

int vs::VornMain(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on every platform: no LF to CR LF translation.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    using namespace vs;
    CLI::App app("vorn: the headless work of the VornStudio workbench", "vorn");
    app.require_subcommand(1);
    app.fallthrough();
    app.footer(
        "Exit codes: 0 success, 1 findings or a failure reported, 2 usage or cannot run.\n"
        "Paths stored by the workbench under Wine name drives: Z: is / (as in Wine);\n"
        "map others with --drive X:=DIR or VORN_DRIVES='X:=DIR;Y:=DIR'.");
    std::vector<std::string> drives;
    app.add_option("--drive", drives, "where a drive of the stored paths lies (X:=DIR)")
        ->type_name("X:=DIR");

    // Only the command named is set up when it comes first: the others are
    // needed for help and usage errors alone, and a run starts sooner.
    const Command* named = nullptr;
    for (const auto& c : kCommands)
        if (argc > 1 && std::strcmp(argv[1], c.name) == 0) named = &c;
    Run run;
    for (const auto& c : kCommands) {
        if (named && named != &c) continue;
        CLI::App* sub = app.add_subcommand(c.name, c.help);
        Run r = c.setup(*sub);
        sub->callback([&run, r] { run = r; });
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, std::cout, std::cerr);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, std::cout, std::cerr);
    } catch (const CLI::ParseError& e) {
        return Usage(app, e);
    }

#ifndef _WIN32
    // Windows opens the stored paths itself; here each drive is a directory.
    DriveMap map = WineDrives();
    std::string bad;
    const char* env = std::getenv("VORN_DRIVES");
    if (env && !AddDrives(map, env, &bad)) {
        Fail("VORN_DRIVES: '" + bad + "' is not X:=DIR");
        return 2;
    }
    for (const auto& d : drives) {
        if (!AddDrive(map, d)) {
            Fail("--drive: '" + d + "' is not X:=DIR");
            return 2;
        }
    }
    UseDriveMap(&map);
#endif

    int rc = run ? run() : 2;
#ifndef _WIN32
    for (const auto& p : UnmappedPaths())
        Fail(p + ": drive " + p.substr(0, 2) + " is not mapped (--drive " + p.substr(0, 2) +
             "=DIR or VORN_DRIVES)");
    UseDriveMap(nullptr);
#endif
    // Output that never arrived (a full disk, a closed pipe) is a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Fail(std::string("cannot write the output: ") + std::strerror(errno));
        return 1;
    }
    return rc;
}
