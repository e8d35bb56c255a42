// Text output of the generators: a binary file with CR LF line ends, written
// through a temporary so that a failed generation leaves the old file whole.
#pragma once
#include <string>
#include <string_view>

#include "core/safefile.h"

namespace vs {

class TextOut {
  public:
    // 0, or errno.
    int Open(const std::string& path) { return file_.Open(path); }
    // The text as it is (any length), then a CR LF when ret is 1.
    void WriteFile(std::string_view text, int ret) {
        file_.Write(text.data(), text.size());
        if (ret == 1) Return();
    }
    void Return() { file_.Write("\r\n", 2); }
    // Moves the file into place. 0, or errno (the old file is left alone).
    int Commit() { return file_.Commit(); }
    const std::string& Path() const { return file_.Path(); }

  private:
    SafeFile file_;
};

}  // namespace vs
