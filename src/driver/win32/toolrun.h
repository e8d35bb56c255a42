// How the compiler driver runs one tool: hidden, in a console of its own,
// with the output file as its standard output and error, to its end.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

struct ToolRequest {
    std::string commandLine;
    std::string directory;  // empty: the driver's own
    HANDLE output = nullptr;
};
struct ToolAnswer {
    bool started = false;
    DWORD error = 0;  // GetLastError() when it did not start
};
using ToolHook = std::function<ToolAnswer(const ToolRequest&)>;
// Tests answer the runs themselves; null restores the real ones.
void SetToolHook(ToolHook hook);

ToolAnswer RunTool(const ToolRequest& rq);
