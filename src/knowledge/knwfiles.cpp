/*
 * Reads and writes the small name files and reports their failures to the user. ReadNameFile and
 * WriteNameFile do the plain work and leave errors to the caller, while ReadNames, ReadFactNames
 * and SaveNames add a message through the Reporter.
 */
#include "knowledge/knwfiles.h"

#include <cerrno>

#include "core/dat.h"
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

namespace {

// The file's bytes; false when it cannot be read, reported unless it is missing.
bool ReadReported(const std::string& path, Bytes& b, Reporter& rep) {
    int err = ReadWhole(path, b);
    if (err == 0) return true;
    b.clear();
    // A missing file is an ordinary case and stays silent; other errors are shown, because the
    // caller gets an empty list either way.
    if (err != ENOENT) rep.FileErr(err, path);
    return false;
}

}  // namespace

std::vector<std::string> ReadNames(const std::string& path, Reporter& rep) {
    Bytes b;
    if (!ReadReported(path, b, rep)) return {};
    return ReadNameRecords(b);
}

std::vector<std::string> ReadFactNames(const std::string& factsBase, Reporter& rep) {
    // Creating the file first lets a new facts base read as empty; an empty path is not created.
    if (!factsBase.empty() && !FileExists(factsBase)) WriteWhole(factsBase, {});
    Bytes b;
    if (!ReadReported(factsBase, b, rep)) return {};
    std::vector<std::string> names;
    for (const auto& d : ReadDats(b)) names.push_back(d.Name);
    return names;
}

bool SaveNames(const std::string& path, const std::vector<std::string>& names, Reporter& rep) {
    if (int err = WriteNameFile(path, names)) {
        ReportWriteFail(rep, path, err);
        return false;
    }
    return true;
}

void ReportWriteFail(Reporter& rep, const std::string& path, int err) {
    std::string text = "It can not write the file " + path;
    std::string why = FileErrText(err);
    // Without a text for the error code the message ends after the path, with no blank second
    // line.
    if (!why.empty()) text += "\n" + why;
    rep.Message(text, "WARNING", kOk | kIconStop);
}

ResourceKind KindOfResource(std::string_view path) {
    // The search takes the first dot, so "a.tag" gives ".tag" and Tags, while "a.b.tag" gives
    // ".b.tag" and None.
    size_t dot = path.find('.');
    if (dot == std::string_view::npos) return ResourceKind::None;
    std::string_view ext = path.substr(dot);
    if (ext == ".tag") return ResourceKind::Tags;
    if (ext == ".rst") return ResourceKind::Results;
    if (ext == ".fac") return ResourceKind::Facts;
    return ResourceKind::None;
}

}  // namespace vs
