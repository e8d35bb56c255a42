#include "core/safefile.h"

#include "core/disk.h"
#include "core/fileio.h"
#include "core/hostpath.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vs {

namespace {

constexpr size_t kTokenSize = 8;
// The longest a file name may be, and what the longest name made beside a
// target adds to it (".vs~", the token, ".old").
constexpr size_t kNameMax = 255;
constexpr size_t kTempExtra = 4 + kTokenSize + 4;
constexpr const char* kSlashes = "/\\";

}  // namespace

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
    for (size_t i = 0; i < kTokenSize; ++i, v /= 36) s += digits[v % 36];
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
    // The longest name made from it (a kept-aside old content) must fit
    // wherever the target's own name fits: a long name is cut for it, and
    // ends with a hash of the whole name, so that two names that differ only
    // past the cut (heat.rul and heat.siz) keep temporaries of their own.
    size_t slash = path.find_last_of(kSlashes);
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    if (path.size() - base <= kNameMax - kTempExtra) return path + ".vs~";
    uint32_t h = 2166136261u;  // FNV-1a
    for (size_t i = base; i < path.size(); ++i) h = (h ^ uint8_t(path[i])) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", unsigned(h));
    return path.substr(0, base + kNameMax - kTempExtra - 8) + hex + ".vs~";
}

std::string TempName(const std::string& path) {
    return TempPrefix(path) + UniqueSuffix();
}

std::string KeptAsideName(const std::string& path, const std::string& token) {
    return TempPrefix(path) + token + ".old";
}

namespace {

bool IsToken(std::string_view s) {
    if (s.size() != kTokenSize) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// A regular file (a link is never ours), made by this user.
bool OursToRemove(const fs::directory_entry& e) {
    std::error_code ec;
    if (!e.is_regular_file(ec) || e.is_symlink(ec)) return false;
#ifndef _WIN32
    struct stat st;
    if (::lstat(e.path().c_str(), &st) != 0 || st.st_uid != ::geteuid()) return false;
#endif
    return true;
}

}  // namespace

void RemoveStaleTemps(const std::string& path, std::chrono::seconds age) {
    const std::string prefix = TempPrefix(path);
    const fs::path p(prefix);
    const std::string start = p.filename().string();
    std::error_code ec;
    fs::path dir = p.parent_path();
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
    std::vector<fs::directory_entry> temps;
    std::vector<std::string> kept;  // tokens of old contents still kept aside
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        size_t mark = name.rfind(".vs~");
        if (mark == std::string::npos) continue;
        std::string_view rest = std::string_view(name).substr(mark + 4);
        if (rest.size() == kTokenSize + 4 && rest.substr(kTokenSize) == ".old" &&
            IsToken(rest.substr(0, kTokenSize)))
            kept.emplace_back(rest.substr(0, kTokenSize));
        else if (name.size() == start.size() + kTokenSize && name.starts_with(start) &&
                 IsToken(rest))
            temps.push_back(*it);
    }
    const auto now = fs::file_time_type::clock::now();
    for (const auto& e : temps) {
        std::string token = e.path().filename().string().substr(start.size());
        // A save that stopped between its renames is undone by its own pair.
        if (std::find(kept.begin(), kept.end(), token) != kept.end()) continue;
        auto t = e.last_write_time(ec);
        if (ec || now - t < age || !OursToRemove(e)) continue;
        DiskRemove(e.path().string());
    }
}

int RecoverTogether(const std::vector<std::string>& stored) {
    if (stored.size() < 2) return 0;
    std::vector<std::string> paths;
    for (const auto& s : stored) {
        std::string p = HostPath(s);
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(p, ec))) {
            fs::path target = fs::canonical(p, ec);
            if (!ec) p = target.string();
        }
        paths.push_back(p);
    }
    // Old contents are kept aside under the token of the save, for every file
    // but the last; the last file's temporary is still there exactly when
    // the save stopped before it was placed.
    std::vector<std::string> tokens;
    for (size_t i = 0; i + 1 < paths.size(); ++i) {
        const fs::path p(TempPrefix(paths[i]));
        const std::string start = p.filename().string();
        std::error_code ec;
        fs::path dir = p.parent_path();
        fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (name.size() != start.size() + kTokenSize + 4 || !name.starts_with(start) ||
                !name.ends_with(".old") || !OursToRemove(*it))
                continue;
            std::string token = name.substr(start.size(), kTokenSize);
            if (IsToken(token) && std::find(tokens.begin(), tokens.end(), token) == tokens.end())
                tokens.push_back(token);
        }
    }
    int first = 0;
    for (const auto& token : tokens) {
        std::error_code ec;
        bool undo = fs::is_regular_file(fs::symlink_status(TempPrefix(paths.back()) + token, ec));
        for (size_t i = 0; i < paths.size(); ++i) {
            int err = 0;
            std::string old = KeptAsideName(paths[i], token);
            if (i + 1 < paths.size() && fs::exists(fs::symlink_status(old, ec))) {
                err = undo ? DiskRename(old, paths[i]) : 0;
                // Killed before its rename, a file is still the old content's
                // second name, and a rename between two names of one file
                // does nothing: the kept-aside name goes on its own.
                if (!err && fs::exists(fs::symlink_status(old, ec))) err = DiskRemove(old);
            }
            if (undo) DiskRemove(TempPrefix(paths[i]) + token);
            if (err && !first) first = err;
        }
    }
    return first;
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

int WritableTarget(const std::string& stored, std::string& path) {
    path = HostPath(stored);
    std::error_code ec;
    // A link is saved through: the file it names is replaced and the link
    // stays. A link that names nothing is refused rather than followed.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path target = fs::canonical(path, ec);
        if (ec) return ErrnoOf(ec);
        path = target.string();
    }
    auto st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return 0;
    if (!fs::is_regular_file(st)) return kNotARegularFile;
    if (MarkedReadOnly(path)) return EACCES;
#ifndef _WIN32
    // The directory may let this user replace a file he may not write.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return ErrnoOr(EACCES);
#endif
    return 0;
}

int SafeFile::Open(const std::string& stored, const std::string& token) {
    Discard();
    Forget();
    err_ = 0;
    finished_ = false;
    if (int err = WritableTarget(stored, path_)) return err;
    const std::string& path = path_;
    std::error_code ec;
    auto st = fs::status(path, ec);
    hadTarget_ = !ec && fs::exists(st);
    int mode = 0666;
    if (hadTarget_) mode = static_cast<int>(st.permissions() & fs::perms::mask);
    RemoveStaleTemps(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        token_ = token.empty() ? UniqueSuffix() : token;
        std::string tmp = TempPrefix(path) + token_;
        errno = 0;
        int fd = DiskCreate(tmp, mode);
        if (fd < 0) {
            if (errno == EEXIST && token.empty()) continue;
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
    if (!finished_ || tmp_.empty()) return err_ ? err_ : EBADF;
    if (keepOld && hadTarget_) {
        // A second name for the old content, so that it can come back.
        old_ = KeptAsideName(path_, token_);
        if (int err = DiskLinkOrCopy(path_, old_)) {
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
