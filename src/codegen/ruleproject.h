// A rules file seen from an editor: the project whose system it belongs to,
// the names that system and project know, and the findings of the checker
// and of the deep checks on a text that may not be saved yet.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dat.h"
#include "knowledge/varrecords.h"
#include "model/vssystems.h"

namespace vs {

// The project and system of one rules (or header) file, with their names.
struct RuleProject {
    std::string project;      // the project file (.vrn), as opened
    std::string system;       // the system file (.lse), as the project stores it
    std::string resultsFile;  // the results list the project reads now
    LseFile lse;              // the system: its files, facts and opposites
    std::vector<std::string> results;
    std::vector<V_V> locals;
    std::vector<std::string> ddeItems;  // "DDEinfo.Name", as value expressions name them
    std::string ddeFile;
};

// Whether two paths name the same file (a stored one mapped as HostPath does).
bool SamePath(const std::string& stored, const std::string& path);

// The project of the file at path: the first .vrn, in the file's directory
// and then in each parent, whose systems include one whose rules file or
// header is that file. None when no project names it.
std::optional<RuleProject> FindRuleProject(const std::string& path);
// The same within one project file; none when it does not name the file.
std::optional<RuleProject> ReadRuleProject(const std::string& vrn, const std::string& path);

// The fact of that name (without regard to case, as the facts base finds
// them), or null.
const Dat* FindFactOf(const RuleProject& p, const std::string& name);

// The rules of a text as its tokens show them: from "Rule" to its EndRule
// (a rule without one ends with the last token before the next rule), named
// "Rule n" as its header is written, whether numbered yet or not.
struct TextRule {
    std::string name;
    size_t begin = 0, nameEnd = 0, end = 0;  // byte offsets
};
std::vector<TextRule> RulesOfText(std::string_view text);

struct TextFinding {
    enum Severity { Error = 1, Warning = 2, Information = 3 };
    long long line = -1;  // counted from 0; -1 for the file as a whole
    Severity severity = Error;
    std::string code;  // "V001" for a deep check, empty for the checker's
    std::string message;
    bool operator==(const TextFinding&) const = default;
};

// The findings on text, the content of the rules file path: the checker's
// (the rules numbered and checked as a save and Debug would, the files for
// that in scratchDir), then with a project the opposites the results list
// lacks and the deep checks, with the text in place of the file's content.
// Only the findings about this file: a rule's at its line, the system's and
// the project's for the file as a whole.
std::vector<TextFinding> CheckRulesText(const std::string& path, const std::string& text,
                                        const RuleProject* project, const std::string& scratchDir);

}  // namespace vs
