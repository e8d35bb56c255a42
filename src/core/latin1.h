// The program's texts are 8-bit (Latin-1); JSON wants UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace vs {

// An 8-bit text as UTF-8 (a byte 0x80-0xFF is the code point U+0080-U+00FF).
std::string Utf8Of(std::string_view bytes);

// UTF-8 back to 8-bit: a code point above U+00FF becomes "?"; bytes that
// are not UTF-8 stay as they are.
std::string Latin1Of(std::string_view utf8);

}  // namespace vs
