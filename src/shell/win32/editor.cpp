#include "shell/win32/editor.h"

#include "core/fileio.h"

const FileFilters kCppFilters = {{"Files (*.cpp)", "*.cpp"}, {"All Files (*.*)", "*.*"}};

std::string WindowTitle(HWND w) {
    char t[256] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

int SaveEditText(HWND edit, const std::string& path) {
    int n = GetWindowTextLengthA(edit);
    std::string text(size_t(n) + 1, '\0');
    n = GetWindowTextA(edit, text.data(), n + 1);
    return vs::WriteWhole(path, vs::Bytes(text.begin(), text.begin() + n));
}
