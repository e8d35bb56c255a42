#include "core/fileio.h"

#include "core/safefile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vs {

namespace {

struct File {
    FILE* f = nullptr;
    File(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {}
    ~File() {
        if (f) std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
};

// Asks for large pages for a large buffer not yet touched: faulting in a
// fresh page at a time is most of the cost of reading a large file.
void LargePages(void* p, size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t kHuge = size_t(2) << 20;
    if (n < 2 * kHuge) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (uintptr_t(p) + page - 1) & ~(page - 1);
    const uintptr_t to = (uintptr_t(p) + n) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}

// Reads at most maxBytes of a regular file into out, in one read sized by
// the file. Out is a vector or a string.
template <class Out>
int ReadRegular(const std::string& path, Out& out, size_t maxBytes, size_t room) {
    out.clear();
    // A device or a pipe could be endless or never answer: only regular files
    // are read, and never more than they hold.
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (ec) return ErrnoOf(ec);
    if (!fs::is_regular_file(st)) return kNotARegularFile;
    auto size = fs::file_size(path, ec);
    if (ec) return ErrnoOf(ec);
    size_t want = size < maxBytes ? size_t(size) : maxBytes;
    errno = 0;
    File f(path, "rb");
    if (!f.f) return ErrnoOr(ENOENT);
    // Straight into out, not through the stream's own buffer.
    std::setvbuf(f.f, nullptr, _IONBF, 0);
    if (room > 0) out.reserve(want + room);
    LargePages(out.data(), out.capacity());
    out.resize(want);
    size_t got = std::fread(out.data(), 1, want, f.f);
    out.resize(got);
    if (got < want && std::ferror(f.f)) return ErrnoOr(EIO);
    return 0;
}

}  // namespace

int ReadWhole(const std::string& path, Bytes& out, size_t maxBytes) {
    return ReadRegular(path, out, maxBytes, 0);
}

int ReadText(const std::string& path, std::string& out, size_t room) {
    return ReadRegular(path, out, SIZE_MAX, room);
}

long long FileSize(const std::string& path) {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(n);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

int WriteWhole(const std::string& path, const Bytes& data) {
    SafeFile f;
    if (int err = f.Open(path)) return err;
    f.Write(data.data(), data.size());
    return f.Commit();
}

int CopyReplace(const std::string& from, const std::string& to) {
    Bytes data;
    if (int err = ReadWhole(from, data)) return err;
    return WriteWhole(to, data);
}

int MoveReplace(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return ENOENT;
    if (MarkedReadOnly(to)) return EACCES;  // a read-only target is not replaced
    fs::rename(from, to, ec);
    if (!ec) return 0;
    if (ErrnoOf(ec) != EXDEV) return ErrnoOf(ec);
    // Another file system: copy beside the target, rename it within the
    // target's directory, then let the source go.
    if (int err = CopyReplace(from, to)) return err;
    return RemoveFile(from);
}

int RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return ec ? ErrnoOf(ec) : 0;
}

bool CanOpenReadWrite(const std::string& path) {
    if (MarkedReadOnly(path)) return false;
    File f(path, "r+b");
    return f.f != nullptr;
}

}  // namespace vs
