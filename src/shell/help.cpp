/*
 * Builds the manual's file address: the path is escaped byte by byte, then the section picked by
 * ManualSection follows as a fragment.
 */
#include "shell/help.h"

#include <cstdio>

namespace vs {

const char* const kHelpFile = "vshelp.hlp";
const char* const kManualFile = "manual.html";

std::string ManualSection(int context) {
    switch (context) {
        case kHelpIndex:
            return "commands";
        case kHelpToolsBox:
            return "tool-settings";
    }
    // The contents and unlisted contexts end here, so their address gets no '#'.
    return "";
}

std::string ManualAddress(const std::string& windowsPath, int context) {
    std::string a = "file:///";
    // Unsigned, so that a byte such as 0xE9 prints as %E9 and fits hex with its ending zero.
    for (unsigned char c : windowsPath) {
        if (c == '\\') {
            a += '/';
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                   std::string_view("-._~/:").find(char(c)) != std::string_view::npos) {
            a += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            a += hex;
        }
    }
    std::string section = ManualSection(context);
    if (!section.empty()) a += "#" + section;
    return a;
}

}  // namespace vs
