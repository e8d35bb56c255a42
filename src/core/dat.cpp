/*
 * Builds fact records and converts them to and from their packed form. Decoding and encoding must
 * name the same fields in the same order and widths, since the bytes carry no tags. The whole-base
 * functions just repeat the single-record ones over one buffer.
 */
#include "core/dat.h"

#include <iterator>

namespace vs {

Dat MakeDat(const std::string& name, int32_t ident, const std::string& type,
            const std::string& desc, const std::string& units, std::initializer_list<double> v) {
    Dat d;
    d.Name = name;
    d.Ident = ident;
    d.KnowType = type;
    d.Description = desc;
    d.Units = units;
    double* f[] = {&d.inf_limit, &d.sup_limit, &d.Step, &d.lowest,
                   &d.low,       &d.normal,    &d.high, &d.highest};
    size_t i = 0;
    // Values past the eighth are ignored.
    for (double x : v)
        if (i < std::size(f)) *f[i++] = x;
    return d;
}

bool DecodeDat(ByteReader& r, Dat& out) {
    // The widths add up to 70 + 70 + 50 + 25 + 8 * 8 + 2 * 4 = 287, so after this test none of the
    // reads below can fail and out is never half filled.
    if (r.Remaining() < kDatSize) return false;
    Dat d;
    r.Field(d.Name, kDatName);
    r.Field(d.Description, kDatDescription);
    r.Field(d.KnowType, kDatKnowType);
    r.Field(d.Units, kDatUnits);
    for (double* v :
         {&d.inf_limit, &d.sup_limit, &d.Step, &d.lowest, &d.low, &d.normal, &d.high, &d.highest})
        r.F64(*v);
    r.I32(d.Interval);
    r.I32(d.Ident);
    out = std::move(d);
    return true;
}

void EncodeDat(ByteWriter& w, const Dat& d) {
    w.Field(d.Name, kDatName);
    w.Field(d.Description, kDatDescription);
    w.Field(d.KnowType, kDatKnowType);
    w.Field(d.Units, kDatUnits);
    for (double v :
         {d.inf_limit, d.sup_limit, d.Step, d.lowest, d.low, d.normal, d.high, d.highest})
        w.F64(v);
    w.I32(d.Interval);
    w.I32(d.Ident);
}

std::vector<Dat> ReadDats(const Bytes& b) {
    std::vector<Dat> facts;
    ByteReader r(b);
    // Reusing d is fine because a successful decode replaces it whole.
    Dat d;
    while (DecodeDat(r, d)) facts.push_back(d);
    return facts;
}

Bytes WriteDats(const std::vector<Dat>& facts) {
    ByteWriter w;
    for (const auto& d : facts) EncodeDat(w, d);
    return w.take();
}

}  // namespace vs
