/*
 * Checks and converts the typed history length in one pass, giving nothing when the text breaks a
 * rule.
 */
#include "knowledge/history.h"

namespace vs {

namespace {

bool Blank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::optional<int32_t> ReadHistoryLength(std::string_view text) {
    size_t i = 0, end = text.size();
    while (i < end && Blank(text[i])) ++i;
    while (end > i && Blank(text[end - 1])) --end;
    if (i < end && text[i] == '+') ++i;
    if (i == end) return std::nullopt;
    int64_t v = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v cannot exceed 10000 * 10 + 9 = 100009 and a long run of
        // digits cannot overflow.
        if (v > kHistoryMax) return std::nullopt;
    }
    if (v < kHistoryMin) return std::nullopt;
    return int32_t(v);
}

}  // namespace vs
