// The project's value history length as the History Length dialog edits it.
#pragma once
#include <cstdint>
#include <string_view>

namespace vs {

// Characters of the "Len :" edit that the length is read from.
constexpr size_t kHistoryChars = 19;

// The integer at the start of the text: blanks skipped, an optional sign,
// decimal digits up to the first other character; no digits gives 0. There
// is no range check beyond the 32-bit range, which holds the result.
int32_t ReadHistoryLength(std::string_view text);

// The lengths a project may hold: every fact of the generated program keeps
// this many values in a static array, so a length far beyond these fails to
// link, and one below makes no history.
constexpr int32_t kHistoryMin = 1;
constexpr int32_t kHistoryMax = 100000;
constexpr bool HistoryLengthInRange(int32_t n) {
    return n >= kHistoryMin && n <= kHistoryMax;
}

}  // namespace vs
