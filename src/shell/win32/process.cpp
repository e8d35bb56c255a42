#include "shell/win32/process.h"

namespace {

// The shell library pulls many others in when it loads: loaded when a file
// is first opened with its program, not before the first window.
using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
ShellExecuteFn ShellOpen() {
    static const ShellExecuteFn f = [] {
        HMODULE m = LoadLibraryA("shell32.dll");
        return m ? reinterpret_cast<ShellExecuteFn>(
                       reinterpret_cast<void*>(GetProcAddress(m, "ShellExecuteA")))
                 : nullptr;
    }();
    return f;
}

ProcessHook& Hook() {
    static ProcessHook hook;
    return hook;
}

// Closes a handle when it goes out of scope.
struct Handle {
    HANDLE h = nullptr;
    ~Handle() {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

// Waits for the process while this thread's windows answer; a quit message
// ends the wait and is posted again for the message loop. A process that
// outlives the time it was given is ended.
void WaitAnswering(HANDLE process, DWORD timeoutMs, ProcessAnswer& a) {
    const DWORD start = GetTickCount();  // differences survive its wrap
    for (;;) {
        DWORD left = INFINITE;
        if (timeoutMs != INFINITE) {
            DWORD spent = GetTickCount() - start;
            left = spent >= timeoutMs ? 0 : timeoutMs - spent;
        }
        DWORD w = MsgWaitForMultipleObjects(1, &process, FALSE, left, QS_ALLINPUT);
        if (w == WAIT_TIMEOUT) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
            a.timedOut = true;
            break;
        }
        if (w != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                a.quit = true;
                PostQuitMessage(int(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    GetExitCodeProcess(process, &a.exitCode);
}

}  // namespace

void SetProcessHook(ProcessHook hook) {
    Hook() = std::move(hook);
}

ProcessAnswer StartProcess(const ProcessRequest& rq) {
    if (Hook()) return Hook()(rq);
    ProcessAnswer a;
    if (rq.open) {
        // Values above 32 mean it started.
        ShellExecuteFn open = ShellOpen();
        if (!open) {
            a.error = GetLastError();
            return a;
        }
        INT_PTR rc =
            INT_PTR(open(nullptr, "open", rq.commandLine.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        a.started = rc > 32;
        if (!a.started) a.error = DWORD(rc);
        return a;
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (rq.place.right > rq.place.left) {
        si.dwFlags = STARTF_USEPOSITION | STARTF_USESIZE;
        si.dwX = DWORD(rq.place.left);
        si.dwY = DWORD(rq.place.top);
        si.dwXSize = DWORD(rq.place.right - rq.place.left);
        si.dwYSize = DWORD(rq.place.bottom - rq.place.top);
    }
    if (rq.show) {
        si.dwFlags |= STARTF_USESHOWWINDOW;
        si.wShowWindow = WORD(rq.show);
    }
    Handle out;
    if (!rq.outputFile.empty()) {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        out.h = CreateFileA(rq.outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out.h == INVALID_HANDLE_VALUE) {
            a.error = GetLastError();
            return a;
        }
        si.dwFlags |= STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = si.hStdError = out.h;
    }
    // CreateProcess may write into the command line.
    std::string cmd = rq.commandLine;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, out.h ? TRUE : FALSE, 0, nullptr,
                        rq.directory.empty() ? nullptr : rq.directory.c_str(), &si, &pi)) {
        a.error = GetLastError();
        return a;
    }
    Handle process{pi.hProcess}, thread{pi.hThread};
    a.started = true;
    if (rq.wait) WaitAnswering(pi.hProcess, rq.timeoutMs, a);
    return a;
}
