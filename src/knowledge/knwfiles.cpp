/*
 * Moves whole name-record files between disk and string lists: a failed read gives an empty list,
 * a failed write an error code that ReportWriteFail turns into a message. KindOfResource looks at
 * the path text alone and opens no file.
 */
#include "knowledge/knwfiles.h"

#include "core/fileio.h"
#include "core/fixed.h"
#include "core/paths.h"

namespace vs {

std::string TypesPath(std::string_view factsBase) {
    return Companion(factsBase, ".typ");
}

std::vector<std::string> ReadNameFile(const std::string& path) {
    Bytes b;
    if (ReadWhole(path, b) != 0) return {};
    return ReadNameRecords(b);
}

int WriteNameFile(const std::string& path, const std::vector<std::string>& names) {
    return WriteWhole(path, WriteNameRecords(names));
}

void ReportWriteFail(Reporter& rep, const std::string& path, int err) {
    std::string text = "It can not write the file " + path;
    std::string why = FileErrText(err);
    if (!why.empty()) text += "\n" + why;
    rep.Message(text, "WARNING", kOk | kIconStop);
}

ResourceKind KindOfResource(std::string_view path) {
    // With "base.old.tag" the extension is ".old.tag", which equals none of the three, so the
    // result is None.
    size_t dot = path.find('.');
    if (dot == std::string_view::npos) return ResourceKind::None;
    std::string_view ext = path.substr(dot);
    if (ext == ".tag") return ResourceKind::Tags;
    if (ext == ".rst") return ResourceKind::Results;
    if (ext == ".fac") return ResourceKind::Facts;
    return ResourceKind::None;
}

}  // namespace vs
