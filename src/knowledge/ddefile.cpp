/*
 * Converts a DDE item file between its bytes and a name with a list of items, and keeps the state
 * of the dialog that edits it. Begin loads that state, Add and Remove change it in memory and mark
 * the change in DDEmod, and Close decides whether a write is due. Write is a separate call, so the
 * caller can settle DDEFileName between the two.
 */
#include "knowledge/ddefile.h"

#include <algorithm>

#include "core/cnames.h"
#include "core/fileio.h"
#include "knowledge/knwfiles.h"

namespace vs {

DdeFile DecodeDde(const Bytes& b) {
    DdeFile f;
    // The width is one more than the bytes present, leaving room for a terminator: 10 bytes give a
    // width of 11, and from 254 bytes on it is the full 255.
    f.Name = GetField(b.data(), std::min(b.size() + 1, kDdeHeader));
    // In a 600-byte file items start at 255 and 405; a third would end at 705, so the last 45
    // bytes are ignored.
    for (size_t at = kDdeHeader; at + kDdeItem <= b.size(); at += kDdeItem) {
        const uint8_t* p = b.data() + at;
        f.Items.push_back({GetField(p, kDdeName), GetField(p + kDdeName, kDdeType)});
    }
    return f;
}

Bytes EncodeDde(const DdeFile& f) {
    ByteWriter w;
    w.Field(f.Name, kDdeHeader);
    for (const auto& i : f.Items) {
        w.Field(i.DName, kDdeName);
        w.Field(i.DType, kDdeType);
    }
    return w.take();
}

bool ReadDdeFile(const std::string& path, DdeFile& out) {
    out = {};
    Bytes b;
    if (path.empty() || ReadWhole(path, b) != 0) return false;
    out = DecodeDde(b);
    return true;
}

std::vector<std::string> DdeInfoRows(const std::string& path) {
    DdeFile f;
    ReadDdeFile(path, f);
    std::vector<std::string> rows;
    for (const auto& i : f.Items) rows.push_back("DDEinfo." + i.DName);
    return rows;
}

std::string DdeRow(const DDE_ITEM& item) {
    return item.DName + '\t' + item.DType;
}

void DdeItems::Begin() {
    DDEmod = 0;
    Name.clear();
    items.clear();
    if (DDEType != 1) return;
    DdeFile f;
    ReadDdeFile(DDEFileName, f);
    Name = f.Name;
    items = f.Items;
}

static void Warn(Reporter& rep, const char* text) {
    rep.Message(text, "New Dde", kOk | kIconWarning);
}

bool DdeItems::Add(std::string_view name, std::string_view type) {
    // Cut to the field widths before the checks, so the duplicate test compares names as the file
    // will hold them.
    std::string n = FitField(name, kDdeName), t = FitField(type, kDdeType);
    if (n.empty()) {
        Warn(rep_, "Name must be defined");
        return false;
    }
    if (t.empty()) {
        Warn(rep_, "Type must be defined");
        return false;
    }
    // A member of the generated structure: its type a word, its name an
    // identifier.
    if (!IsCppIdentifier(n) || !IsCppTypeName(t)) {
        rep_.Message(IsCppIdentifier(n) ? "Type must be a C++ type name: words of letters, digits "
                                          "and \"_\", separated by single blanks"
                                        : NotIdentifierText("Name"),
                     "New Dde", kOk | kIconWarning);
        return false;
    }
    auto listed =
        std::find_if(items.begin(), items.end(), [&](const DDE_ITEM& i) { return i.DName == n; });
    if (listed == items.end()) items.push_back({n, t});
    DDEmod = 1;
    return true;
}

bool DdeItems::Remove(int row) {
    if (row < 0 || size_t(row) >= items.size()) return false;
    items.erase(items.begin() + row);
    DDEmod = 1;
    return true;
}

DdeItems::Closing DdeItems::Close(bool nameEdited, std::string_view ddeName) {
    // Set before the name is checked, so after a Stay the next Close asks again even without a new
    // edit.
    if (nameEdited) DDEmod = 1;
    if (DDEmod == 0) return Closing::End;
    std::string n = FitField(ddeName, kDdeHeader);
    if (n.empty()) {
        Warn(rep_, "Items Name must be defined");
        return Closing::Stay;
    }
    Name = n;
    return Closing::Write;
}

bool DdeItems::Write() {
    if (int err = WriteWhole(DDEFileName, EncodeDde({Name, items}))) {
        ReportWriteFail(rep_, DDEFileName, err);
        return false;
    }
    // Cleared only once the file is written; after a failure the flag stays and the next Close
    // still sees unsaved data.
    DDEmod = 0;
    return true;
}

std::vector<std::string> DdeItems::Rows() const {
    std::vector<std::string> rows;
    for (const auto& i : items) rows.push_back(DdeRow(i));
    return rows;
}

}  // namespace vs
