// The fact record `Dat`: 287 bytes, packed, little-endian. A facts base
// (.fac) is a flat run of them; a system file (.lse) holds copies.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/fixed.h"

namespace vs {

constexpr size_t kDatSize = 287;
constexpr size_t kDatName = 70, kDatDescription = 70, kDatKnowType = 50, kDatUnits = 25;

struct Dat {
    std::string Name, Description, KnowType, Units;
    double inf_limit = 0, sup_limit = 0, Step = 0;
    double lowest = 0, low = 0, normal = 0, high = 0, highest = 0;
    int32_t Interval = 0;
    int32_t Ident = 0;
};

// A fact from its texts and Ident, with its limits and reference values in
// record order (inf_limit, sup_limit, Step, lowest, low, normal, high,
// highest); those not given stay 0.
Dat MakeDat(const std::string& name, int32_t ident, const std::string& type,
            const std::string& desc, const std::string& units, std::initializer_list<double> v);

// Reads one record; with fewer than 287 bytes left it consumes nothing and
// returns false.
bool DecodeDat(ByteReader& r, Dat& out);
// Writes one record; bytes after each text's terminator are zeros.
void EncodeDat(ByteWriter& w, const Dat& d);
// Every whole record of a facts base; a trailing partial record is not a fact.
std::vector<Dat> ReadDats(const Bytes& b);
Bytes WriteDats(const std::vector<Dat>& facts);

}  // namespace vs
