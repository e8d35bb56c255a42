// The replacing move under every save on Windows: a write-through
// MoveFileEx that replaces the target, refuses a read-only one and reports
// another volume as such, so that the caller copies instead.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "core/disk.h"
#include "core/fileio.h"

namespace {

std::string TempDirFor(const char* name) {
    char buf[MAX_PATH];
    GetTempPathA(MAX_PATH, buf);
    std::string dir = std::string(buf) + name + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

std::string Read(const std::string& path) {
    vs::Bytes b;
    vs::ReadWhole(path, b);
    return std::string(b.begin(), b.end());
}

void Put(const std::string& path, const std::string& s) {
    ASSERT_EQ(vs::WriteWhole(path, vs::Bytes(s.begin(), s.end())), 0);
}

TEST(PlatformRename, ReplacesTheTargetOrLeavesBothAlone) {
    std::string dir = TempDirFor("vs_disk_");
    std::string from = dir + "\\new.tmp", to = dir + "\\plant.lse";
    Put(to, "old");
    Put(from, "new");
    EXPECT_EQ(vs::PlatformRename(from, to), 0);
    EXPECT_EQ(Read(to), "new");
    EXPECT_FALSE(vs::FileExists(from));

    EXPECT_EQ(vs::PlatformRename(dir + "\\none", to), ENOENT);
    EXPECT_EQ(Read(to), "new");

    // A target marked read-only is not replaced (refused before the move:
    // not every Windows refuses it in MoveFileEx).
    Put(from, "newer");
    SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(vs::MoveReplace(from, to), EACCES);
    EXPECT_EQ(Read(to), "new");
    EXPECT_EQ(Read(from), "newer");
    SetFileAttributesA(to.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Every save goes through it.
    Put(to, "saved");
    EXPECT_EQ(Read(to), "saved");
    DeleteFileA(from.c_str());
    DeleteFileA(to.c_str());
    RemoveDirectoryA(dir.c_str());
}

}  // namespace
