/*
 * Tells a rule's finding from the other lines of the list by its line number, and pairs it with
 * the nearest earlier line that can be a rules file. One lookup walks back from a finding, the
 * other carries the file forward, so both must class lines alike.
 */
#include "rules/findingplace.h"

#include <string_view>

namespace vs {

namespace {

constexpr std::string_view kLineMark = " : Line :";
constexpr std::string_view kOpposite = "Opposite Result not defined - ";

}  // namespace

std::optional<long long> FindingLine(const std::string& text) {
    size_t at = text.find(kLineMark);
    if (at == std::string::npos || at == 0) return std::nullopt;
    size_t p = at + kLineMark.size(), digits = p;
    long long n = 0;
    // Eighteen digits fit a long long; a nineteenth stays unread, fails the " : " test below and
    // yields none.
    while (p < text.size() && text[p] >= '0' && text[p] <= '9' && p - digits < 18)
        n = n * 10 + (text[p++] - '0');
    if (p == digits || text.compare(p, 3, " : ") != 0) return std::nullopt;
    return n;
}

std::optional<FindingPlace> LocateFinding(const std::vector<std::string>& lines, size_t index) {
    if (index >= lines.size()) return std::nullopt;
    std::optional<long long> line = FindingLine(lines[index]);
    if (!line) return std::nullopt;
    // Each system's findings follow its rules file line; its opposite lines
    // come before that.
    for (size_t i = index; i-- > 0;) {
        const std::string& s = lines[i];
        if (FindingLine(s)) continue;
        if (s.rfind(kOpposite, 0) == 0 || s.empty()) return std::nullopt;
        return FindingPlace{s, *line};
    }
    return std::nullopt;
}

std::vector<LocatedFinding> LocateFindings(const std::vector<std::string>& lines) {
    std::vector<LocatedFinding> out;
    // Points into lines, unchanged here; while null, after an opposite or empty line, findings are
    // dropped.
    const std::string* file = nullptr;  // the rules file line the findings follow
    for (const std::string& s : lines) {
        if (std::optional<long long> line = FindingLine(s)) {
            if (file) out.push_back({{*file, *line}, s});
        } else {
            file = s.rfind(kOpposite, 0) == 0 || s.empty() ? nullptr : &s;
        }
    }
    return out;
}

}  // namespace vs
