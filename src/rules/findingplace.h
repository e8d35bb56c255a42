// Where a line of the "Debug Errors" list points: the rules file and the
// zero-based line of a rule's finding; and where a line in the compilers'
// form ("FILE:LINE: ...", as "Test Cases" lists them) points.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vs {

struct FindingPlace {
    std::string rulesFile;
    long long line = 0;  // counted from 0, as the checker counts
};

// A line of a message list with where it points, if anywhere.
struct ListRow {
    std::string text;
    std::optional<FindingPlace> place;
};

// The line number of a finding line ("Rule 2 : Line :14 : ..."), or none for
// the other lines (a rules file, an opposite).
std::optional<long long> FindingLine(const std::string& text);

// The place of lines[index]: its line number and the rules file listed
// before the findings of its system. None for a line that is not a rule's
// finding or that no rules file line precedes.
std::optional<FindingPlace> LocateFinding(const std::vector<std::string>& lines, size_t index);

// The file and line of "FILE:LINE: text" (LINE counted from 1; FILE may
// begin with a drive, as in "Z:\plant\boiler.rul:12: ..."). None for any other line.
std::optional<FindingPlace> PlaceOfFileLine(const std::string& text);

}  // namespace vs
