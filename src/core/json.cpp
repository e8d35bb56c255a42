/*
 * Builds JSON text by appending to one string, with a stack of open levels that decides commas,
 * line breaks and indentation. Keys and values both pass through Value before they write, so the
 * separators are settled in one place. The caller keeps the order: a key before its value inside
 * an object, and one End for each Object or Array.
 */
#include "core/json.h"

#include <charconv>
#include <cmath>

namespace vs {

std::string JsonQuote(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string r = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                r += "\\\"";
                break;
            case '\\':
                r += "\\\\";
                break;
            case '\n':
                r += "\\n";
                break;
            case '\r':
                r += "\\r";
                break;
            case '\t':
                r += "\\t";
                break;
            default:
                if (c < 0x20 || c > 0x7e) {
                    r += "\\u00";
                    r += hex[c >> 4];
                    r += hex[c & 15];
                } else {
                    r += char(c);
                }
        }
    }
    return r + "\"";
}

void JsonOut::NewLine() {
    out_ += '\n';
    out_.append(counts_.size() * 2, ' ');
}

// Puts what must stand before the next item. After a key that is nothing, as Key has already
// counted the pair; otherwise a comma from the second item on, then a new line. At the top level
// nothing is written.
void JsonOut::Value() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!counts_.empty()) {
        if (counts_.back()++ > 0) out_ += ',';
        NewLine();
    }
}

void JsonOut::Open(char c) {
    Value();
    out_ += c;
    counts_.push_back(0);
    closers_.push_back(c == '{' ? '}' : ']');
}

JsonOut& JsonOut::Object() {
    Open('{');
    return *this;
}

JsonOut& JsonOut::Array() {
    Open('[');
    return *this;
}

// Needs an open level, since back() and pop_back() are undefined on an empty stack. A level
// without items closes on the same line, as "{}" or "[]", and closing the outermost one ends the
// text with a newline.
JsonOut& JsonOut::End() {
    bool any = counts_.back() > 0;
    counts_.pop_back();
    char close = closers_.back();
    closers_.pop_back();
    if (any) NewLine();
    out_ += close;
    if (counts_.empty()) out_ += '\n';
    return *this;
}

JsonOut& JsonOut::Key(std::string_view k) {
    Value();
    out_ += JsonQuote(k);
    out_ += ": ";
    afterKey_ = true;
    return *this;
}

JsonOut& JsonOut::Str(std::string_view s) {
    Value();
    out_ += JsonQuote(s);
    return *this;
}

JsonOut& JsonOut::Int(int64_t v) {
    Value();
    out_ += std::to_string(v);
    return *this;
}

JsonOut& JsonOut::Num(double v) {
    Value();
    if (!std::isfinite(v)) {
        out_ += "null";  // JSON has no infinities or NaN
        return *this;
    }
    char buf[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
    return *this;
}

JsonOut& JsonOut::Strs(const std::vector<std::string>& v) {
    Array();
    for (const auto& s : v) Str(s);
    return End();
}

}  // namespace vs
