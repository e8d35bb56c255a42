/*
 * Writes a file under a temporary name beside its target and renames it onto the target when
 * complete. The calls run Open, Write as often as needed, then Commit, or Finish and Place with
 * Restore or Forget after them. The first error stays in err_ and stops later writes. A name in
 * tmp_ or old_ stands for a file that this object still has to remove or move.
 */
#include "core/safefile.h"

#include "core/disk.h"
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

// Callers set errno to 0 before the call they test, or an older error would be reported.
int ErrnoOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

// The default condition turns a system's own code into an errno value where the two correspond.
int ErrnoOf(const std::error_code& ec) {
    std::error_condition c = ec.default_error_condition();
    return c.category() == std::generic_category() ? c.value() : EIO;
}

namespace {

// A name no other save uses: the process, a counter and the clock.
std::string UniqueSuffix() {
    // Atomic, so that saves on several threads get different counts.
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

std::string TempName(const std::string& path) {
    return TempPrefix(path) + UniqueSuffix();
}

// Drops what was left unfinished. A file already placed stays, but its kept old content goes, so
// Restore has to come before.
SafeFile::~SafeFile() {
    Discard();
    Forget();
}

// Safe to repeat: it closes and removes what is still there, then forgets the names.
void SafeFile::Discard() {
    if (f_) std::fclose(f_);
    f_ = nullptr;
    if (!tmp_.empty()) DiskRemove(tmp_);
    tmp_.clear();
}

int SafeFile::Open(const std::string& stored) {
    // The object can be used again; leftovers of the previous file go first, including old content
    // kept for Restore.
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
        std::string tmp = TempName(path);
        errno = 0;
        int fd = DiskCreate(tmp, mode);
        if (fd < 0) {
            // The name is taken: try another, up to 16 times.
            if (errno == EEXIST) continue;
            return ErrnoOr(EACCES);
        }
#ifndef _WIN32
        // The mode given to open is cut by the umask; the target's bits stay.
        if (hadTarget_) ::fchmod(fd, static_cast<mode_t>(mode));
#endif
        f_ = fdopen(fd, "wb");
        // Set before the test below, so that Discard removes the new file when fdopen fails.
        tmp_ = tmp;
        if (!f_) {
            // Saved first, as closing may change errno. The descriptor needs its own close, since
            // there is no stream for Discard to close.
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
    err_ = DiskWrite(f_, p, n);
}

int SafeFile::Finish() {
    // A second call repeats the result instead of closing twice.
    if (finished_) return err_;
    if (!f_) return err_ ? err_ : EBADF;
    if (!err_) err_ = DiskFlush(f_);
    errno = 0;
    // The stream is closed even after a failed write, and is gone even when fclose fails, so f_ is
    // cleared in both cases. An earlier error is kept over that of the close.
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
    // Needs a successful Finish. After a first Place tmp_ is empty, so a second one returns EBADF.
    if (!finished_ || tmp_.empty()) return err_ ? err_ : EBADF;
    if (keepOld && hadTarget_) {
        // A second name for the old content, so that it can come back.
        old_ = TempName(path_) + ".old";
        if (int err = DiskLinkOrCopy(path_, old_)) {
            // A failed copy may have left a part behind.
            DiskRemove(old_);
            old_.clear();
            err_ = err;
            Discard();
            return err_;
        }
    }
    if (int err = DiskRename(tmp_, path_)) {
        err_ = err;
        Discard();
        Forget();
        return err_;
    }
    tmp_.clear();
    return 0;
}

int SafeFile::Commit() {
    if (int err = Finish()) return err;
    return Place();
}

int SafeFile::Restore() {
    // Without a target before Open, undoing means removing the new file. With one, the old content
    // can return only after Place was called with keepOld.
    if (old_.empty()) return hadTarget_ ? 0 : DiskRemove(path_);
    int err = DiskRename(old_, path_);
    if (err) {
        // A pair half replaced is worse than a moment without the file: the
        // new one goes and the old content takes its name again.
        err = DiskRemove(path_);
        if (!err) err = DiskLinkOrCopy(old_, path_);
        if (err) return err;
        DiskRemove(old_);
    }
    old_.clear();
    return 0;
}

void SafeFile::Forget() {
    if (old_.empty()) return;
    DiskRemove(old_);
    old_.clear();
}

}  // namespace vs
