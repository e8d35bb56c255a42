// A fresh directory for each test, removed when the test ends, and small
// helpers for the binary files the tests build by hand.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/fixed.h"

// The path is made from the test's name and the process id, so a test can have one such object: a
// second would empty the directory of the first. It has to be created while a test runs, as
// current_test_info() is null otherwise.
class ScratchDir {
  public:
    ScratchDir() {
        const auto* t = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("vs_") + t->test_suite_name() + "_" + t->name() + "_" +
                           std::to_string(::getpid());
        // Parameterized tests have slashes in their names, which would make nested directories.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which would end the program from
        // a destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would remove the directory while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& str() const { return dir_; }
    std::string Path(std::string_view name) const { return dir_ + "/" + std::string(name); }

  private:
    std::string dir_;
};

inline void WriteBytes(const std::string& path, const vs::Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same.
inline vs::Bytes ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return vs::Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, std::string_view s) {
    WriteBytes(path, vs::Bytes(s.begin(), s.end()));
}

// Name records (.aux, .rst) built field by field.
inline vs::Bytes NameFile(std::initializer_list<std::string_view> names) {
    // Names are padded with zeros to the record size and must not be longer than it, or they would
    // run into the next record.
    vs::Bytes b(names.size() * vs::kNameRecord, 0);
    size_t at = 0;
    for (auto n : names) {
        std::copy(n.begin(), n.end(), b.begin() + at);
        at += vs::kNameRecord;
    }
    return b;
}

inline void MakeReadOnly(const std::string& path) {
    using std::filesystem::perms;
    std::filesystem::permissions(path,
                                 perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
}
