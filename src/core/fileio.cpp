/*
 * Reads whole files through OpenRegular, which hands back an open stream only for a regular file,
 * and replaces files through SafeFile or the Disk calls. Stored paths pass through HostPath before
 * the file system sees them. Operations on several files work in two phases: first everything that
 * can be prepared or moved aside, then the final step, with an undo for what was already done.
 * Results are 0 or an error number, except in the readers that return text, where failure looks
 * like an empty file.
 */
#include "core/fileio.h"

#include "core/disk.h"
#include "core/hostpath.h"
#include "core/safefile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/stat.h>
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

}  // namespace

void LargePages(void* p, size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t kHuge = size_t(2) << 20;
    // Below 4 MiB the buffer might not contain even one aligned 2 MiB page, so no advice is given.
    if (n < 2 * kHuge) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // The start rounds up and the end rounds down, so the advice never touches memory outside the
    // buffer. With 4096-byte pages, a start of 0x1010 becomes 0x2000.
    const uintptr_t from = (uintptr_t(p) + page - 1) & ~(page - 1);
    const uintptr_t to = (uintptr_t(p) + n) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)p;
    (void)n;
#endif
}

// On success the caller owns f and must close it; on every failure f is null.
int OpenRegular(const std::string& stored, std::FILE*& f, uint64_t* size) {
    const std::string path = HostPath(stored);
    f = nullptr;
    // A device or a pipe could be endless or never answer: only regular files
    // are read.
    std::error_code ec;
    // status follows links, so a link to a regular file is accepted.
    auto st = fs::status(path, ec);
    if (ec) return ErrnoOf(ec);
    if (!fs::is_regular_file(st)) return kNotARegularFile;
    if (size) {
        *size = fs::file_size(path, ec);
        if (ec) return ErrnoOf(ec);
    }
    errno = 0;
    f = std::fopen(path.c_str(), "rb");
    return f ? 0 : ErrnoOr(ENOENT);
}

int ReadWhole(const std::string& path, Bytes& out, size_t maxBytes) {
    out.clear();
    std::FILE* raw = nullptr;
    uint64_t size = 0;
    if (int err = OpenRegular(path, raw, &size)) return err;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(raw, std::fclose);
    // Never more than the file holds, in one read sized by it, straight into
    // out rather than through the stream's own buffer.
    size_t want = size < maxBytes ? size_t(size) : maxBytes;
    // Must come before the first read on the stream.
    std::setvbuf(f.get(), nullptr, _IONBF, 0);
    out.reserve(want);
    // Between reserve and resize on purpose: resize fills the buffer with zeros, which touches the
    // pages, and the advice is for pages not yet touched.
    LargePages(out.data(), out.capacity());
    out.resize(want);
    size_t got = std::fread(out.data(), 1, want, f.get());
    // A file that shrank after its size was taken gives a short read without ferror; out is then
    // cut to what was read and the result is 0.
    out.resize(got);
    if (got < want && std::ferror(f.get())) return ErrnoOr(EIO);
    return 0;
}

std::string ReadText(const std::string& path) {
    std::FILE* raw = nullptr;
    uint64_t size = 0;
    if (path.empty() || OpenRegular(path, raw, &size) != 0) return {};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(raw, std::fclose);
    std::setvbuf(f.get(), nullptr, _IONBF, 0);  // straight into the string
    std::string s;
    s.reserve(size_t(size));
    LargePages(s.data(), s.capacity());  // fewer page faults for a large file
    s.resize(size_t(size));
    s.resize(std::fread(s.data(), 1, s.size(), f.get()));
    return s;
}

FileText::FileText(const std::string& path) {
#if defined(__linux__)
    std::FILE* raw = nullptr;
    if (path.empty() || OpenRegular(path, raw) != 0) return;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(raw, std::fclose);
    struct stat st;
    // A length of 0 cannot be mapped, so an empty file goes on to ReadText, as does a failed
    // mapping.
    if (fstat(fileno(f.get()), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // The mapping stays valid after f closes the file on return; the destructor unmaps it.
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                       fileno(f.get()), 0);
        if (p != MAP_FAILED) {
            map_ = static_cast<const char*>(p);
            size_ = size_t(st.st_size);
            return;
        }
    }
#endif
    copy_ = ReadText(path);
}

FileText::~FileText() {
#if defined(__linux__)
    if (map_) munmap(const_cast<char*>(map_), size_);
#endif
}

long long FileSize(const std::string& stored) {
    const std::string path = HostPath(stored);
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(n);
}

bool FileExists(const std::string& stored) {
    const std::string path = HostPath(stored);
    std::error_code ec;
    // A directory, or a path whose status cannot be read, counts as not existing.
    return fs::is_regular_file(path, ec);
}

int WriteWhole(const std::string& path, const Bytes& data) {
    SafeFile f;
    if (int err = f.Open(path)) return err;
    f.Write(data.data(), data.size());
    return f.Commit();
}

// Every file is opened, written and finished before the first is placed, so an error in that phase
// returns with no target replaced by this call.
int ReplaceTogether(const std::vector<FileChange>& files) {
    std::vector<std::string> paths;
    for (const auto& c : files) paths.push_back(c.path);
    // Runs before new temporaries are made for the same paths.
    RecoverTogether(paths);
    std::vector<std::unique_ptr<SafeFile>> out;
    for (const auto& c : files) {
        out.push_back(std::make_unique<SafeFile>());
        // The first file opens with an empty token; the later ones get the first one's token,
        // which ties the set together.
        const std::string token = out.size() > 1 ? out[0]->Token() : std::string();
        if (int err = out.back()->Open(c.path, token)) return err;
        out.back()->Write(c.data.data(), c.data.size());
        if (int err = out.back()->Finish()) return err;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        // The argument is true for all but the last file: with three files, true, true, false.
        // Nothing placed after the last can fail, so it never needs restoring. If file 2 fails,
        // the loop below restores 1, then 0.
        if (int err = out[i]->Place(i + 1 < out.size())) {
            while (i-- > 0) out[i]->Restore();
            return err;
        }
    }
    // Only once all files are in place, since Restore may be needed until then.
    for (auto& f : out) f->Forget();
    return 0;
}

int CopyReplace(const std::string& from, const std::string& to) {
    Bytes data;
    // The source is read completely first, so a read error leaves the target alone.
    if (int err = ReadWhole(from, data)) return err;
    return WriteWhole(to, data);
}

int MoveReplace(const std::string& storedFrom, const std::string& storedTo) {
    const std::string from = HostPath(storedFrom);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return ENOENT;
    std::string to;
    if (int err = WritableTarget(storedTo, to)) return err;  // as a save would
    int err = DiskRename(from, to);
    // Returns success as well as failure; only EXDEV, where nothing has moved, goes on to the
    // copy.
    if (err != EXDEV) return err;
    // Another file system: copy beside the target, rename it within the
    // target's directory, then let the source go.
    if ((err = CopyReplace(from, to))) return err;
    // The source goes last, so a failed copy never loses it. If removing it fails, both files
    // exist and the error is returned.
    return RemoveFile(from);
}

int RemoveFile(const std::string& path) {
    return DiskRemove(HostPath(path));
}

int RemoveTogether(const std::vector<std::string>& paths) {
    std::vector<std::pair<std::string, std::string>> aside;
    int err = 0;
    for (const auto& stored : paths) {
        const std::string p = HostPath(stored);
        std::error_code ec;
        // symlink_status looks at the link itself, so a dangling link is still removed. Missing
        // paths are skipped, and so is a path listed twice, which has already been moved.
        if (!fs::exists(fs::symlink_status(p, ec))) continue;
        std::string tmp = TempName(p);
        // The name is recorded in aside only after its rename succeeded, so the loop below handles
        // just the files really moved.
        if ((err = DiskRename(p, tmp))) break;
        aside.emplace_back(p, tmp);
    }
    for (const auto& [p, tmp] : aside) {
        // With err 0 the set-aside files are deleted; otherwise each is renamed back, or linked or
        // copied back if that fails. The temporary is removed only after such a link or copy
        // succeeded, so the content always keeps a name.
        if (!err) {
            DiskRemove(tmp);  // a leftover under a temporary name harms nothing
        } else if (DiskRename(tmp, p) != 0 && DiskLinkOrCopy(tmp, p) == 0) {
            DiskRemove(tmp);
        }
    }
    return err;
}

bool CanOpenReadWrite(const std::string& stored) {
    const std::string path = HostPath(stored);
    if (MarkedReadOnly(path)) return false;
    // Mode "r+b" neither creates nor truncates, so the probe leaves the content as it was; File
    // closes it on return.
    File f(path, "r+b");
    return f.f != nullptr;
}

}  // namespace vs
