// The names a rules text can use in a project, for an editor's completion
// and its help on a fact: the rule keywords and certainty words, the facts
// and local variables of the rules file's system, the project's results and
// its DDE items.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/rulesgen.h"
#include "core/dat.h"

namespace vs {

struct RuleName {
    enum Kind : uint8_t { Keyword, Certainty, Fact, Result, Local, Dde };
    std::string name;
    Kind kind;
    std::string help;  // a fact's description, units and reference values
};

// For the system whose rules file that is; a rules file of no system (an
// untitled one) takes the names of every system. Files that cannot be read
// give no names.
std::vector<RuleName> RuleNamesOf(const ProjectFiles& pro, const std::string& rulesFile);

// The names that start with prefix, without regard to case, sorted, each
// name once.
std::vector<const RuleName*> Completions(const std::vector<RuleName>& names,
                                         std::string_view prefix);

// The fact of that name (without regard to case), or null.
const RuleName* FindFact(const std::vector<RuleName>& names, std::string_view word);

// "Temp: Water temperature (C); lowest 10, low 40, normal 80, high 95,
// highest 110".
std::string FactHelp(const Dat& d);

// The name around column col of a line: letters, digits, '_' and '.' (a DDE
// item is "DDEinfo.T"). [start, end); empty at col when there is none.
std::pair<size_t, size_t> NameAt(std::string_view line, size_t col);

}  // namespace vs
