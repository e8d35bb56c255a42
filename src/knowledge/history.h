// The project's value history length as the History Length dialog edits it.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace vs {

// Characters of the "Len :" edit that the length is read from.
constexpr size_t kHistoryChars = 19;

// The lengths a project may hold: every fact of the generated program keeps
// this many values in a static array, so a length far beyond these fails to
// link, and one below makes no history.
constexpr int32_t kHistoryMin = 1;
constexpr int32_t kHistoryMax = 10000;
constexpr bool HistoryLengthInRange(int32_t n) {
    return n >= kHistoryMin && n <= kHistoryMax;
}

// The length typed: a whole decimal number, blanks around it allowed, in
// kHistoryMin..kHistoryMax; nothing for any other text.
std::optional<int32_t> ReadHistoryLength(std::string_view text);

}  // namespace vs
