// Values the project and system commands hand to the dialogs they open. One
// instance each for the whole program.
#pragma once
#include <string>

extern int AddType;                 // "Add_Box": 1 results, 2 facts; "Result_Box": 1
extern std::string ResulFile;       // result file of "Add_Box" in results mode
extern std::string ResultFileName;  // result file of "Result_Box"
extern int DDEType;                 // 1 when "Dde_Box" opens an existing file
extern std::string DDEFileName;     // file of "Dde_Box"
extern std::string DDEIKnw;         // DDE file of "Init_Box"
extern std::string RulesFile;       // emptied by Add Rules
// The rule editor's own rules file and index name: the same storage that the
// numbering works on, so that a handler and the editor never disagree.
extern std::string& RuleFile;
extern std::string& RuleSize;
