// Whole-file reads and writes. Writes never go through a file that did not
// open, and a file being replaced keeps its old content until the new content
// is safely on disk. Failures return the C library's errno value so callers
// can hand it to Reporter::GetErr.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed.h"

namespace vs {

// What ReadWhole returns for a directory, a device or a pipe.
constexpr int kNotARegularFile = 0x7001;

// Asks for large pages for a large buffer not yet touched (Linux): faulting
// in a fresh page at a time is most of the cost of filling a large buffer.
void LargePages(void* p, size_t n);
// Reads at most maxBytes of a regular file (the rest is left unread). 0,
// kNotARegularFile, or errno.
int ReadWhole(const std::string& path, Bytes& out, size_t maxBytes = SIZE_MAX);
// Opens a regular file for reading, into f, and tells its size when asked.
// 0, kNotARegularFile, or errno.
int OpenRegular(const std::string& path, std::FILE*& f, uint64_t* size = nullptr);
// The whole text of a regular file, read straight into the string; empty
// for a file that cannot be read.
std::string ReadText(const std::string& path);
// The whole text of a regular file, for reading only: mapped where the
// system can (a large file then costs neither a copy nor fresh pages to copy
// into), read into memory otherwise. Empty for a file that cannot be read.
class FileText {
  public:
    FileText() = default;
    explicit FileText(const std::string& path);
    ~FileText();
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;
    std::string_view View() const { return map_ ? std::string_view(map_, size_) : copy_; }

  private:
    const char* map_ = nullptr;
    size_t size_ = 0;
    std::string copy_;
};
// Size of an existing file, or -1.
long long FileSize(const std::string& path);
bool FileExists(const std::string& path);
// Writes the file through a temporary beside it, then moves it into place; a
// read-only target is refused (EACCES).
int WriteWhole(const std::string& path, const Bytes& data);
// Files one save changes together: each is written whole beside its target
// first, then all are put in place in order; a failure puts back those
// already replaced, so that the files on disk are all old or all new. 0, or
// the first errno.
struct FileChange {
    std::string path;
    Bytes data;
};
int ReplaceTogether(const std::vector<FileChange>& files);
// Moves a file onto a target, replacing it (a target a save refuses is refused);
// across file systems the content is copied first, the target is only
// replaced once the copy is complete, and a source that cannot then be
// removed is an error.
int MoveReplace(const std::string& from, const std::string& to);
// Copies a file onto a target, replacing it once the copy is complete.
int CopyReplace(const std::string& from, const std::string& to);
// 0, or errno. A missing file is not an error.
int RemoveFile(const std::string& path);
// Files that go together: each is first moved aside, and a failure brings
// back those already moved, so that all stay or all go. 0, or the first errno.
int RemoveTogether(const std::vector<std::string>& paths);
// A file can be opened for both reading and writing (exists and is writable).
bool CanOpenReadWrite(const std::string& path);

}  // namespace vs
