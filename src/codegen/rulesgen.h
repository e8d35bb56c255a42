// The rules header and the rules source of a project: one engine class per
// system, its facts, opposites, local variables, initial facts, header and
// rules, the extern functions and the main file wrapped in VORNmain.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/reporter.h"
#include "core/textout.h"
#include "model/projectdoc.h"

namespace vs {

// Caption of the generators' own messages.
constexpr const char* kRulesCaption = "Rule.Cpp";

// Each writes its file whole or not at all (the old file stays after a
// failure). 0, or -1 after the failure has been reported.
int CrearRulesH(const ProjectFiles& pro, const std::string& RulesH, Reporter& rep);
// fname: the rules header's name without directory, which the source includes.
int CrearRulesCpp(const ProjectFiles& pro, const std::string& RulesCpp, const std::string& fname,
                  Reporter& rep);

// The include lines of an extern file, each from its "#include" to the end
// of its line.
std::vector<std::string_view> IncludeLines(std::string_view text);
// What an extern file gives the rules source: all of it when it has no
// "#include", else the text from the line feed that ends the line of its
// last "#include".
std::string_view ExternBody(std::string_view text);
// Appends the extern file's body and a CR LF. 0, or -1 after GetErr (the
// caller abandons the output).
int CopyExt(TextOut& out, const std::string& path, Reporter& rep);

}  // namespace vs
