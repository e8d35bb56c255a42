/*
 * Loads and saves a system file as a SystemDoc value and renders the lines of its list window.
 * OpenSystemDoc decodes the file into the document, and SaveSystemDoc encodes the same fields back
 * to the path kept in EngineName.
 */
#include "model/systemdoc.h"

#include "core/fileio.h"
#include "core/fixed.h"

namespace vs {

int OpenSystemDoc(const std::string& path, SystemDoc& doc) {
    // Reset first, so that a failed open leaves no fields of an earlier system behind.
    doc = SystemDoc{};
    doc.EngineName = FitField(path);
    Bytes b;
    if (!CanOpenReadWrite(path) || ReadLseFile(path, b) != 0) return -1;
    doc.file = DecodeLse(b);
    return 0;
}

int SaveSystemDoc(const SystemDoc& doc) {
    return ReplaceTogether({{doc.EngineName, EncodeLse(doc.file)}});
}

std::vector<std::string> SystemLines(const SystemDoc& doc) {
    const LseFile& f = doc.file;
    auto item = [](const std::string& s) { return VSSYSTEMS::AddTab(s); };
    std::vector<std::string> lines = {"System Name", item(doc.EngineName)};
    // A section without content is left out together with its title, so the lines that follow move
    // up.
    if (!f.RuleName.empty()) lines.insert(lines.end(), {"Rules", item(f.RuleName)});
    if (!f.Facts.empty()) {
        lines.push_back("Facts Base");
        for (const auto& d : f.Facts) lines.push_back(item(d.Name));
    }
    if (!f.Opposites.empty()) {
        lines.push_back("Opposites");
        for (const auto& s : f.Opposites) lines.push_back(item(s));
    }
    if (!f.HeaderName.empty()) lines.insert(lines.end(), {"System Header", item(f.HeaderName)});
    if (!f.VarName.empty()) lines.insert(lines.end(), {"System Local Var", item(f.VarName)});
    return lines;
}

}  // namespace vs
