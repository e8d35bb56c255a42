// What the harnesses share: a scratch directory of their own for the readers
// that take a path, and a failed check that stops the run with a message.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/fixed.h"

namespace fuzz {

// Saves sync their data to disk: on tmpfs that costs nothing, so the
// directory is made there when the machine has one.
inline const std::string& Dir() {
    // Never destroyed: the exit handler that removes it runs after the
    // destructors of statics made before it was registered.
    static const std::string& dir = *[] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("vs_fuzz_" + std::to_string(::getpid()));
        fs::remove_all(d, ec);
        fs::create_directories(d);
        std::atexit([] {
            std::error_code e;
            fs::remove_all(Dir(), e);
        });
        return new std::string(d.string());
    }();
    return dir;
}

inline std::string Path(std::string_view name) {
    return Dir() + "/" + std::string(name);
}

inline void Put(const std::string& path, const uint8_t* p, size_t n) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (n && std::fwrite(p, 1, n, f) != n) std::abort();
    std::fclose(f);
}
inline void Put(const std::string& path, const vs::Bytes& b) {
    Put(path, b.data(), b.size());
}
inline void Put(const std::string& path, std::string_view s) {
    Put(path, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// A difference between two ways of doing the same thing is a crash.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
inline void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

}  // namespace fuzz
