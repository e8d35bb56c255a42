// The support sources of a build: ddecom.h and ddecom.cpp from the DDE item
// file, consts.h from the history length and the knowledge types of every
// system, and VornApi.h for the runtime, each joined to the runtime's code
// templates in the VORN Path directory.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "codegen/rulesgen.h"
#include "core/fixed.h"
#include "core/reporter.h"

namespace vs {

// Caption of the build's messages; they are owned by the frame.
constexpr const char* kCompileCaption = "Compile VORN";
constexpr unsigned kCompileBox = kOk | kOwnerFrame;

// A template's text as it goes into a source: all but its last byte.
std::string_view TemplateBody(std::string_view text);

// The knowledge type list of the enumeration: each distinct name once, at
// the place of its last occurrence (names compared with case).
std::vector<std::string> KnowledgeTypeList(const std::vector<std::string>& records);

// Each returns 0, or -1 after reporting the failure. A file that fails is
// left as it was; the files finished before it stay written.
//
// ddecom.h and ddecom.cpp into mainPath.
int WriteDdecom(const std::string& ddeFile, const std::string& vornPath,
                const std::string& mainPath, Reporter& rep);
// consts.h into mainPath, and the scratch file "Ktype.tmp" (all knowledge
// type records of the systems, in project order) into scratchDir (empty:
// the current directory).
int WriteConsts(const ProjectFiles& pro, const std::string& vornPath, const std::string& mainPath,
                const std::string& scratchDir, Reporter& rep);
// VornApi.h into the VORN Path directory: the program's name "api" + base
// and the DDE name.
int WriteVornApi(const std::string& ddeFile, const std::string& base, const std::string& vornPath,
                 Reporter& rep);

}  // namespace vs
