// A file written piece by piece and moved into place only once complete, for
// outputs too large to build whole in memory. The target keeps its old content
// until the new one is complete and on disk.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <system_error>

namespace vs {

class SafeFile {
  public:
    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Creates a temporary of its own beside path (never an existing file or
    // link), with the target's permission bits. A target marked read-only is
    // refused (EACCES). 0, or errno.
    int Open(const std::string& path);
    bool IsOpen() const { return f_ != nullptr; }
    // A failed write is remembered and reported by Finish.
    void Write(const void* p, size_t n);
    // Closes and moves the temporary onto the target. 0, or errno; on failure
    // the temporary is removed and the target left alone.
    int Commit();

    // Commit in two steps, for files that must change together: Finish puts
    // the whole content on disk; Place then replaces the target, keeping its
    // old content aside when keepOld is set, so that Restore can put it back
    // (and Forget drops it once every file is in place). Restore moves the
    // old content back, or, when that move fails, removes the new file and
    // links the old content under its name again.
    int Finish();
    int Place(bool keepOld = false);
    int Restore();
    void Forget();

  private:
    void Discard();
    FILE* f_ = nullptr;
    std::string path_, tmp_, old_;
    int err_ = 0;
    bool finished_ = false, hadTarget_ = false;
};

// errno after a failed C library call, or fallback when it set none; the
// errno value of a file-system error (EIO when it has none).
int ErrnoOr(int fallback);
int ErrnoOf(const std::error_code& ec);

// An existing file without any write permission. Such a file counts as not
// writable, even for a user who could write it anyway.
bool MarkedReadOnly(const std::string& path);

// The temporaries SafeFile makes for path share this prefix (tests look for
// leftovers with it).
std::string TempPrefix(const std::string& path);
// A new name of that kind, used by nothing else.
std::string TempName(const std::string& path);

}  // namespace vs
