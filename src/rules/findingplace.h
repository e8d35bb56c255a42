// Where a line of the "Debug Errors" list points: the rules file and the
// zero-based line of a rule's finding.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vs {

struct FindingPlace {
    std::string rulesFile;
    long long line = 0;  // counted from 0, as the checker counts
};

// The line number of a finding line ("Rule 2 : Line :14 : ..."), or none for
// the other lines (a rules file, an opposite).
std::optional<long long> FindingLine(const std::string& text);

// The place of lines[index]: its line number and the rules file listed
// before the findings of its system. None for a line that is not a rule's
// finding or that no rules file line precedes.
std::optional<FindingPlace> LocateFinding(const std::vector<std::string>& lines, size_t index);

struct LocatedFinding {
    FindingPlace place;
    std::string text;  // the list's line
};
// Every rule's finding of the list with its place, in one pass: what
// LocateFinding gives for each line that has one.
std::vector<LocatedFinding> LocateFindings(const std::vector<std::string>& lines);

}  // namespace vs
