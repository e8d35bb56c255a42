// Help: the help engine's file and the user manual that stands in for it.
#pragma once
#include <string>
#include <string_view>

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

// The manual's HTML page as plain 8-bit text with CR LF line ends, for a
// window that shows it without a browser: tags dropped, entities decoded,
// characters beyond Latin-1 replaced by their nearest plain form. `at` is
// where the section (ManualSection) begins, 0 for the contents or a section
// the page does not hold.
struct ManualText {
    std::string text;
    size_t at = 0;
};
ManualText ManualAsText(std::string_view html, int context);

}  // namespace vs
