#include "codegen/gentext.h"

#include <cerrno>

#include "core/fileio.h"
#include "core/paths.h"
#include "core/safefile.h"

namespace vs {

namespace {

const std::string kRule(51, '/');
const char* const kCredits[] = {
    "Rule-based expert systems",
    "on the VORN framework",
    "Generated from the project: do not edit",
};

}  // namespace

std::string CentredLine(std::string_view text) {
    size_t l = 0, r = 0;
    if (text.size() < kCentreWidth) {
        l = (kCentreWidth - text.size()) / 2;
        r = kCentreWidth - l - text.size();
    }
    std::string s = "//";
    s.append(l, ' ');
    s += text;
    s.append(r, ' ');
    s += "//";
    return s;
}

void MCent(TextOut& out, std::string_view text) {
    WriteFile(out, CentredLine(text), 1);
}

void EsqCap(TextOut& out, std::string_view fileName) {
    WriteFile(out, kRule, 1);
    MCent(out, BaseName(fileName));
    WriteFile(out, kRule, 1);
    MCent(out, "Code Create by VornStudio 2.0a");
    for (const char* c : kCredits) MCent(out, c);
    WriteFile(out, kRule, 1);
}

int ReadInput(const std::string& path, Bytes& out) {
    out.clear();
    if (MarkedReadOnly(path)) return EACCES;
    return ReadWhole(path, out);
}

}  // namespace vs
