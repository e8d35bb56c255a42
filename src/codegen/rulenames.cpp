/*
 * Gathers the names an editor can offer while rules are written, and searches them. RuleNamesOf
 * builds the list in a fixed order: keywords, certainty words, system names, results, DDE items.
 * Completions and FindFact then look through it, and NameAt finds the word at a column. Both
 * searches return pointers into the caller's vector, which must stay alive and unchanged while
 * they are in use.
 */
#include "codegen/rulenames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/certainty.h"
#include "core/fileio.h"
#include "core/fixed.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "model/vssystems.h"
#include "rules/colouring.h"
#include "rules/tokens.h"

namespace vs {

namespace {

bool SameText(std::string_view a, std::string_view b) {
    // The casts matter: tolower is not defined for the negative values a plain char may hold.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// "%g" keeps six significant digits and drops trailing zeros: 80.0 gives "80" and 0.25 gives
// "0.25".
std::string Number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

void AddSystem(const LseFile& lse, std::vector<RuleName>& out) {
    for (const Dat& d : lse.Facts) out.push_back({d.Name, RuleName::Fact, FactHelp(d)});
    if (!lse.VarName.empty())
        for (const V_V& v : ReadVarFile(lse.VarName)) out.push_back({v.Name, RuleName::Local, {}});
}

}  // namespace

std::vector<RuleName> RuleNamesOf(const ProjectFiles& pro, const std::string& rulesFile) {
    std::vector<RuleName> out;
    for (std::string_view w : RuleWordNames())
        out.push_back({std::string(w), RuleName::Keyword, {}});
    for (const CertaintyWord& w : kCertaintyWords) out.push_back({w.name, RuleName::Certainty, {}});
    std::vector<LseFile> systems;
    for (const std::string& path : pro.Engines) {
        Bytes b;
        if (ReadLseFile(path, b) == 0) systems.push_back(DecodeLse(b));
    }
    // Paths are compared as text, case aside. Another spelling of the same file matches no system
    // here, and the names of all the systems that could be read are then offered.
    auto own = std::find_if(systems.begin(), systems.end(),
                            [&](const LseFile& s) { return SameText(s.RuleName, rulesFile); });
    if (own != systems.end())
        AddSystem(*own, out);
    else
        for (const LseFile& s : systems) AddSystem(s, out);
    Bytes b;
    if (!pro.ResAux.empty() && ReadWhole(pro.ResAux, b) == 0)
        for (std::string& r : ReadNameRecords(b))
            out.push_back({std::move(r), RuleName::Result, {}});
    if (!pro.DDEName.empty())
        for (std::string& d : DdeInfoRows(pro.DDEName))
            out.push_back({std::move(d), RuleName::Dde, {}});
    return out;
}

std::vector<const RuleName*> Completions(const std::vector<RuleName>& names,
                                         std::string_view prefix) {
    std::vector<const RuleName*> out;
    for (const RuleName& n : names)
        if (n.name.size() >= prefix.size() &&
            SameText(std::string_view(n.name).substr(0, prefix.size()), prefix))
            out.push_back(&n);
    // The sort is stable, so of equal names the one listed earlier stays first and is the one
    // unique keeps: a fact hides a result of the same name. Names that differ in case are not
    // equal here, and both remain.
    std::stable_sort(out.begin(), out.end(),
                     [](const RuleName* a, const RuleName* b) { return a->name < b->name; });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const RuleName* a, const RuleName* b) { return a->name == b->name; }),
              out.end());
    return out;
}

// The first match wins; when several systems are listed, that is the earliest system's fact.
const RuleName* FindFact(const std::vector<RuleName>& names, std::string_view word) {
    for (const RuleName& n : names)
        if (n.kind == RuleName::Fact && SameText(n.name, word)) return &n;
    return nullptr;
}

std::string FactHelp(const Dat& d) {
    std::string s = d.Name + ": " + d.Description;
    if (!d.Units.empty()) s += " (" + d.Units + ")";
    s += "; lowest " + Number(d.lowest) + ", low " + Number(d.low) + ", normal " +
         Number(d.normal) + ", high " + Number(d.high) + ", highest " + Number(d.highest);
    return s;
}

// A column past the end is taken as the end, and one just after a name still finds it. In "if
// DDEinfo.T", column 5 spreads to [3, 12).
std::pair<size_t, size_t> NameAt(std::string_view line, size_t col) {
    col = std::min(col, line.size());
    size_t a = col, b = col;
    while (a > 0 && NameChar(line[a - 1])) --a;
    while (b < line.size() && NameChar(line[b])) ++b;
    return {a, b};
}

}  // namespace vs
