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
    bool wait = false;       // wait for it to end and take its exit code
    // commandLine is a document or address, opened by the program the user
    // has for it (a browser for a page); directory, outputFile and wait do
    // not apply.
    bool open = false;
};
struct ProcessAnswer {
    bool started = false;
    DWORD exitCode = 0;  // when waited for
    DWORD error = 0;     // GetLastError() when it did not start
};
using ProcessHook = std::function<ProcessAnswer(const ProcessRequest&)>;
void SetProcessHook(ProcessHook hook);

ProcessAnswer StartProcess(const ProcessRequest& rq);
