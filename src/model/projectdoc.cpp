/*
 * Reads and writes a project file as a ProjectDoc value and derives two views of it: the lines of
 * its list window and the files it names. OpenProjectDoc brings the counts into range, which
 * ProjectLines relies on when it indexes the slots. Both forms of FilesOf go through FilesFrom, so
 * a stored and an open project differ only in where Results comes from.
 */
#include "model/projectdoc.h"

#include <algorithm>

#include "core/fileio.h"
#include "core/fixed.h"

namespace vs {

int OpenProjectDoc(const std::string& path, ProjectDoc& doc) {
    // Reset first, so that a failed open leaves just the path and nothing of an earlier document.
    doc = ProjectDoc{};
    doc.VORNName = FitField(path);
    Bytes b;
    if (!CanOpenReadWrite(path) || ReadVrnFile(path, b) != 0) return -1;
    doc.file = DecodeVrn(b);
    // Counts outside what the slots and the file hold are damage: keep what fits.
    doc.file.EngNum = std::clamp<int32_t>(doc.file.EngNum, 0, 8);
    // Slot 0 is unused, so four entries hold at most three files: a stored 7 becomes 3, and -1
    // becomes 0.
    doc.file.ExtNum = std::clamp<int32_t>(doc.file.ExtNum, 0, 3);
    // A file cut short may hold fewer names than it claims: with 5 stored and 3 decoded, the count
    // becomes 3.
    doc.file.ResNum = static_cast<int32_t>(doc.file.Results.size());
    return 0;
}

int SaveProjectDoc(const ProjectDoc& doc) {
    return ReplaceTogether({{doc.VORNName, EncodeVrn(doc.file)}});
}

std::vector<std::string> ProjectLines(const ProjectDoc& doc) {
    const VrnFile& f = doc.file;
    auto item = [](const std::string& s) { return VSPROJECT::AddTab(s); };
    std::vector<std::string> lines = {"VORNName", item(doc.VORNName)};
    if (!f.MainName.empty()) lines.insert(lines.end(), {"Main", item(f.MainName)});
    // An empty section gets no title either; OpenPro computes its line positions on the same rule,
    // so the two must change together.
    if (f.EngNum != 0) {
        lines.push_back("Systems");
        for (int i = 1; i <= f.EngNum; ++i) lines.push_back(item(f.EngineNames[i]));
    }
    if (f.ExtNum != 0) {
        lines.push_back("Extern");
        for (int i = 1; i <= f.ExtNum; ++i) lines.push_back(item(f.ExternFiles[i]));
    }
    if (!f.DDEName.empty()) lines.insert(lines.end(), {"DDE", item(f.DDEName)});
    if (!f.Results.empty()) {
        lines.push_back("Results");
        for (const auto& r : f.Results) lines.push_back(item(r));
    }
    return lines;
}

namespace {

// The file's fields and the open project's go by the same names.
template <class Fields>
ProjectFiles FilesFrom(const std::string& vornName, const Fields& p) {
    ProjectFiles f;
    f.VORNName = vornName;
    f.MainName = p.MainName;
    f.ResAux = p.ResAux;
    f.DDEName = p.DDEName;
    // The fixed bound keeps the copy inside the slots whatever count the caller's object carries.
    for (int i = 1; i <= p.EngNum && i < 9; ++i) f.Engines.push_back(p.EngineNames[i]);
    for (int i = 1; i <= p.ExtNum && i < 4; ++i) f.Externs.push_back(p.ExternFiles[i]);
    f.DatHisLen = p.DatHisLen;
    return f;
}

}  // namespace

ProjectFiles FilesOf(const ProjectDoc& doc) {
    ProjectFiles f = FilesFrom(doc.VORNName, doc.file);
    f.Results = doc.file.ResAux;
    return f;
}

ProjectFiles FilesOf(const VSPROJECT& pro) {
    ProjectFiles f = FilesFrom(pro.VORNName, pro);
    f.Results = pro.CurrentResults();
    return f;
}

}  // namespace vs
