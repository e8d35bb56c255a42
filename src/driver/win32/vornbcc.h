// vornbcc, "VornStudio compiler for Borland 4.5": compiles a generated
// project with bcc32, binds the runtime's resources with brc32, and shows
// what both printed, collected in "c:\cres.txt".
#pragma once
#include <windows.h>

#include <string_view>

constexpr char kOutputFile[] = "c:\\cres.txt";
// Set to "1" by whoever waits for the driver to run the program it builds:
// the window closes by itself after a successful build.
constexpr char kCloseWhenBuilt[] = "VORNBCC_CLOSE_BUILT";

// Every step before the message loop: the names and lines from the command
// line, the window, both tool runs and their output. The window answers
// while the tools run; a failed step stops the build, the program is left
// as it was, and the output's last line says so. Returns the main window,
// or null when its class cannot be registered (nothing has run then).
HWND CompileWithDriver(HINSTANCE inst, std::string_view commandLine);
// The edit control that shows the output.
HWND DriverText();
// True unless the last CompileWithDriver built the program: the driver then
// ends with 1, so that whoever waits for it knows.
bool DriverFailed();

LRESULT CALLBACK WindowFunc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
