// vorn lsp: the language server over standard input and output. The
// protocol is LspServer's; this only moves framed messages.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include "vorn/commands.h"
#include "vorn/lspserver.h"

namespace vs {

namespace {

// Flushes after every message, because a piped stdout is buffered and the client would keep
// waiting for its reply.
bool Send(const Json& msg) {
    const std::string s = Framed(msg);
    return std::fwrite(s.data(), 1, s.size(), stdout) == s.size() && std::fflush(stdout) == 0;
}

int Serve(const std::string& project) {
#ifdef _WIN32
    // Text mode would turn CRLF into LF, so the byte counts in the frame headers would no longer
    // match.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    namespace fs = std::filesystem;
    std::error_code ec;
    // The process id keeps servers running at the same time out of each other's directory.
    const fs::path scratch = fs::temp_directory_path(ec) / ("vorn-lsp-" + std::to_string(getpid()));
    LspServer server(scratch.string(), project);
    std::string body, error;
    int rc = 1;  // the input ended without "exit"
    while (ReadFramed(std::cin, body, error)) {
        if (!error.empty()) {
            Fail("lsp: " + error);
            continue;
        }
        // With exceptions off, bad text gives a discarded value, answered with a null id since no
        // request id could be read.
        Json msg = Json::parse(body, nullptr, false);
        std::vector<Json> out;
        if (msg.is_discarded())
            out.push_back({{"jsonrpc", "2.0"},
                           {"id", nullptr},
                           {"error", {{"code", -32700}, {"message", "not JSON"}}}});
        else
            out = server.Handle(msg);
        bool sent = true;
        // After one failed send the rest are skipped, and the loop ends with rc still 1.
        for (const Json& m : out) sent = sent && Send(m);
        if (!sent) break;
        // Tested only after the replies are sent, so none is lost on exit.
        if (server.Exited()) {
            rc = server.ExitCode();
            break;
        }
    }
    if (!error.empty() && !server.Exited()) Fail("lsp: " + error);
    fs::remove_all(scratch, ec);
    return rc;
}

}  // namespace

Run SetupLsp(CLI::App& cmd) {
    // Shared with the returned closure, because CLI11 fills the string through a reference after
    // this function has returned.
    auto project = std::make_shared<std::string>();
    cmd.add_option("--project", *project,
                   "the project file (.vrn) to try first for every rules file opened");
    cmd.footer(
        "Speaks the Language Server Protocol on standard input and output: diagnostics,\n"
        "completion, hover, symbols, definitions and semantic tokens for rules files.\n"
        "Exit codes: 0 after shutdown and exit, 1 when the input ends first.");
    return [project] { return Serve(*project); };
}

}  // namespace vs
