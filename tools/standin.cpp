// The Windows face of a tool stand-in (bcc32.exe, brc32.exe): runs the
// script of its own name beside it (bcc32.sh, brc32.sh) with its own
// arguments and standard handles, and ends with the script's exit status.
// Wine starts a Unix program but neither waits for it nor hands back its
// status, so the script leaves its status in a file that this waits for.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The command line after the program word, quoted or not.
std::string Arguments() {
    const char* s = GetCommandLineA();
    if (*s == '"') {
        ++s;
        while (*s && *s != '"') ++s;
        if (*s) ++s;
    } else {
        while (*s && *s != ' ' && *s != '\t') ++s;
    }
    return s;
}

void Say(const std::string& text) {
    DWORD n;
    std::string line = text + "\r\n";
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), DWORD(line.size()), &n, nullptr);
}

}  // namespace

int main() {
    char self[MAX_PATH];
    DWORD len = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (len == 0 || len >= MAX_PATH) return 1;
    std::string script(self, len);
    script = script.substr(0, script.rfind('.')) + ".sh";

    char dir[MAX_PATH], status[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, dir) || !GetTempFileNameA(dir, "vsb", 0, status)) {
        Say("stand-in: no temporary file for the exit status");
        return 1;
    }
    DeleteFileA(status);
    SetEnvironmentVariableA("VS_STANDIN_STATUS", status);

    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string cmd = "\"" + script + "\"" + Arguments();
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                        &pi)) {
        Say("stand-in: " + script + " could not be started (error " +
            std::to_string(GetLastError()) + ")");
        return 1;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    // A compile of the whole runtime takes seconds; an hour means the
    // script died without leaving its status.
    for (int waited = 0; waited < 3600 * 10; ++waited) {
        FILE* f = std::fopen(status, "rb");
        if (f) {
            int rc = 1;
            bool read = std::fscanf(f, "%d", &rc) == 1;
            std::fclose(f);
            DeleteFileA(status);
            return read ? rc : 1;
        }
        Sleep(100);
    }
    Say("stand-in: " + script + " left no exit status");
    return 1;
}
