/*
 * Defines the hand-over values and binds RuleFile and RuleSize to the strings inside
 * vs::TheRules().
 */
#include "model/win32/handover.h"

#include "rules/rulesfile.h"

int AddType = 0;
std::string ResulFile;
std::string ResultFileName;
int DDEType = 0;
std::string DDEFileName;
std::string DDEIKnw;
std::string RulesFile;
std::string& RuleFile = vs::TheRules().RuleFile;
std::string& RuleSize = vs::TheRules().RuleSize;
