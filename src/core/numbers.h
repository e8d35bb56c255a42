// Numbers as the dialogs show and read them and the generators write them.
// The text is built and parsed here rather than by the C library, so it is
// the same on every platform and in every locale.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vs {

// Characters of an edit that a number is read from.
constexpr size_t kNumberChars = 14;

// Five significant digits, general format: fixed notation where the exponent
// allows, exponent notation otherwise, trailing zeros and a bare decimal point
// dropped ("12.5", "100", "1.2346e+05", "1e-05").
std::string FormatNumber(double v);
// Integer fields in full: five digits would change an identifier above 99999
// on its way back from the edit.
std::string FormatInteger(int32_t v);
// The decimal number at the start of the first kNumberChars characters (blanks
// skipped, trailing text ignored); 0 when there is none or it is out of range.
double ParseNumber(std::string_view text);
// The text is blank (read as 0) or holds a number ParseNumber reads whole,
// with nothing but blanks after it.
bool IsNumberText(std::string_view text);
// ParseNumber truncated toward zero, held to the 32-bit range.
int32_t ParseInteger(std::string_view text);

}  // namespace vs
