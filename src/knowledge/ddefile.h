// The DDE item file (.dde) and the DDE dialog without its window.
//
// The file: a 255-byte header holding the DDE name, then a plain run of
// 150-byte DDE_ITEM records (DName 50 bytes, DType 100 bytes) with no count.
// A trailing partial record is not an item. An item's position, counted
// from 0, is its number in the generated conversion function.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed.h"
#include "core/reporter.h"

namespace vs {

constexpr size_t kDdeHeader = 255;
constexpr size_t kDdeName = 50, kDdeType = 100;
constexpr size_t kDdeItem = kDdeName + kDdeType;  // 150

struct DDE_ITEM {
    std::string DName, DType;
    bool operator==(const DDE_ITEM&) const = default;
};

struct DdeFile {
    std::string Name;  // the DDE name of the header
    std::vector<DDE_ITEM> Items;
};

// A file shorter than its header gives the name those bytes hold and no items.
DdeFile DecodeDde(const Bytes& b);
Bytes EncodeDde(const DdeFile& f);
// The file's content; false, with nothing in out, when it cannot be read.
bool ReadDdeFile(const std::string& path, DdeFile& out);

// "DDEinfo." + DName of every item of the file, in file order: the way value
// expressions name an item. None when the file cannot be read.
std::vector<std::string> DdeInfoRows(const std::string& path);

// The DDE dialog's row: DName, one TAB, DType.
std::string DdeRow(const DDE_ITEM& item);

// Holds the dialog's DDE name and items until "Close" rewrites the whole
// file. Each row keeps its item, so the file gets back exactly what was
// added, whatever characters the texts hold.
class DdeItems {
  public:
    explicit DdeItems(Reporter& rep) : rep_(rep) {}

    // Opening: DDEmod 0; in open mode (DDEType 1) the name and items of
    // DDEFileName (none when it cannot be read; it is not created).
    void Begin();
    // "Add" (item name at most 49 characters, type at most 99): an empty
    // one is refused with a warning and changes nothing (false). Otherwise
    // the item is appended unless one of that name (with case) is listed,
    // and either way the data counts as changed (true: clear the name edit).
    bool Add(std::string_view name, std::string_view type);
    // "Remove" of that row; false when there is none.
    bool Remove(int row);

    enum class Closing { End, Stay, Write };
    // "Close" up to the file name: End when nothing changed (nameEdited: the
    // user edited the DDE name edit), Stay after a warning about an empty
    // DDE name, Write when the file is to be written with that name.
    Closing Close(bool nameEdited, std::string_view ddeName);
    // A file never saved: "Close" asks for a name first.
    bool Untitled() const { return DDEFileName == "untitled.dde"; }
    // Creates or rewrites DDEFileName whole; false (reported) when it
    // cannot be written, and the data still counts as changed.
    bool Write();

    std::vector<std::string> Rows() const;

    std::string DDEFileName;  // the file being edited
    int DDEType = 0;          // 0 new, 1 open
    int DDEmod = 0;           // the data changed since opening
    std::string Name;         // the DDE name: as read, then as "Close" took it
    std::vector<DDE_ITEM> items;

  private:
    Reporter& rep_;
};

}  // namespace vs
