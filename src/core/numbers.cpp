/*
 * Converts numbers to text and back with to_chars and from_chars, which ignore the locale.
 * ParseNumber first copies the part that is a number into a string of its own, and ParseInteger
 * builds on its result.
 */
#include "core/numbers.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace vs {

// Rounding to five digits loses the rest: 123456 is written as "1.2346e+05" and reads back as
// 123460.
std::string FormatNumber(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 5);
    return std::string(buf, r.ptr);
}

std::string FormatInteger(int32_t v) {
    return std::to_string(v);
}

static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
static bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

double ParseNumber(std::string_view text) {
    // The cut comes before the blanks are skipped, so leading blanks use up part of the 14
    // characters.
    text = text.substr(0, kNumberChars);
    size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    std::string num;  // sign and mantissa as from_chars takes them (no '+')
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') num += '-';
        ++i;
    }
    size_t digits = 0;
    while (i < n && IsDigit(text[i])) num += text[i++], ++digits;
    if (i < n && text[i] == '.') {
        num += text[i++];
        while (i < n && IsDigit(text[i])) num += text[i++], ++digits;
    }
    // A sign or a point alone is no number, while ".5" and "5." are.
    if (digits == 0) return 0;
    // An exponent counts only with at least one digit: "2e" reads as 2.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        size_t start = j;
        while (j < n && IsDigit(text[j])) exp += text[j++];
        if (j > start) num += exp;
    }
    double v = 0;
    auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    // A value out of range, such as "1e999", gives an error code and so 0.
    return r.ec == std::errc() ? v : 0;
}

int32_t ParseInteger(std::string_view text) {
    double v = ParseNumber(text);
    // Both limits are tested before the cast, which is undefined for a double outside the int32_t
    // range. "3000000000" gives 2147483647 and "-2.7" gives -2.
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace vs
