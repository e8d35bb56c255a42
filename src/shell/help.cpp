/*
 * Turns the user manual into something the shell can show: a file address with a section, or plain
 * 8-bit text for a window. Both ways ask ManualSection which section belongs to the help context,
 * and an empty answer means none. The text conversion scans the page once and drops the tags,
 * while Entity and DecodeUtf8 yield code points that PutChar writes out.
 */
#include "shell/help.h"

#include <cstdio>
#include <string_view>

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
    return "";
}

std::string ManualAddress(const std::string& windowsPath, int context) {
    std::string a = "file:///";
    // Bytes are taken unsigned so that one above 0x7F prints as two hex digits: 0xE9 becomes %E9.
    // A # in the path is escaped as well, so the only bare one stands before the section.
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

namespace {

// A character of the page, written out in 8 bits.
void PutChar(std::string& out, unsigned cp) {
    if (cp < 0x100) {
        out += char(cp);
        return;
    }
    switch (cp) {
        case 0x2013:
        case 0x2014:
        case 0x2212:
            out += '-';
            return;
        case 0x2018:
        case 0x2019:
            out += '\'';
            return;
        case 0x201C:
        case 0x201D:
            out += '"';
            return;
        case 0x2026:
            out += "...";
            return;
        case 0x2192:
            out += "->";
            return;
    }
    out += '?';
}

// The UTF-8 sequence at s[i]: its code point, i moved past it.
unsigned DecodeUtf8(std::string_view s, size_t& i) {
    unsigned char c = s[i++];
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask keeps the value bits of the lead byte: 0xE2 has more = 2, and 0x3F >> 2 is 0x0F,
    // which leaves 2.
    unsigned cp = more ? c & (0x3F >> more) : c;
    for (; more > 0 && i < s.size() && (s[i] & 0xC0) == 0x80; --more)
        cp = cp << 6 | (s[i++] & 0x3F);
    // A sequence cut short gives '?'; the byte that broke it stays for the next call.
    return more ? '?' : cp;
}

unsigned Entity(std::string_view name) {
    if (name == "amp") return '&';
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "quot") return '"';
    if (name == "apos") return '\'';
    if (name == "nbsp") return ' ';
    if (name.size() > 1 && name[0] == '#') {
        bool hex = name[1] == 'x' || name[1] == 'X';
        unsigned cp = 0;
        for (char c : name.substr(hex ? 2 : 1)) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
            if (d >= (hex ? 16 : 10)) return '?';
            cp = cp * (hex ? 16 : 10) + unsigned(d);
        }
        return cp;
    }
    return '?';
}

}  // namespace

ManualText ManualAsText(std::string_view html, int context) {
    ManualText m;
    const std::string section = ManualSection(context);
    const std::string anchor = "id=\"" + section + "\"";
    size_t i = html.find("<body");
    // npos + 1 wraps to 0, so a body tag that is never closed starts the scan at the top, like a
    // page without one.
    i = i == std::string_view::npos ? 0 : html.find('>', i) + 1;
    std::string& out = m.text;
    int newlines = 2;  // no blank lines at the top, at most one anywhere
    while (i < html.size()) {
        char c = html[i];
        if (c == '<') {
            size_t end = html.find('>', i);
            if (end == std::string_view::npos) break;
            std::string_view tag = html.substr(i, end - i);
            if (tag.substr(0, 6) == "</body") break;
            // The offset counts the text written so far, not the position in the HTML.
            if (!section.empty() && !m.at && tag.find(anchor) != std::string_view::npos)
                m.at = out.size();
            i = end + 1;
            continue;
        }
        if (c == '\n') {
            ++i;
            // After text, two line feeds pass and a third does not, which makes one blank line.
            if (newlines++ < 2) out += "\r\n";
            continue;
        }
        newlines = 0;
        if (c == '&') {
            size_t end = html.find(';', i);
            // An & without a near semicolon stays plain text. The limit leaves at most eight
            // digits after "&#", so the sum in Entity cannot overflow.
            if (end != std::string_view::npos && end - i <= 10) {
                PutChar(out, Entity(html.substr(i + 1, end - i - 1)));
                i = end + 1;
                continue;
            }
        }
        PutChar(out, DecodeUtf8(html, i));
    }
    return m;
}

}  // namespace vs
