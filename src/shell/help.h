// Help: the help engine's file and the user manual that stands in for it.
#pragma once
#include <string>

namespace vs {

constexpr int kHelpContents = 0;       // the contents
constexpr int kHelpIndex = 110;        // Help > Index
constexpr int kHelpToolsBox = 93;      // the tool settings' Help button
extern const char* const kHelpFile;    // "vshelp.hlp"
extern const char* const kManualFile;  // "manual.html"

// The manual's section for a help context ("" for the contents).
std::string ManualSection(int context);

// A file address for a Windows path and a section: "file:///C:/a%20b/m.html#s".
std::string ManualAddress(const std::string& windowsPath, int context);

}  // namespace vs
