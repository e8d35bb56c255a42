#include "driver/win32/toolrun.h"

namespace {

ToolHook& Hook() {
    static ToolHook hook;
    return hook;
}

// How often the output so far is looked at while a tool runs.
constexpr DWORD kRefreshMs = 500;

// Waits for the process while this thread's windows go on answering. After a
// quit message only the process is waited for.
void WaitAnswering(HANDLE process, const ToolRequest& rq, ToolAnswer& a) {
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, kRefreshMs, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0 || r == WAIT_FAILED) return;
        if (r == WAIT_TIMEOUT) {
            if (rq.whileRunning) rq.whileRunning();
            continue;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                a.quit = true;
                WaitForSingleObject(process, INFINITE);
                PostQuitMessage(int(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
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
    // Waiting on the handle, not polling the exit code: a tool may end with 259.
    WaitAnswering(pi.hProcess, rq, a);
    if (!GetExitCodeProcess(pi.hProcess, &a.exitCode)) a.exitCode = DWORD(-1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return a;
}
