// The one way the workbench and the compiler driver start another program,
// so that tests can answer it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

struct ProcessRequest {
    std::string commandLine;
    std::string directory;   // empty: the current directory
    std::string outputFile;  // empty: inherit; else standard output and error go there
    // Wait for it to end and take its exit code; this thread's windows go on
    // answering meanwhile.
    bool wait = false;
    // commandLine is a document or address, opened by the program the user
    // has for it (a browser for a page); directory, outputFile and wait do
    // not apply.
    bool open = false;
    // Where its first window goes (screen coordinates); empty: where it likes.
    RECT place{};
    // How its first window shows (SW_SHOWMINNOACTIVE ...); 0: as it likes.
    int show = 0;
    // When waited for: the most milliseconds it may take; then it is ended
    // and the answer says timedOut.
    DWORD timeoutMs = INFINITE;
};
struct ProcessAnswer {
    bool started = false;
    DWORD exitCode = 0;  // when waited for
    DWORD error = 0;     // GetLastError() when it did not start
    // The quit message came while waiting (the program is ending): it was
    // posted again, and the wait ended before the process did.
    bool quit = false;
    bool timedOut = false;  // ended after timeoutMs
};
using ProcessHook = std::function<ProcessAnswer(const ProcessRequest&)>;
void SetProcessHook(ProcessHook hook);

ProcessAnswer StartProcess(const ProcessRequest& rq);
