/*
 * Turns texts and numbers into little-endian, fixed-width bytes and back. The free functions work
 * on raw pointers and check no bounds. ByteWriter makes room before calling them, and ByteReader
 * tests what is left, then advances only after a successful read. The name record functions at the
 * end are loops over these two classes.
 */
#include "core/fixed.h"

#include <cstring>

namespace vs {

// The zero-width test comes first because w - 1 would wrap round to a huge count. The view points
// into p and lasts only as long as those bytes.
std::string_view FieldView(const uint8_t* p, size_t w) {
    if (w == 0) return {};
    size_t n = 0;
    while (n < w - 1 && p[n] != 0) ++n;
    return std::string_view(reinterpret_cast<const char*>(p), n);
}

std::string GetField(const uint8_t* p, size_t w) {
    return std::string(FieldView(p, w));
}

void PutField(uint8_t* p, size_t w, std::string_view s) {
    if (w == 0) return;
    std::memset(p, 0, w);
    std::string f = FitField(s, w);
    std::memcpy(p, f.data(), f.size());
}

std::string FitField(std::string_view s, size_t w) {
    size_t n = s.find('\0');
    if (n == std::string_view::npos) n = s.size();
    // A width of 0 means no limit here, unlike in PutField, which writes nothing for it.
    if (w > 0 && n > w - 1) n = w - 1;
    return std::string(s.substr(0, n));
}

int32_t GetI32(const uint8_t* p) {
    // Each byte is widened to unsigned before shifting, so a high top byte cannot overflow a
    // signed int. Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
}

void PutI32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}

double GetF64(const uint8_t* p) {
    uint64_t u = 0;
    // Starts at the last byte, the most significant, and pushes it up as the others follow.
    for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

void PutF64(uint8_t* p, double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(u >> (8 * i));
}

// The pointer is good only until the buffer next grows, so callers fill it at once.
uint8_t* ByteWriter::Grow(size_t n) {
    size_t at = buf_.size();
    buf_.resize(at + n);
    return buf_.data() + at;
}

void ByteWriter::Field(std::string_view s, size_t w) {
    PutField(Grow(w), w, s);
}
void ByteWriter::I32(int32_t v) {
    PutI32(Grow(4), v);
}
void ByteWriter::F64(double v) {
    PutF64(Grow(8), v);
}

bool ByteReader::Have(size_t n) {
    // The flag is never reset, so one short read ends the use of this reader, even for smaller
    // fields that would still fit.
    if (Remaining() < n) failed_ = true;
    return !failed_;
}

bool ByteReader::Field(std::string& out, size_t w) {
    if (!Have(w)) return false;
    out = GetField(Here(), w);
    pos_ += w;
    return true;
}

bool ByteReader::I32(int32_t& out) {
    if (!Have(4)) return false;
    out = GetI32(Here());
    pos_ += 4;
    return true;
}

bool ByteReader::F64(double& out) {
    if (!Have(8)) return false;
    out = GetF64(Here());
    pos_ += 8;
    return true;
}

bool ByteReader::Skip(size_t n) {
    if (!Have(n)) return false;
    pos_ += n;
    return true;
}

std::vector<std::string> ReadNameRecords(const Bytes& b) {
    std::vector<std::string> names;
    ByteReader r(b);
    // A buffer of 120 bytes gives two names; the last 20 bytes fail the third read and end the
    // loop.
    std::string s;
    while (r.Field(s, kNameRecord)) names.push_back(s);
    return names;
}

Bytes WriteNameRecords(const std::vector<std::string>& names) {
    ByteWriter w;
    for (const auto& n : names) w.Field(n, kNameRecord);
    return w.take();
}

}  // namespace vs
