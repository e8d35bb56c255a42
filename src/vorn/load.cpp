#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <memory>
#include <string>

#include "core/fileio.h"
#include "core/reporter.h"
#include "core/safefile.h"
#include "vorn/commands.h"
#include "vorn/jsonfiles.h"

namespace vs {

namespace {

// The JSON text of a file, or of standard input for "-"; EFBIG beyond
// kLoadMost bytes.
int ReadInput(const std::string& file, Bytes& text) {
    if (file != "-") {
        std::error_code ec;
        uintmax_t size = std::filesystem::file_size(file, ec);
        if (!ec && size > kLoadMost) return EFBIG;
        return ReadWhole(file, text);
    }
    // Standard input from a file: its size says it at once.
    struct stat st;
    if (fstat(fileno(stdin), &st) == 0 && S_ISREG(st.st_mode) && uintmax_t(st.st_size) > kLoadMost)
        return EFBIG;
    char buf[64 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) {
        if (text.size() + n > kLoadMost) return EFBIG;
        text.insert(text.end(), buf, buf + n);
    }
    return std::ferror(stdin) ? EIO : 0;
}

int Load(const std::string& json, const std::string& out) {
    const JsonKind* kind = KindOfFile(out);
    if (!kind) {
        Fail(out + ": no VORN file format for its extension");
        return 1;
    }
    if (PathTooLong(out)) return 1;
    Bytes text;
    if (int err = ReadInput(json, text)) {
        Fail(json + ": " +
             (err == EFBIG ? "more than " + std::to_string(kLoadMost) +
                                 " bytes; no VORN file's JSON is as large"
                           : SystemErrText(err)));
        return 1;
    }
    // Written as it is parsed, to a temporary beside OUT that replaces it
    // only once complete: a refusal or a failed write leaves OUT as it was.
    // A target that cannot be written is named only after the JSON is found
    // good, as a refused JSON is the first thing to say.
    SafeFile file;
    const int openErr = file.Open(out);
    const ByteSink write = [&](const uint8_t* p, size_t n) {
        if (openErr == 0) file.Write(p, n);
    };
    std::string error;
    bool loaded = false;
    try {
        loaded = LoadJson(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                          *kind, write, error);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read it";
    }
    if (!loaded) {
        Fail(json + ": " + error);
        return 1;
    }
    if (int err = openErr ? openErr : file.Commit()) {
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
