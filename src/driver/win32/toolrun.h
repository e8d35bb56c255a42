// How the compiler driver runs one tool: hidden, in a console of its own,
// with the output file as its standard output and error, to its end. The
// driver's window keeps answering while the tool runs.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

struct ToolRequest {
    std::string commandLine;
    std::string directory;  // empty: the driver's own
    HANDLE output = nullptr;
    // Called now and then while the tool runs (the output so far may be shown).
    std::function<void()> whileRunning;
};
struct ToolAnswer {
    bool started = false;
    DWORD error = 0;     // GetLastError() when it did not start
    DWORD exitCode = 0;  // when it started
    // The quit message came while the tool ran (the window was closed); it
    // was posted again for the message loop. The tool was still waited for.
    bool quit = false;
};
using ToolHook = std::function<ToolAnswer(const ToolRequest&)>;
// Tests answer the runs themselves; null restores the real ones.
void SetToolHook(ToolHook hook);

ToolAnswer RunTool(const ToolRequest& rq);
