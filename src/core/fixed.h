// Fixed-width fields of the VORN files, read and written byte by byte so the
// layout is the same on 32- and 64-bit builds and on every platform.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

constexpr size_t kPathField = 255;  // paths and names in memory and in files
constexpr size_t kNameRecord = 50;  // one name in .typ, .rst, .tag and .aux files

// A field of width w holds at most w-1 characters: the reader stops at the
// first zero, or cuts at w-1 when the field has none.
std::string GetField(const uint8_t* p, size_t w);
// The same text, seen where it lies.
std::string_view FieldView(const uint8_t* p, size_t w);
// Writes at most w-1 characters and pads the rest of the field with zeros.
void PutField(uint8_t* p, size_t w, std::string_view s);
// Text as it fits a field of width w (at most w-1 characters, stops at a zero).
std::string FitField(std::string_view s, size_t w = kPathField);

int32_t GetI32(const uint8_t* p);
void PutI32(uint8_t* p, int32_t v);
double GetF64(const uint8_t* p);
void PutF64(uint8_t* p, double v);

using Bytes = std::vector<uint8_t>;

class ByteWriter {
  public:
    ByteWriter() = default;
    // Writes into a buffer made ready for it (reserved, large pages asked for).
    explicit ByteWriter(Bytes empty) : buf_(std::move(empty)) { buf_.clear(); }
    void Field(std::string_view s, size_t w);
    void I32(int32_t v);
    void F64(double v);
    void Raw(const uint8_t* p, size_t n) { buf_.insert(buf_.end(), p, p + n); }
    const Bytes& bytes() const { return buf_; }
    Bytes take() { return std::move(buf_); }
    // Empties the buffer and keeps its memory, for a writer that flushes
    // again and again.
    void Clear() { buf_.clear(); }
    void Reserve(size_t n) { buf_.reserve(n); }

  private:
    uint8_t* Grow(size_t n);
    Bytes buf_;
};

// Reads forward through a buffer. A read that finds fewer bytes than it needs
// consumes nothing, leaves its target unchanged and returns false; every later
// read fails too, so the fields after a missing one keep their defaults
// instead of being taken from the wrong offset.
class ByteReader {
  public:
    ByteReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    explicit ByteReader(const Bytes& b) : p_(b.data()), n_(b.size()) {}
    bool Field(std::string& out, size_t w);
    bool I32(int32_t& out);
    bool F64(double& out);
    bool Skip(size_t n);
    // 0 once a read has failed.
    size_t Remaining() const { return failed_ ? 0 : n_ - pos_; }
    size_t Pos() const { return pos_; }
    const uint8_t* Here() const { return p_ + pos_; }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
    bool failed_ = false;
    bool Have(size_t n);
};

// Name records (.typ, .rst, .tag, .aux): a flat run of 50-byte fields.
// A trailing partial record is not a name.
std::vector<std::string> ReadNameRecords(const Bytes& b);
Bytes WriteNameRecords(const std::vector<std::string>& names);

}  // namespace vs
