/*
 * Builds a complete sample project on disk from text sources and from records held in memory.
 * WritePlant first copies the texts with CR LF line ends, then numbers the rule copies in place,
 * then fills the two system records and the project record and writes them encoded. Numbering must
 * follow copying, because it reads the copies back from the target directory. Two paths run side
 * by side: where a file is written now, and the name stored inside the project for the program
 * that opens it later. The first failure stops the work and leaves its reason in error.
 */
#include "plant_project.h"

#include <filesystem>
#include <iterator>
#include <initializer_list>

#include "core/dat.h"
#include "core/fileio.h"
#include "core/reporter.h"
#include "knowledge/ddefile.h"
#include "knowledge/knwfiles.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/renumber.h"
#include "rules/rulesfile.h"

namespace vs_example {

namespace {

namespace fs = std::filesystem;

vs::Dat Fact(const char* name, int ident, const char* type, const char* desc, const char* units,
             std::initializer_list<double> v) {
    return vs::MakeDat(name, ident, type, desc, units, v);
}

// A CR goes in only before a LF that lacks one, so "a\nb\r\n" becomes "a\r\nb\r\n" and text
// already in CR LF form passes through unchanged.
std::string Crlf(const std::string& s) {
    std::string o;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) o += '\r';
        o += s[i];
    }
    return o;
}

vs::Bytes B(const std::string& s) {
    return vs::Bytes(s.begin(), s.end());
}

// The three facts carry distinct numbers, 1 to 3, across both systems because they share
// plant.fac. The same constants fill the system records and that file, which keeps the two in
// agreement.
const vs::Dat kWater =
    Fact("water", 1, "Heat", "Boiler water temperature", "C", {0, 120, 0.5, 30, 50, 65, 80, 95});
const vs::Dat kPress =
    Fact("press", 2, "Pressure", "Boiler pressure", "bar", {0, 6, 0.1, 0.5, 1, 1.5, 2.2, 3});
const vs::Dat kOutside =
    Fact("outside", 3, "Weather", "Outside temperature", "C", {-30, 45, 0.5, -10, 0, 8, 15, 25});

// Written to both plant.rst and plant.aux. The names paired under Opposites below are spelled as
// they are here; a renamed result has to change in both places.
const char* const kResults[] = {"overheat",  "normalwater", "coldwater",  "highpress", "lowpress",
                                "burneroff", "burneron",    "heatdemand", "noheat",    "pumpon"};

}  // namespace

std::string PrefixFor(const std::string& dir, bool wine) {
    // With wine set, "/srv/plant/" becomes "Z:\srv\plant\". Trailing separators are stripped first
    // so that exactly one can be added back, and the size test keeps the loop from emptying a bare
    // root.
    std::string p = fs::absolute(dir).lexically_normal().string();
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    if (!wine) return p + std::string(1, char(fs::path::preferred_separator));
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p + "\\";
}

int WritePlant(const std::string& srcDir, const std::string& dir, const std::string& prefix,
               std::string& error) {
    // P gives the name stored inside the project files, At the path used to write them on this
    // machine. Under Wine they differ, so swapping them would store names the Windows program
    // cannot open.
    auto P = [&](const char* n) { return prefix + n; };
    auto At = [&](const char* n) { return (fs::path(dir) / n).string(); };
    auto Put = [&](const char* n, const vs::Bytes& b) {
        if (int e = vs::WriteWhole(At(n), b)) {
            error = At(n) + ": " + vs::SystemErrText(e);
            return false;
        }
        return true;
    };
    std::error_code ec;
    // Passing ec keeps this call from throwing. It is not read, so a directory that could not be
    // made shows up as a failed write in Put.
    fs::create_directories(dir, ec);

    // The texts, with the workbench's line ends.
    for (const char* n : {"boiler.rul", "circuit.rul", "boiler.hdr", "main.cpp", "report.cpp"}) {
        vs::Bytes b;
        const std::string from = (fs::path(srcDir) / n).string();
        if (int e = vs::ReadWhole(from, b)) {
            error = from + ": " + vs::SystemErrText(e);
            return -1;
        }
        if (!Put(n, B(Crlf(std::string(b.begin(), b.end()))))) return -1;
    }
    // The rules numbered and indexed as the rule editor saves them.
    for (const char* n : {"boiler.rul", "circuit.rul"}) {
        vs::Bytes b;
        vs::ReadWhole(At(n), b);
        vs::MemoryRulesText text(std::string(b.begin(), b.end()));
        vs::VectorLines rules;
        vs::RulesState st;
        // SaveRules gets real paths from At, since it works on the files now; the stored names of
        // the same files are set with P further down.
        st.RuleFile = At(n);
        st.RuleSize = vs::RuleIndexName(At(n));
        vs::ScriptedReporter rep;
        if (vs::SaveRules(text, rules, st, rep) != 0) {
            error = At(n) + ": the rules could not be numbered";
            return -1;
        }
    }

    vs::LseFile boiler;
    boiler.KTypeName = P("boiler.typ");
    boiler.RuleName = P("boiler.rul");
    boiler.RuleSizeName = P("boiler.siz");
    boiler.HeaderName = P("boiler.hdr");
    boiler.VarName = P("boiler.var");
    boiler.InitName = P("boiler.ikw");
    boiler.KnowName = P("plant.fac");
    // TypNum matches the names written to boiler.typ, Heat and Pressure; a type added there needs
    // this count raised too.
    boiler.TypNum = 2;
    boiler.Facts = {kWater, kPress};
    // Each entry is one pair of results, separated by a tab.
    boiler.Opposites = {"overheat\tnormalwater", "highpress\tlowpress", "burneroff\tburneron"};

    vs::LseFile circuit;
    circuit.KTypeName = P("circuit.typ");
    circuit.RuleName = P("circuit.rul");
    circuit.RuleSizeName = P("circuit.siz");
    circuit.VarName = P("circuit.var");
    circuit.InitName = P("circuit.ikw");
    circuit.KnowName = P("plant.fac");
    circuit.TypNum = 1;
    circuit.Facts = {kOutside};
    circuit.Opposites = {"heatdemand\tnoheat"};

    std::vector<std::string> results(std::begin(kResults), std::end(kResults));
    vs::VrnFile pro;
    pro.MainName = P("main.cpp");
    // Engine and extern names are filled from index 1, with the counts kept separately in EngNum
    // and ExtNum. The boiler comes first, as in main.cpp, where the circuit reads its conclusions.
    pro.EngineNames[1] = P("boiler.lse");
    pro.EngineNames[2] = P("circuit.lse");
    pro.EngNum = 2;
    pro.ExternFiles[1] = P("report.cpp");
    pro.ExtNum = 1;
    pro.DDEName = P("plant.dde");
    pro.ResAux = P("plant.aux");
    pro.Results = {P("plant.rst")};
    pro.ResNum = 1;
    pro.DatHisLen = 8;

    // The chain stops at the first Put that fails, so error keeps that file's reason. The project
    // file comes last: in a fresh directory, plant.vrn appears only after the other files have
    // been written. The DDEinfo fields named in the initial facts must match the items T, P and
    // Outside in plant.dde.
    const bool ok =
        Put("boiler.lse", vs::EncodeLse(boiler)) && Put("circuit.lse", vs::EncodeLse(circuit)) &&
        Put("plant.fac", vs::WriteDats({kWater, kPress, kOutside})) &&
        Put("boiler.typ", vs::WriteNameRecords({"Heat", "Pressure"})) &&
        Put("circuit.typ", vs::WriteNameRecords({"Weather"})) &&
        Put("boiler.var", vs::EncodeVars({{"alarms", "int", "0"},
                                          {"margin", "double", "2.0"},
                                          {"maxwater", "double", "90.0"}})) &&
        Put("boiler.ikw",
            vs::EncodeInits({{"water", "DDEinfo.T", "FULL"}, {"press", "DDEinfo.P", "HIGH"}})) &&
        Put("circuit.var", vs::EncodeVars({{"demands", "int", "0"}})) &&
        Put("circuit.ikw", vs::EncodeInits({{"outside", "DDEinfo.Outside", "FULL"}})) &&
        Put("plant.dde",
            vs::EncodeDde(
                {"PlantLink", {{"T", "double"}, {"P", "double"}, {"Outside", "double"}}})) &&
        Put("plant.rst", vs::WriteNameRecords(results)) &&
        Put("plant.aux", vs::WriteNameRecords(results)) && Put("plant.vrn", vs::EncodeVrn(pro));
    return ok ? 0 : -1;
}

}  // namespace vs_example
