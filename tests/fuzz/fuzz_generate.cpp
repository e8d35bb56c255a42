// The generators over hostile names: every name a project gives the
// generated sources, and the texts that become C strings, taken from the
// input (fields separated by zero bytes). Either the build refuses the
// project, naming a field that is not a C++ identifier, or every such name
// is one and every C string in the output reads back as the text it came
// from; nothing is compiled.
#include <algorithm>
#include <cctype>

#include "codegen/compile.h"
#include "codegen/names.h"
#include "core/cnames.h"
#include "core/dat.h"
#include "core/fileio.h"
#include "fuzz_util.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "model/vssystems.h"

namespace {

// What the names may be, written independently of the generator's check:
// the spelling of an identifier (the keywords are refused on top of it).
bool Spelling(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// The text a C string literal's body stands for.
std::string Unescaped(std::string_view body) {
    std::string r;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\\' || i + 1 == body.size()) {
            r += body[i];
        } else if (body[i + 1] >= '0' && body[i + 1] <= '7') {
            int v = 0, n = 0;
            for (++i; n < 3 && i < body.size() && body[i] >= '0' && body[i] <= '7'; ++n, ++i)
                v = v * 8 + (body[i] - '0');
            --i;
            r += char(v);
        } else {
            r += body[++i];
        }
    }
    return r;
}

// The body of the literal that follows `head` in the text, up to `tail`.
std::string Literal(const std::string& text, const std::string& head, const std::string& tail) {
    size_t at = text.find(head);
    if (at == std::string::npos) fuzz::Fail("literal line missing");
    at += head.size();
    size_t end = text.find(tail, at);
    if (end == std::string::npos) fuzz::Fail("literal line not closed");
    return text.substr(at, end - at);
}

std::string Read(const std::string& path) {
    vs::Bytes b;
    if (vs::ReadWhole(path, b) != 0) fuzz::Fail("output missing");
    return std::string(b.begin(), b.end());
}

std::string FileName(std::string s, const char* fallback) {
    for (char& c : s)
        if (c == '/' || c == '\\' || c == '.') c = '_';
    return s.empty() ? fallback : s.substr(0, 40);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Fields: project base, system base, fact name, its knowledge type,
    // result, opposite, local variable, initial fact, type record, item
    // name, item type, service name, description, units.
    const char* defaults[] = {"plant", "boiler", "Temp", "DETECTION", "Alarm", "Safe",  "count",
                              "Temp",  "Steam",  "T",    "double",    "Link",  "Water", "C"};
    const size_t widths[] = {40, 40, 69, 49, 49, 49, 254, 254, 49, 49, 99, 254, 69, 24};
    std::vector<std::string> f(std::begin(defaults), std::end(defaults));
    size_t k = 0, start = 0;
    for (size_t i = 0; i <= size && k < f.size(); ++i)
        if (i == size || data[i] == 0) {
            f[k] = std::string(reinterpret_cast<const char*>(data) + start, i - start);
            f[k] = f[k].substr(0, widths[k]);
            ++k;
            start = i + 1;
        }

    namespace fs = std::filesystem;
    const std::string dir = fuzz::Path("p"), vorn = fuzz::Path("vorn");
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    if (!fs::exists(vorn)) {
        fs::create_directories(vorn);
        for (const char* t :
             {"ddecom1", "ddecom2", "ddecom3", "ddecom4", "consts1", "consts2", "consts3"})
            fuzz::Put(vorn + "/" + t + ".dat", std::string("//\n"));
    }
    auto at = [&](const std::string& name) { return dir + "/" + name; };
    const std::string project = FileName(f[0], "plant"), system = FileName(f[1], "boiler");

    vs::LseFile s;
    s.KTypeName = at("s.typ");
    s.RuleName = at("s.rul");
    s.VarName = at("s.var");
    s.InitName = at("s.ikw");
    s.Facts = {vs::MakeDat(f[2], 1, f[3], f[12], f[13], {0, 1, 0, 0, 0, 0, 0, 0})};
    s.Opposites = {f[4] + "\t" + f[5]};
    fuzz::Put(at(system + ".lse"), vs::EncodeLse(s));
    fuzz::Put(at("s.rul"), std::string("Rule 1\r\nEndRule 1\r\n"));
    fuzz::Put(at("s.typ"), vs::WriteNameRecords({f[8]}));
    fuzz::Put(at("s.var"), vs::EncodeVars({{f[6], "int", "0"}}));
    fuzz::Put(at("s.ikw"), vs::EncodeInits({{f[7], "1", "HIGH"}}));
    fuzz::Put(at("p.aux"), vs::WriteNameRecords({f[4], f[5]}));
    fuzz::Put(at("p.dde"), vs::EncodeDde({f[11], {{f[9], f[10]}}}));
    fuzz::Put(at("main.cpp"), std::string(""));

    vs::ProjectFiles p;
    p.VORNName = at(project + ".vrn");
    p.MainName = at("main.cpp");
    p.ResAux = at("p.aux");
    p.DDEName = at("p.dde");
    p.Engines = {at(system + ".lse")};
    const std::string names[] = {project, system, f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]};
    vs::ScriptedReporter rep;
    if (vs::GenerateSources(p, vorn, dir, rep) != 0) {
        fuzz::Check(rep.shown.size() == 1, "one refusal");
        fuzz::Check(std::any_of(std::begin(names), std::end(names),
                                [](const std::string& n) { return !vs::IsCppIdentifier(n); }) ||
                        !vs::IsCppTypeName(f[10]),
                    "refused, though every name is an identifier");
        return 0;
    }
    fuzz::Check(rep.shown.empty(), "messages beside a build");
    for (const std::string& n : names) fuzz::Check(Spelling(n), "a name that is no identifier");
    // The item's type: such words separated by single blanks.
    for (size_t at = 0, blank;; at = blank + 1) {
        blank = f[10].find(' ', at);
        fuzz::Check(Spelling(f[10].substr(at, blank - at)), "a type that is no type name");
        if (blank == std::string::npos) break;
    }

    const std::string api = Read(vorn + "/VornApi.h");
    fuzz::Check(Unescaped(Literal(api, "char ItemVs[255]={\"", "\"};\r\n")) == f[11],
                "service name");
    const std::string cpp = Read(at(project + "R.cpp"));
    auto format = [&](const std::string& head) {
        std::string t = Unescaped(Literal(cpp, head, "\");\r\n")), r;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '%' && (i + 1 == t.size() || t[++i] != '%')) fuzz::Fail("a lone %");
            r += t[i];
        }
        return r;
    };
    fuzz::Check(format("\tsprintf (" + f[2] + ".description, \"") == f[12], "description");
    fuzz::Check(format("\tsprintf (" + f[2] + ".fact_value.units, \"") == f[13], "units");
    return 0;
}
