// Every change the workbench makes on disk goes through these few calls, so
// that a test can make the N-th create, write, flush, rename or remove fail
// and check what a save leaves behind. Without a fault set, a call costs one
// test of a pointer more than the C library call under it.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>

namespace vs {

enum class DiskOp { Create, Write, Flush, Rename, Remove };

// The N-th call of one kind fails (counted from 1), once or from then on.
struct DiskFault {
    DiskOp op = DiskOp::Write;
    int nth = 1;
    bool always = false;
    int err = EIO;
    int exitCode = 0;  // not 0: the process ends there at once, as if killed
    int seen = 0;      // calls of that kind so far
    int failed = 0;    // of which failed
};

// Tests only: the fault applies until cleared (nullptr); one at a time.
void SetDiskFault(DiskFault* f);

namespace disk_detail {
extern DiskFault* fault;
int Check(DiskOp op);
}  // namespace disk_detail

// The errno a call of that kind must fail with, or 0.
inline int DiskFaultAt(DiskOp op) {
    return disk_detail::fault ? disk_detail::Check(op) : 0;
}

// Creates path exclusively (never an existing file, never through a link)
// for writing with the given mode. A descriptor, or -1 with errno set.
int DiskCreate(const std::string& path, int mode);
// A new name for an existing file, or a copy when links are not to be had. 0, or errno.
int DiskLinkOrCopy(const std::string& from, const std::string& to);
// All of it, or errno.
int DiskWrite(std::FILE* f, const void* p, size_t n);
// The stream's buffer handed to the system and put on disk. 0, or errno.
int DiskFlush(std::FILE* f);
// Replaces to by from; on disk before it returns where the platform allows
// (the directory synced, or a write-through move on Windows). 0, or errno
// (EXDEV across file systems: nothing has changed).
int DiskRename(const std::string& from, const std::string& to);
// 0, or errno. A missing file is not an error.
int DiskRemove(const std::string& path);

// The platform's own replacing move; tests of the platform call it directly.
int PlatformRename(const std::string& from, const std::string& to);

}  // namespace vs
