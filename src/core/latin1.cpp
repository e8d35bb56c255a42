/*
 * Converts text between one-byte characters and UTF-8 in a single forward pass, without reporting
 * failure.
 */
#include "core/latin1.h"

namespace vs {

std::string Utf8Of(std::string_view bytes) {
    std::string s;
    s.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            s += char(c);
        } else {
            // A code point up to U+00FF fits in two bytes: 0xE9 becomes 0xC3 0xA9.
            s += char(0xC0 | (c >> 6));
            s += char(0x80 | (c & 0x3F));
        }
    }
    return s;
}

std::string Latin1Of(std::string_view s) {
    std::string o;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = s[i];
        // A lead byte that ends the text is copied unchanged.
        if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            unsigned v = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F);
            o += v < 0x100 ? char(v) : '?';
        } else {
            o += char(c);
        }
    }
    return o;
}

}  // namespace vs
