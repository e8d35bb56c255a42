/*
 * Wraps the create, write, flush, rename and remove calls, turning their failures into errno
 * values. Each Disk call first asks DiskFaultAt, so an injected failure returns before the disk is
 * touched. The fault is one global pointer whose counters Check advances, and only for calls of
 * the fault's own kind.
 */
#include "core/disk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/safefile.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vs {

namespace disk_detail {

// Not owned: the object must outlive its use here, until SetDiskFault(nullptr).
DiskFault* fault = nullptr;

int Check(DiskOp op) {
    DiskFault* f = fault;
    if (!f || f->op != op) return 0;
    ++f->seen;
    // With nth 2, call 1 passes and call 2 fails; call 3 fails only if always is set.
    if (f->seen == f->nth || (f->always && f->seen > f->nth)) {
        // _Exit runs no destructors and flushes no streams, so temporaries stay behind as after a
        // kill.
        if (f->exitCode) std::_Exit(f->exitCode);
        ++f->failed;
        return f->err;
    }
    return 0;
}

}  // namespace disk_detail

void SetDiskFault(DiskFault* f) {
    disk_detail::fault = f;
}

int DiskCreate(const std::string& path, int mode) {
    if (int err = DiskFaultAt(DiskOp::Create)) {
        errno = err;
        return -1;
    }
#ifdef _WIN32
    (void)mode;
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
#endif
}

int DiskLinkOrCopy(const std::string& from, const std::string& to) {
    if (int err = DiskFaultAt(DiskOp::Create)) return err;
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    // A successful copy clears ec, so the failed link is not reported. Neither call replaces an
    // existing target.
    if (ec) fs::copy_file(from, to, ec);
    return ec ? ErrnoOf(ec) : 0;
}

int DiskWrite(std::FILE* f, const void* p, size_t n) {
    if (int err = DiskFaultAt(DiskOp::Write)) return err;
    errno = 0;
    return std::fwrite(p, 1, n, f) == n ? 0 : ErrnoOr(EIO);
}

int DiskFlush(std::FILE* f) {
    if (int err = DiskFaultAt(DiskOp::Flush)) return err;
    errno = 0;
    // The order matters: fsync reaches only what fflush has already handed to the system.
    if (std::fflush(f) != 0) return ErrnoOr(EIO);
#ifdef _WIN32
    return _commit(fileno(f)) == 0 ? 0 : ErrnoOr(EIO);
#else
    return ::fsync(fileno(f)) == 0 ? 0 : ErrnoOr(EIO);
#endif
}

int DiskRename(const std::string& from, const std::string& to) {
    if (int err = DiskFaultAt(DiskOp::Rename)) return err;
    return PlatformRename(from, to);
}

int DiskRemove(const std::string& path) {
    if (int err = DiskFaultAt(DiskOp::Remove)) return err;
    std::error_code ec;
    fs::remove(path, ec);
    return ec ? ErrnoOf(ec) : 0;
}

#ifndef _WIN32
int PlatformRename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return ErrnoOf(ec);
    // The new name is durable only once its directory is on disk too.
    std::string dir = fs::path(to).parent_path().string();
    // A bare file name has an empty parent, hence ".". Failing to open the directory is no error,
    // as the rename has already happened.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return 0;
}
#endif

}  // namespace vs
