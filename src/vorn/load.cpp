/*
 * Turns a JSON text into a VORN file: the extension of OUT picks the format, the whole input is
 * read into memory, and the bytes are built there before the disk is touched. Each step that fails
 * reports one line through Fail and returns 1, so the write is reached only with an accepted text.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "core/fileio.h"
#include "core/reporter.h"
#include "vorn/commands.h"
#include "vorn/jsonfiles.h"

namespace vs {

namespace {

// The JSON text of a file, or of standard input for "-".
int ReadInput(const std::string& file, std::string& text) {
    if (file != "-") {
        Bytes b;
        if (int err = ReadWhole(file, b)) return err;
        text.assign(b.begin(), b.end());
        return 0;
    }
    char buf[64 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) text.append(buf, n);
    // fread gives 0 both at the end and on an error; ferror tells the two apart.
    return std::ferror(stdin) ? EIO : 0;
}

int Load(const std::string& json, const std::string& out) {
    const JsonKind* kind = KindOfFile(out);
    if (!kind) {
        Fail(out + ": no VORN file format for its extension");
        return 1;
    }
    if (PathTooLong(out)) return 1;
    std::string text;
    if (int err = ReadInput(json, text)) {
        Fail(json + ": " + SystemErrText(err));
        return 1;
    }
    Bytes b;
    std::string error;
    if (!LoadJson(text, *kind, b, error)) {
        Fail(json + ": " + error);
        return 1;
    }
    // Through a temporary beside it: a failed write leaves OUT as it was.
    if (int err = WriteWhole(out, b)) {
        Fail(out + ": " + SystemErrText(err));
        return 1;
    }
    return 0;
}

}  // namespace

Run SetupLoad(CLI::App& cmd) {
    struct Opts {
        std::string json, out;
    };
    auto o = std::make_shared<Opts>();
    cmd.add_option("FILE", o->json, "the JSON that vorn dump prints (- for standard input)")
        ->required();
    cmd.add_option("OUT", o->out, "the VORN file to write; its extension names its format")
        ->required();
    cmd.footer(
        "A JSON that does not fit the format is refused, naming the key; nothing is "
        "written then.");
    // Parsing fills the options after this function has returned, so the closure shares ownership
    // of them and reads them when run.
    return [o] { return Load(o->json, o->out); };
}

}  // namespace vs
