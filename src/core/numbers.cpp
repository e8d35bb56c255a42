/*
 * Formats numbers as short text and reads them back. Reading takes two steps: ScanNumber copies
 * the characters that form a number into a string of their own, and from_chars converts that
 * string. ParseNumber and IsNumberText share both steps, so they agree on what counts as a number,
 * and ParseInteger builds on ParseNumber.
 */
#include "core/numbers.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace vs {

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

// The number at the start of text (blanks skipped) as from_chars takes it,
// in num; returns where it ends, or npos when there is none.
static size_t ScanNumber(std::string_view text, std::string& num) {
    size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    // Sign and mantissa as from_chars takes them (no '+').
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
    if (digits == 0) return std::string_view::npos;
    // An exponent counts only with at least one digit: "2e" reads as 2.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is gathered in j and exp, apart from i and num, so that "2e+" leaves both
        // as they were after the 2.
        size_t j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == '+' || text[j] == '-')) exp += text[j++];
        size_t start = j;
        while (j < n && IsDigit(text[j])) exp += text[j++];
        if (j > start) {
            num += exp;
            i = j;
        }
    }
    return i;
}

double ParseNumber(std::string_view text) {
    std::string num;
    if (ScanNumber(text.substr(0, kNumberChars), num) == std::string_view::npos) return 0;
    double v = 0;
    auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    return r.ec == std::errc() ? v : 0;
}

bool IsNumberText(std::string_view text) {
    std::string num;
    size_t end = ScanNumber(text.substr(0, kNumberChars), num);
    // Without a number the whole text must be blank, so the check starts at 0: "abc" fails it and
    // a lone space passes.
    if (end == std::string_view::npos) end = 0;
    // Runs over the full text, not the cut one: the last digit of a 15-digit number is left over
    // and gives false.
    for (size_t i = end; i < text.size(); ++i)
        if (!IsBlank(text[i])) return false;
    double v = 0;
    return end == 0 || std::from_chars(num.data(), num.data() + num.size(), v).ec == std::errc();
}

int32_t ParseInteger(std::string_view text) {
    double v = ParseNumber(text);
    // Tested before the cast, which is undefined for a double outside the int32_t range: "3e9"
    // gives 2147483647.
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace vs
