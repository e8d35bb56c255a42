#include "driver/win32/toolrun.h"

namespace {

ToolHook& Hook() {
    static ToolHook hook;
    return hook;
}

}  // namespace

void SetToolHook(ToolHook hook) {
    Hook() = std::move(hook);
}

ToolAnswer RunTool(const ToolRequest& rq) {
    if (Hook()) return Hook()(rq);
    ToolAnswer a;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = si.hStdError = rq.output;
    // CreateProcess may write into the command line. The output handle is
    // inherited, so everything the tool prints lands in the file.
    std::string cmd = rq.commandLine;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr,
                        rq.directory.empty() ? nullptr : rq.directory.c_str(), &si, &pi)) {
        a.error = GetLastError();
        return a;
    }
    a.started = true;
    // Waiting on the handle, not on the exit code: a tool may end with 259.
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return a;
}
