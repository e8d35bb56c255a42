// A small JSON writer for `vorn dump`: two-space indentation, keys in the
// order given, 8-bit texts written with bytes above 127 as \u00XX (Latin-1),
// numbers identical on every platform.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

class JsonOut {
  public:
    JsonOut& Object();
    JsonOut& Array();
    JsonOut& End();
    JsonOut& Key(std::string_view k);
    JsonOut& Str(std::string_view s);
    JsonOut& Int(int64_t v);
    JsonOut& Num(double v);
    JsonOut& Strs(const std::vector<std::string>& v);
    // Shorthands for a key and its value.
    JsonOut& Field(std::string_view k, std::string_view s) { return Key(k).Str(s); }
    JsonOut& Field(std::string_view k, const char* s) { return Key(k).Str(s); }
    JsonOut& Field(std::string_view k, int64_t v) { return Key(k).Int(v); }
    JsonOut& Field(std::string_view k, int32_t v) { return Key(k).Int(v); }
    JsonOut& FieldNum(std::string_view k, double v) { return Key(k).Num(v); }
    const std::string& str() const { return out_; }

  private:
    void Value();
    void Open(char c);
    void NewLine();
    std::string out_;
    std::vector<int> counts_;  // items written at each open level
    std::string closers_;      // closing bracket of each open level
    bool afterKey_ = false;
};

std::string JsonQuote(std::string_view s);

}  // namespace vs
