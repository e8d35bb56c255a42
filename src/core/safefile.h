// A file written piece by piece and moved into place only once complete, for
// outputs too large to build whole in memory. The target keeps its old content
// until the new one is complete and on disk.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>
#include <system_error>

namespace vs {

class SafeFile {
  public:
    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Creates a temporary of its own beside path (never an existing file or
    // link), with the target's permission bits; a link is saved through to
    // the file it names. A target the user may not write, or one marked
    // read-only, is refused (EACCES), and so is one that is not a regular
    // file (kNotARegularFile). Files that change together share the token of
    // the first (Token()), so that a save stopped between its renames can
    // be told apart (RecoverTogether). 0, kNotARegularFile, or errno.
    int Open(const std::string& path, const std::string& token = {});
    const std::string& Token() const { return token_; }
    // The file replaced (a link's own file).
    const std::string& Path() const { return path_; }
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
    std::string path_, tmp_, old_, token_;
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
// leftovers with it): path.vs~, with a name too long for it cut so that every
// name made from it fits where the target's name fits.
std::string TempPrefix(const std::string& path);
// A new name of that kind, used by nothing else.
std::string TempName(const std::string& path);
// Where Place(true) keeps a target's old content, for the save of that token.
std::string KeptAsideName(const std::string& path, const std::string& token);

// A save's target as it is replaced: path itself, or the file a link names.
// 0, or why it may not be written (as SafeFile::Open).
int WritableTarget(const std::string& stored, std::string& path);

// Removes the temporaries of path's earlier saves that were never finished
// (the save killed): only plain files of this user with a temporary's name,
// not changed for age, and never one whose save kept an old content aside
// (RecoverTogether settles those). Every SafeFile::Open does it.
void RemoveStaleTemps(const std::string& path, std::chrono::seconds age = std::chrono::hours(1));

// Files saved together, in the order they are placed (Place(true) for all
// but the last): a save stopped between its renames left old contents kept
// aside. While the last file's temporary is still there, the save had not
// placed it: the old contents go back and the temporaries go (the files are
// all old again); otherwise every file was placed and the kept-aside copies
// go. Called before a pair is opened or saved. 0, or the first errno.
int RecoverTogether(const std::vector<std::string>& paths);

}  // namespace vs
