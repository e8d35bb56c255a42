// The deep checks of a project's rules: what matching the blocks cannot see
// (names that exist nowhere, facts nothing reads, results nobody concludes
// or reads, opposites concluded together, copies of rules, constant
// conditions, rules that keep undoing each other). Each finding has a
// stable code, V001 on; docs/manual.md explains each.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fileio.h"
#include "rules/findingplace.h"

namespace vs {

// One system as the checks see it: texts and names, already read.
struct DeepSystem {
    std::string file;       // the system file (.lse)
    std::string rulesFile;  // its rules file
    std::string rules;      // the rules text, unless it is read from its file:
    // then it is kept as read, and one who puts another text in rules resets it
    std::shared_ptr<const FileText> rulesRead;
    std::string header;  // the header text, empty without one
    std::vector<std::string> facts;
    std::vector<std::string> locals;         // local variables
    std::vector<std::string> opposites;      // "first TAB second"
    std::vector<std::string> initialValues;  // the value expressions of the initial facts
    std::string_view RulesText() const { return rulesRead ? rulesRead->View() : rules; }
};

struct DeepProject {
    std::string file;  // the project file (.vrn)
    std::vector<std::string> results;
    std::string main;                  // the main file's text
    std::vector<std::string> externs;  // the extern files' texts
    std::vector<DeepSystem> systems;
};

struct DeepFinding {
    enum Scope { Project, System, Rule };
    Scope scope = Rule;
    std::string code;    // "V001"
    std::string file;    // rules file (Rule), system file (System), project file (Project)
    std::string rule;    // "Rule 3" (Rule)
    long long line = 0;  // counted from 0, as the checker counts (Rule)
    std::string message;
    bool operator==(const DeepFinding&) const = default;
};

// In order: per system its own findings, then those of its rules by line;
// then the project's.
std::vector<DeepFinding> DeepCheck(const DeepProject& pro);

// "FILE:LINE: Rule 3: V001 message", or "FILE: V002 message" without a rule.
std::string GnuLine(const DeepFinding& f);
// As the "Debug Errors" list shows a rule's finding: "Rule 3 : Line :14 :
// V001 message"; the others are "V002 message".
std::string ListLine(const DeepFinding& f);
// The lines of a "Debug Errors" list: per system its own findings, the path
// of its rules file and its rules' findings (so that a double click finds
// the file of a rule's finding), then the project's findings.
std::vector<std::string> ListLines(const DeepProject& pro, const std::vector<DeepFinding>& found);
// Those lines, each with where it points: a rule's finding to its rules file
// and line, the others nowhere.
std::vector<ListRow> ListRowsOf(const DeepProject& pro, const std::vector<DeepFinding>& found);

}  // namespace vs
