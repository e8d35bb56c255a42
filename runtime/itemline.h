// VORN runtime: the NAME=VALUE lines that give the items their values, read
// and checked before a value reaches NewData. A line that cannot be applied
// is reported and ignored, never applied in part: the conversions of NewData
// (atoi, atof) take any text and read an overflow as undefined behaviour.
#ifndef VORN_ITEMLINE_H
#define VORN_ITEMLINE_H

#include <errno.h>
#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

namespace vorn {

// The longest line taken; a longer one is reported and skipped whole.
const size_t kItemLineMost = 1 << 20;

// What an item's value is: a text (a char item takes its first character),
// a whole number of `bytes` bytes, or a floating number (`single`: a float).
struct ItemType {
    enum Kind { Text, Integer, Floating } kind;
    int bytes;
    bool single;
};

// Reads standard input (or any stream) one whole line at a time.
class LineReader {
  public:
    explicit LineReader(FILE* in) : in_(in), number_(0) {}

    // The next line without its line end (LF, or CR LF); false at the end of
    // the input. `problem` is set, and the line is not to be applied, when
    // the line holds a zero byte or is longer than kItemLineMost.
    bool Next(std::string& line, std::string& problem) {
        line.clear();
        problem.clear();
        int c = getc(in_);
        if (c == EOF) return false;
        ++number_;
        bool zero = false, tooLong = false;
        for (; c != EOF && c != '\n'; c = getc(in_)) {
            if (c == 0) zero = true;
            if (line.size() < kItemLineMost)
                line += char(c);
            else
                tooLong = true;
        }
        if (!line.empty() && line[line.size() - 1] == '\r') line.erase(line.size() - 1);
        if (tooLong)
            problem = "longer than " + std::to_string(kItemLineMost) + " bytes";
        else if (zero)
            problem = "holds a zero byte";
        return true;
    }
    unsigned long number() const { return number_; }

  private:
    FILE* in_;
    unsigned long number_;
};

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Without its leading blanks and tabs (and, with `both`, its trailing ones).
inline std::string Trimmed(const std::string& s, bool both) {
    size_t from = 0, to = s.size();
    while (from < to && IsBlank(s[from])) ++from;
    while (both && to > from && IsBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

// The number that a name of digits alone gives, when it is below `count`;
// -1 otherwise (a number too large for any item never wraps to a small one).
inline int ItemIndex(const std::string& digits, int count) {
    if (digits.empty() || digits.size() > 9) return -1;
    long n = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return -1;
        n = n * 10 + (digits[i] - '0');
    }
    return n < count ? int(n) : -1;
}

// Why the value does not fit the item; null when it does.
inline const char* ValueProblem(const ItemType& t, const std::string& text) {
    if (t.kind == ItemType::Text) return 0;
    const std::string v = Trimmed(text, true);
    if (v.empty()) return "no value";
    const char* s = v.c_str();
    char* end = 0;
    errno = 0;
    if (t.kind == ItemType::Integer) {
        size_t at = (s[0] == '-' || s[0] == '+') ? 1 : 0;
        if (at == v.size()) return "not a whole number";
        for (size_t i = at; i < v.size(); ++i)
            if (s[i] < '0' || s[i] > '9') return "not a whole number";
        long long n = strtoll(s, &end, 10);
        const int bits = t.bytes >= 8 ? 64 : t.bytes * 8;
        const long long most = bits >= 64 ? LLONG_MAX : (1LL << (bits - 1)) - 1;
        const long long least = bits >= 64 ? LLONG_MIN : -(1LL << (bits - 1));
        if (errno == ERANGE || n > most || n < least) return "out of the item's range";
        return 0;
    }
    double d = strtod(s, &end);
    if (end == s || *end != 0) return "not a number";
    if (d != d) return "not a number";
    const double most = t.single ? FLT_MAX : DBL_MAX;
    if ((errno == ERANGE && fabs(d) > 1) || fabs(d) > most) return "out of the item's range";
    return 0;
}

}  // namespace vorn

#endif
