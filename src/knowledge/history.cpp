/*
 * Reads a signed decimal number from the start of a text, stopping at the first other character;
 * no digits give 0.
 */
#include "knowledge/history.h"

#include <algorithm>
#include <limits>

namespace vs {

int32_t ReadHistoryLength(std::string_view text) {
    text = text.substr(0, kHistoryChars);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    // One above the int32 maximum, so that -2147483648 is still reachable. Clamping at every digit
    // keeps v from overflowing; a positive value is cut to 2147483647 at the end.
    const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = std::min(v * 10 + (text[i] - '0'), limit);
    if (negative) return int32_t(-v);
    return int32_t(std::min(v, limit - 1));
}

}  // namespace vs
