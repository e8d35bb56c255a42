// vornbcc, "VornStudio compiler for Borland 4.5": compiles a generated
// project with bcc32, binds the runtime's resources with brc32, and shows
// what both printed, collected in "c:\cres.txt".
#pragma once
#include <windows.h>

#include <string_view>

constexpr char kOutputFile[] = "c:\\cres.txt";

// Every step before the message loop: the names and lines from the command
// line, the window, both tool runs and their output. Returns the main window,
// or null when its class cannot be registered (nothing has run then).
HWND CompileWithDriver(HINSTANCE inst, std::string_view commandLine);
// The edit control that shows the output.
HWND DriverText();

LRESULT CALLBACK WindowFunc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
