#include "core/safefile.h"

#include "core/hostpath.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vs {

int ErrnoOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

int ErrnoOf(const std::error_code& ec) {
    std::error_condition c = ec.default_error_condition();
    return c.category() == std::generic_category() ? c.value() : EIO;
}

namespace {

// A name no other save uses: the process, a counter and the clock.
std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    unsigned long long t = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long v = t * 0x9E3779B97F4A7C15ull ^ (unsigned long long)(counter++) << 32 ^
#ifdef _WIN32
                           (unsigned long long)_getpid();
#else
                           (unsigned long long)getpid();
#endif
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    for (int i = 0; i < 8; ++i, v /= 36) s += digits[v % 36];
    return s;
}

// Creates path exclusively: fails on any existing file, and on a link
// planted there rather than following it.
int CreateNew(const std::string& path, int mode) {
#ifdef _WIN32
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
#endif
}

// Puts what was written through the descriptor on disk.
int SyncFd(int fd) {
#ifdef _WIN32
    return _commit(fd) == 0 ? 0 : ErrnoOr(EIO);
#else
    return ::fsync(fd) == 0 ? 0 : ErrnoOr(EIO);
#endif
}

// Makes a rename in that directory durable, where the platform allows it.
void SyncDir(const std::string& path) {
#ifndef _WIN32
    std::string dir = fs::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)path;
#endif
}

}  // namespace

bool MarkedReadOnly(const std::string& path) {
    std::error_code ec;
    auto st = fs::status(HostPath(path), ec);
    auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return !ec && fs::exists(st) && (st.permissions() & writable) == fs::perms::none;
}

std::string TempPrefix(const std::string& path) {
    return path + ".vs~";
}

SafeFile::~SafeFile() {
    Discard();
    Forget();
}

void SafeFile::Discard() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
    if (!tmp_.empty()) std::remove(tmp_.c_str());
    tmp_.clear();
}

int SafeFile::Open(const std::string& stored) {
    Discard();
    Forget();
    const std::string path = HostPath(stored);
    path_ = path;
    err_ = 0;
    finished_ = false;
    std::error_code ec;
    auto st = fs::status(path, ec);
    hadTarget_ = !ec && fs::exists(st);
    if (hadTarget_ && MarkedReadOnly(path)) return EACCES;
    int mode = 0666;
    if (hadTarget_) mode = static_cast<int>(st.permissions() & fs::perms::mask);
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string tmp = TempPrefix(path) + UniqueSuffix();
        errno = 0;
        int fd = CreateNew(tmp, mode);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return ErrnoOr(EACCES);
        }
#ifndef _WIN32
        // The mode given to open is cut by the umask; the target's bits stay.
        if (hadTarget_) ::fchmod(fd, static_cast<mode_t>(mode));
#endif
        f_ = fdopen(fd, "wb");
        tmp_ = tmp;
        if (!f_) {
            int err = ErrnoOr(EIO);
#ifdef _WIN32
            _close(fd);
#else
            ::close(fd);
#endif
            Discard();
            return err;
        }
        return 0;
    }
    return EEXIST;
}

void SafeFile::Write(const void* p, size_t n) {
    if (!f_ || err_ || n == 0) return;
    errno = 0;
    if (std::fwrite(p, 1, n, f_) != n) err_ = ErrnoOr(EIO);
}

int SafeFile::Finish() {
    if (finished_) return err_;
    if (!f_) return err_ ? err_ : EBADF;
    errno = 0;
    if (!err_ && std::fflush(f_) != 0) err_ = ErrnoOr(EIO);
    if (!err_) err_ = SyncFd(fileno(f_));
    if (std::fclose(f_) != 0 && !err_) err_ = ErrnoOr(EIO);
    f_ = nullptr;
    if (err_) {
        Discard();
        return err_;
    }
    finished_ = true;
    return 0;
}

int SafeFile::Place(bool keepOld) {
    if (!finished_ || tmp_.empty()) return err_ ? err_ : EBADF;
    std::error_code ec;
    if (keepOld && hadTarget_) {
        // A second name for the old content, so that it can come back.
        old_ = TempPrefix(path_) + UniqueSuffix() + ".old";
        fs::create_hard_link(path_, old_, ec);
        if (ec) fs::copy_file(path_, old_, ec);
        if (ec) {
            old_.clear();
            err_ = ErrnoOf(ec);
            Discard();
            return err_;
        }
    }
    fs::rename(tmp_, path_, ec);
    if (ec) {
        err_ = ErrnoOf(ec);
        Discard();
        Forget();
        return err_;
    }
    tmp_.clear();
    SyncDir(path_);
    return 0;
}

int SafeFile::Commit() {
    if (int err = Finish()) return err;
    return Place();
}

int SafeFile::Restore() {
    std::error_code ec;
    if (!old_.empty()) {
        fs::rename(old_, path_, ec);
        if (!ec) old_.clear();
    } else if (!hadTarget_) {
        fs::remove(path_, ec);
    }
    return ec ? ErrnoOf(ec) : 0;
}

void SafeFile::Forget() {
    if (old_.empty()) return;
    std::remove(old_.c_str());
    old_.clear();
}

}  // namespace vs
