/*
 * Turns runs of fixed-width text fields into vectors of records and back, and joins a record into
 * one display row. One template pair does the work for both record types, steered by a table of
 * member pointers. The file readers load the bytes first and pass them to the same decoders.
 */
#include "knowledge/varrecords.h"

#include "core/certainty.h"
#include "core/fileio.h"

namespace vs {

const char* const kOfferedTypes[4] = {"int", "long", "char", "double"};
const char* const kCertainty[9] = {
    kCertaintyWords[0].name, kCertaintyWords[1].name, kCertaintyWords[2].name,
    kCertaintyWords[3].name, kCertaintyWords[4].name, kCertaintyWords[5].name,
    kCertaintyWords[6].name, kCertaintyWords[7].name, kCertaintyWords[8].name};

namespace {

// Both files are runs of three text fields; Rec names them with a pointer to
// each member.
template <class Rec>
using Fields = std::string Rec::*const[3];

template <class Rec>
std::vector<Rec> Decode(const Bytes& b, const Fields<Rec>& fields) {
    std::vector<Rec> out;
    // The condition admits whole records only: with 1600 bytes, records start at 0 and 765, and
    // the 70 bytes from 1530 on are left out.
    for (size_t at = 0; at + kVarRecord <= b.size(); at += kVarRecord) {
        Rec r;
        // The fields start at offsets 0, 255 and 510 of the record, in the order of the member
        // table.
        for (size_t i = 0; i < 3; ++i) r.*fields[i] = GetField(&b[at + i * kVarField], kVarField);
        out.push_back(std::move(r));
    }
    return out;
}

template <class Rec>
Bytes Encode(const std::vector<Rec>& recs, const Fields<Rec>& fields) {
    ByteWriter w;
    for (const Rec& r : recs)
        for (auto f : fields) w.Field(r.*f, kVarField);
    return w.take();
}

// The order here is the order on disk, for reading and writing alike, so changing it makes
// existing files decode into the wrong members.
const Fields<V_V> kVarFields = {&V_V::Name, &V_V::Type, &V_V::Val};
const Fields<I_K> kInitFields = {&I_K::K_Name, &I_K::K_Val, &I_K::Pres};

std::string Row(std::string_view a, std::string_view b, std::string_view c) {
    std::string row(a);
    row += kRowSep;
    row += b;
    row += kRowSep;
    row += c;
    return row;
}

}  // namespace

std::vector<V_V> DecodeVars(const Bytes& b) {
    return Decode(b, kVarFields);
}
Bytes EncodeVars(const std::vector<V_V>& vars) {
    return Encode(vars, kVarFields);
}
std::vector<I_K> DecodeInits(const Bytes& b) {
    return Decode(b, kInitFields);
}
Bytes EncodeInits(const std::vector<I_K>& facts) {
    return Encode(facts, kInitFields);
}

std::vector<V_V> ReadVarFile(const std::string& path) {
    Bytes b;
    // An empty path or a failed read gives the same empty result as a file without records.
    if (path.empty() || ReadWhole(path, b) != 0) return {};
    return DecodeVars(b);
}

std::vector<I_K> ReadInitFile(const std::string& path) {
    Bytes b;
    if (path.empty() || ReadWhole(path, b) != 0) return {};
    return DecodeInits(b);
}

std::string VarRow(const V_V& v) {
    return Row(v.Name, v.Type, v.Val);
}

I_K NoInitialValue(std::string_view name) {
    return {FitField(name, kVarField), "", "  "};
}

std::string FactRow(const I_K& k) {
    // The two blanks must match what NoInitialValue stores. An empty K_Val with any other Pres
    // keeps its empty middle field.
    if (k.K_Val.empty() && k.Pres == "  ") return Row(k.K_Name, " ", " ");
    return Row(k.K_Name, k.K_Val, k.Pres.empty() ? " " : k.Pres);
}

bool HasInitialValue(const I_K& k) {
    // The empty test is needed: the first character of an empty string reads as a null, which
    // would pass both other tests.
    return !k.Pres.empty() && k.Pres[0] != ' ' && k.Pres[0] != '0';
}

}  // namespace vs
