// The tool settings file "toolfile.tol": four 255-byte texts (VORN Path,
// compiler utility, compiler include, compiler path), then the list of known
// compiler utilities, one 255-byte field each, up to the end of the file.
#pragma once
#include <string>
#include <vector>

#include "core/fixed.h"

namespace vs {

struct ToolSettings {
    std::string Path, Com, P_Com, Tool_P;
    std::vector<std::string> Utilities;
};

// Fields the file lacks keep the values they had.
void DecodeToolFile(const Bytes& b, ToolSettings& t);
Bytes EncodeToolFile(const ToolSettings& t);

}  // namespace vs
