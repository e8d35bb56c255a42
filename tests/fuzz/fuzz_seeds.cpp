// Writes the seed corpus of every harness with the project's own writers:
// vs_fuzz_seeds OUTDIR [DICT]. With DICT, also checks that the dictionary
// lists every keyword of the rule language.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codegen/toolfile.h"
#include "core/dat.h"
#include "core/fileio.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/checker.h"
#include "rules/renumber.h"
#include "vorn/jsonfiles.h"
#include "json_kinds.h"

namespace fs = std::filesystem;

namespace {

// Set at the start of main; Seed and Numbered build their paths from it, so neither may be called
// earlier.
fs::path out;

// The harness name is the subdirectory. Binary mode keeps the bytes exact, and a seed of the same
// name is overwritten.
void Seed(const char* harness, const std::string& name, const vs::Bytes& b) {
    fs::create_directories(out / harness);
    std::ofstream(out / harness / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
// Taking a std::string lets zero bytes through, which the generate, items and checker seeds depend
// on.
void Seed(const char* harness, const std::string& name, const std::string& s) {
    Seed(harness, name, vs::Bytes(s.begin(), s.end()));
}

// Besides well-formed rules there are ones without a number or numbered out of order, keywords
// inside comments, a surplus EndRule, a rule never closed and an empty text.
const char* const kTexts[] = {
    "Rule 1\r\nIf Temp > 40 Then\r\n  Fever = 1\r\nElse\r\n  Fever = 0\r\nEndIf\r\nEndRule\r\n",
    "Rule 1\r\nForAll Pump\r\n  IfOr Pressure > 5 Then Alarm = 1 EndIfOr\r\nEndForAll\r\n"
    "EndRule\r\nRule 2\r\nIfXor a Then b = 1 EndIfXor\r\nEndRule\r\n",
    "Rule\r\nIfAny Level Then Valve = 1 Otherwise Valve = 0 EndIfAny\r\n"
    "Rule 7 /* \"EndRule\" */\r\nIf x Then // EndIf\r\ny = 2 EndIf\r\nEndRule\r\n",
    "Rule 3\r\nIfAnd a Then EndIfAnd\r\nEndRule\r\nEndRule\r\nRule 9\r\nThen Else\r\n",
    "",
};

// An odd id gives the type Numeric and an even one Pressure. The numbers range from exact
// fractions such as 0.25 to 1e300, which is far beyond a float.
vs::Dat Fact(const char* name, int id) {
    vs::Dat d;
    d.Name = name;
    d.Description = std::string("The ") + name;
    d.KnowType = id % 2 ? "Numeric" : "Pressure";
    d.Units = "bar";
    d.inf_limit = -10.5, d.sup_limit = 1e6, d.Step = 0.25;
    d.lowest = -1, d.low = 0, d.normal = 3.14159, d.high = 70, d.highest = 1e300;
    d.Interval = 5;
    d.Ident = id;
    return d;
}

// The text renumbered, its index as the numbering writes it.
std::pair<std::string, vs::Bytes> Numbered(const std::string& text) {
    vs::MemoryRulesText win(text);
    vs::VectorLines list;
    vs::RulesState st;
    st.RuleSize = (out / "numbered.siz").string();
    vs::ScriptedReporter rep;
    // The numbering writes the index to the file named in st.RuleSize, so it is read back from
    // there and the file removed, leaving no stray file among the seeds.
    vs::ReNumRules(win, list, 1, st, rep);
    vs::Bytes index;
    vs::ReadWhole(st.RuleSize, index);
    fs::remove(st.RuleSize);
    return {win.text(), index};
}

// An unreadable dictionary gives an empty text, so every keyword is then reported as missing. All
// missing ones are listed before the result 1 is returned.
int CheckDict(const char* path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    int missing = 0;
    for (const char* k : vs::kKeyword) {
        // The search includes the surrounding quotes, so the entry "IfOr" does not count as the
        // keyword If. Quotes within a keyword are escaped as the dictionary writes them.
        std::string quoted = "\"";
        for (const char* p = k; *p; ++p)
            quoted += *p == '"' ? std::string("\\\"") : std::string(1, *p);
        quoted += "\"";
        if (all.str().find(quoted) == std::string::npos) {
            std::fprintf(stderr, "%s lacks the keyword %s\n", path, quoted.c_str());
            ++missing;
        }
    }
    return missing ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: vs_fuzz_seeds OUTDIR [DICT]\n", stderr);
        return 2;
    }
    out = argv[1];
    fs::create_directories(out);

    vs::VrnFile p;
    p.DatHisLen = 4;
    Seed("vrn", "new.vrn", vs::EncodeVrn(p));
    p.MainName = "C:\\plant\\main.cpp";
    // Engines and extern files are filled from slot 1, so EngNum = 2 stands for slots 1 and 2. The
    // counts are set by hand and must be kept in step with the names.
    p.EngineNames[1] = "C:\\plant\\boiler.lse";
    p.EngineNames[2] = "C:\\plant\\pumps.lse";
    p.EngNum = 2;
    p.ExternFiles[1] = "C:\\plant\\io.cpp";
    p.ExtNum = 1;
    p.DDEName = "C:\\plant\\plant.dde";
    p.ResAux = "C:\\plant\\plant.aux";
    p.Results = {"C:\\plant\\alarms.rst", "C:\\plant\\states.rst"};
    p.ResNum = 2;
    p.DatHisLen = 12;
    Seed("vrn", "plant.vrn", vs::EncodeVrn(p));

    vs::LseFile s;
    Seed("lse", "new.lse", vs::EncodeLse(s));
    s.KTypeName = "C:\\plant\\boiler.typ";
    s.RuleName = "C:\\plant\\boiler.rul";
    s.RuleSizeName = "C:\\plant\\boiler.siz";
    s.HeaderName = "C:\\plant\\boiler.h";
    s.VarName = "C:\\plant\\boiler.var";
    s.InitName = "C:\\plant\\boiler.ikw";
    s.KnowName = "C:\\plant\\boiler.fac";
    s.TypNum = 1;
    s.Facts = {Fact("Temp", 1), Fact("Pressure", 2)};
    // Each opposite is one string, the two results separated by a tab.
    s.Opposites = {"Open\tClosed", "High\tLow"};
    Seed("lse", "boiler.lse", vs::EncodeLse(s));

    Seed("fac", "one.fac", vs::WriteDats({Fact("Temp", 1)}));
    Seed("fac", "three.fac", vs::WriteDats({Fact("Temp", 1), Fact("Level", 2), Fact("Flow", 3)}));

    Seed("names", "boiler.typ", vs::WriteNameRecords({"Pressure", "Volume"}));
    Seed("names", "alarms.rst", vs::WriteNameRecords({"Open", "Closed", "High", "Low"}));
    Seed("names", "plant.tag", vs::WriteNameRecords({"Temp", "Level", "Alarm"}));
    Seed("names", "plant.aux", vs::WriteNameRecords({"Open", "Closed"}));

    vs::DdeFile dde{"Plant", {{"Level", "float"}, {"Flow", "int"}}};
    Seed("dde", "plant.dde", vs::EncodeDde(dde));
    // The dde harness decodes the same bytes as .dde, .var and .ikw, so all three kinds share one
    // corpus.
    Seed("dde", "boiler.var",
         vs::EncodeVars({{"Count", "int", "0"}, {"Name", "char *", "\"x y\""}}));
    Seed("dde", "boiler.ikw", vs::EncodeInits({{"Temp", "2 * DDEinfo.temp", "HIGH"}}));

    vs::ToolSettings t;
    t.Path = "C:\\VORN";
    t.Com = "vornbcc";
    t.P_Com = "C:\\BC45\\INCLUDE";
    t.Tool_P = "C:\\BC45\\BIN";
    Seed("tol", "short.tol", vs::EncodeToolFile(t));
    // Utilities is filled only after the first write, so short.tol covers a file without the list.
    t.Utilities = {"vornbcc", "vornmsc"};
    Seed("tol", "toolfile.tol", vs::EncodeToolFile(t));

    int i = 0;
    for (const char* text : kTexts) {
        std::string name = "r" + std::to_string(++i);
        auto [numbered, index] = Numbered(text);
        if (!index.empty()) Seed("siz", name + ".siz", index);
        Seed("renumber", name + ".rul", std::string(1, char(i)) + text);
        Seed("renumber", name + "n.rul", std::string(1, char(0)) + numbered);
        // The checker's input: chunk count and block, the sizes, the text.
        std::string c(1, char(((i % 6) << 4) | 0));
        int n = 0;
        for (const auto& r : vs::ReadRuleIndex(index)) {
            // The count has only the low four bits of the first byte, so at most 15 chunks fit.
            if (n == 15) break;
            // The harness multiplies this byte by 3, so dividing and adding one gives a chunk that
            // covers the rule: size 100 becomes 34, which is 102. The cap is 126 because 0x7f
            // means the rest of the text.
            c += char(std::min(r.size / 3 + 1, 126));
            ++n;
        }
        // The low bits were left zero above, so the count can be put in with an or. For the second
        // text with two chunks the byte is 0x22, block size 3.
        c[0] = char(c[0] | n);
        Seed("checker", name + ".rul", c + numbered);
    }
    // Item lines as the generated program reads them.
    Seed("items", "groups.txt", std::string("T=35\nNom=xyz\n  N=7\r\n\n2=4\nbogus=1\n"));
    // The values lie just past what may be converted: 2147483648 is one above the largest 32-bit
    // int, and 4294967296 would wrap to item 0. The last line is given its length, 6, because a
    // plain C string would end at its zero byte.
    Seed("items", "bad.txt",
         std::string("N=12abc\nN=2147483648\n4294967296=55\nT=1e999\nT= -0x1p3 \n\t\n") +
             std::string("N=5\0x\n", 6));
    // The generators' names, separated by zero bytes: a valid project, one
    // with hostile names, one with texts that must be escaped.
    auto fields = [](std::initializer_list<const char*> l) {
        // Every field, the last included, ends with a zero byte. The harness takes fields by
        // position, so the order in these lists must match its own.
        std::string r;
        for (const char* f : l) r += std::string(f) + '\0';
        return r;
    };
    Seed("generate", "plant.bin",
         fields({"plant", "boiler", "Temp", "DETECTION", "Alarm", "Safe", "count", "Temp", "Steam",
                 "T", "double", "Link", "Water temperature", "C"}));
    // Most names break the spelling of an identifier, while "int" is spelled like one and must be
    // refused as a keyword.
    Seed("generate", "hostile.bin",
         fields({"pl\"ant", "bo$(id)iler", "Temp\r\n#error x", "int", "pumpon;int v", "Safe)",
                 "a=1", "x y", "A,B", "T;int x", "int x;double", "x\"};", "a\\b\r\n%s", "\"C\""}));
    // The names are valid here so that generation goes through and the service name, description
    // and units reach the C strings. They hold quotes, a line end, a backslash, a control
    // character and a percent sign, which a sprintf format needs doubled.
    Seed("generate", "escapes.bin",
         fields({"plant", "boiler", "Temp", "DETECTION", "Alarm", "Safe", "count", "Temp", "Steam",
                 "T", "double", "x\"};int p=system(\"id\");char q[]={\"", "two\r\nlines 100%",
                 "\x01\"\\"}));
    // The JSON of every seed file of a kind `vorn load` writes, behind the
    // byte that picks its kind.
    for (const char* h : {"vrn", "lse", "fac", "names", "dde", "tol", "siz"}) {
        // This must come after the seeds above, since it reads their directories back. The json
        // directory is not in the list, so writing there does not disturb the iteration.
        for (const auto& e : fs::directory_iterator(out / h)) {
            std::string path = e.path().string();
            for (size_t k = 0; k < fuzz::kJsonKinds; ++k) {
                const vs::JsonKind* kind = vs::KindOfFile(path);
                // The position of the extension in kJsonExts becomes the first byte, from which
                // the harness picks the same kind again. Files without a JSON kind are passed
                // over.
                if (!kind || vs::KindExt(*kind) != std::string(fuzz::kJsonExts[k])) continue;
                std::string json(1, char(k));
                vs::DumpFile(path, *kind, [&](std::string_view s) { json += s; });
                // The old extension stays in the name, so boiler.typ and boiler.var do not end up
                // as one file.
                Seed("json", e.path().filename().string() + ".json", json);
            }
        }
    }
    // The dictionary is checked last, so the seeds are written even when it lacks a keyword.
    return argc > 2 ? CheckDict(argv[2]) : 0;
}
