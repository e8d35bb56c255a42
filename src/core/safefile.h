// A file written piece by piece and moved into place only once complete, for
// outputs too large to build whole in memory. The target keeps its old content
// until Commit succeeds.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace vs {

class SafeFile {
  public:
    SafeFile() = default;
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Creates the temporary beside path. 0, or errno.
    int Open(const std::string& path);
    bool IsOpen() const { return f_ != nullptr; }
    // A failed write is remembered and reported by Commit.
    void Write(const void* p, size_t n);
    // Closes and moves the temporary onto the target. 0, or errno; on failure
    // the temporary is removed and the target left alone.
    int Commit();

  private:
    void Discard();
    FILE* f_ = nullptr;
    std::string path_, tmp_;
    int err_ = 0;
};

}  // namespace vs
