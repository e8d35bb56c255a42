// A system's local variables and initial facts files: runs of 765-byte
// records of three 255-byte text fields each, with no header or count (a
// trailing partial record is not a record):
// - local variables (.var): V_V records, Name, Type, Val;
// - initial facts (.ikw): I_K records, K_Name, K_Val, Pres, one per fact of
//   the system in the order of its facts list.
//
// Rows. The Local Vars and Init Facts dialogs show a record as its three
// fields joined by SPACE TAB SPACE. Cutting such a row at its blanks would
// misread a name, type or fact value that holds one ("unsigned long",
// "2 * x"), so the dialogs never read a row back: each row keeps the record
// it shows, and that record is what the edits and the file get.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed.h"

namespace vs {

constexpr size_t kVarField = 255;
constexpr size_t kVarRecord = 3 * kVarField;  // 765

struct V_V {
    std::string Name, Type, Val;
    bool operator==(const V_V&) const = default;
};

struct I_K {
    std::string K_Name, K_Val, Pres;
    bool operator==(const I_K&) const = default;
};

std::vector<V_V> DecodeVars(const Bytes& b);
Bytes EncodeVars(const std::vector<V_V>& vars);
std::vector<I_K> DecodeInits(const Bytes& b);
Bytes EncodeInits(const std::vector<I_K>& facts);
// A file's records; none when it cannot be read.
std::vector<V_V> ReadVarFile(const std::string& path);
std::vector<I_K> ReadInitFile(const std::string& path);

// The type combo boxes of the Local Vars and DDE dialogs offer these.
extern const char* const kOfferedTypes[4];
// The certainty words in the order the Init Facts dialog offers them; stored
// as listed and given their meaning by the VORN runtime.
extern const char* const kCertainty[9];

// The separator of the three fields of a row.
constexpr std::string_view kRowSep = " \t ";
// Name, separator, Type, separator, Val.
std::string VarRow(const V_V& v);

// The record of a fact without an initial value: an empty K_Val and a Pres
// of two blanks (the generator skips a Pres that begins with a blank).
I_K NoInitialValue(std::string_view name);
// Whether the generator writes the record: its Pres does not begin with a
// blank or a "0" and is not empty.
bool HasInitialValue(const I_K& k);
// K_Name, separator, K_Val, separator, Pres (a single blank when empty); a
// fact without an initial value shows a single blank as value and as
// certainty.
std::string FactRow(const I_K& k);

}  // namespace vs
