#include "core/safefile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vs {

namespace {

int ErrnoOr(int fallback) {
    return errno != 0 ? errno : fallback;
}

}  // namespace

SafeFile::~SafeFile() {
    Discard();
}

void SafeFile::Discard() {
    if (!f_) return;
    std::fclose(f_);
    f_ = nullptr;
    std::remove(tmp_.c_str());
}

int SafeFile::Open(const std::string& path) {
    Discard();
    path_ = path;
    tmp_ = path + ".vs~";  // the same temporary as WriteWhole
    err_ = 0;
    errno = 0;
    f_ = std::fopen(tmp_.c_str(), "wb");
    return f_ ? 0 : ErrnoOr(EACCES);
}

void SafeFile::Write(const void* p, size_t n) {
    if (!f_ || err_ || n == 0) return;
    errno = 0;
    if (std::fwrite(p, 1, n, f_) != n) err_ = ErrnoOr(EIO);
}

int SafeFile::Commit() {
    if (!f_) return EBADF;
    errno = 0;
    if (!err_ && std::fflush(f_) != 0) err_ = ErrnoOr(EIO);
    if (std::fclose(f_) != 0 && !err_) err_ = ErrnoOr(EIO);
    f_ = nullptr;
    if (!err_) {
        std::error_code ec;
        std::filesystem::rename(tmp_, path_, ec);
        if (ec) {
            std::error_condition c = ec.default_error_condition();
            err_ = c.category() == std::generic_category() ? c.value() : EIO;
        }
    }
    if (err_) std::remove(tmp_.c_str());
    return err_;
}

}  // namespace vs
