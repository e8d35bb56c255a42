/*
 * Helpers shared by the commands: messages on standard error, the path length test and the adapter
 * for commands that parse their own arguments.
 */
#include <CLI/CLI.hpp>
#include <cstdio>

#include "core/fixed.h"
#include "vorn/commands.h"

namespace vs {

void Fail(const std::string& text) {
    std::fprintf(stderr, "vorn: %s\n", text.c_str());
}

Answer StderrReporter::Message(std::string_view text, std::string_view caption, unsigned) {
    // The views need not end in a zero byte, so each is printed by its length.
    std::fprintf(stderr, "vorn: %.*s: %.*s\n", int(caption.size()), caption.data(),
                 int(text.size()), text.data());
    // Nobody is asked: every message box counts as answered with Ok.
    return Answer::Ok;
}

void StderrReporter::FileErr(int err, const std::string& file) {
    // Code 0 means no error and prints nothing.
    if (err) Fail(file + ": " + SystemErrText(err));
}

bool PathTooLong(const std::string& path) {
    if (path.size() < kPathField) return false;
    Fail(path + ": path too long for the file format (" + std::to_string(path.size()) +
         " characters; a path field holds " + std::to_string(kPathField - 1) + ")");
    return true;
}

Run PassArgs(CLI::App& cmd, int (*run)(const Args&)) {
    cmd.allow_extras();
    cmd.prefix_command();
    // Its options are its own: none falls through to vorn's (--drive goes
    // before the command name).
    cmd.fallthrough(false);
    // The closure keeps a bare pointer, so cmd must outlive it, and remaining() has the arguments
    // only after parsing.
    CLI::App* c = &cmd;
    return [c, run] { return run(c->remaining()); };
}

}  // namespace vs
