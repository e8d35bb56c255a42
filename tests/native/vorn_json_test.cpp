// `vorn dump` and `vorn load`: every file kind back byte for byte, and JSON
// that does not fit its format refused with a message naming the key.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "knowledge/history.h"
#include "codegen/toolfile.h"
#include "core/dat.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"
#include "scratch_dir.h"
#include "vorn/jsonfiles.h"

namespace {

using vs::EncodeLse;
using vs::EncodeVrn;
using vs::LseFile;
using vs::VrnFile;

// A text filling a field of width w (w - 1 characters) with every byte value
// but zero, starting at `from`.
std::string Full(size_t w, int from = 1) {
    std::string s;
    // The condition is i + 1 < w because w - 1 would wrap to a huge number for a width of 0. Bytes
    // run from 1 to 255 and then start again at 1, so no zero ends the text early: from = 1 gives
    // 2, 3, 4 and so on, from = 254 gives 255 and then 1.
    for (size_t i = 0; i + 1 < w; ++i) s += char(1 + (from + i) % 255);
    return s;
}

// The callback appends, so the result is whole however many pieces DumpFile hands over. The checks
// are EXPECT_ ones because an ASSERT_ returns without a value, which does not compile in a
// function that returns a string.
std::string DumpOf(const std::string& path) {
    const vs::JsonKind* kind = vs::KindOfFile(path);
    EXPECT_NE(kind, nullptr) << path;
    std::string json;
    EXPECT_EQ(vs::DumpFile(path, *kind, [&](std::string_view s) { json += s; }), 0) << path;
    return json;
}

// Dumps the file and loads the JSON again: the same bytes.
void ExpectRoundTrip(const ScratchDir& d, const std::string& name, const vs::Bytes& b) {
    // The extension in name picks the format for the dump and again for the load, so it must be
    // one that KindOfFile knows. Comparing the loaded bytes with b, and not one dump with another,
    // also catches a value that the dump itself loses.
    SCOPED_TRACE(name);
    std::string path = d.Path(name);
    WriteBytes(path, b);
    std::string json = DumpOf(path);
    vs::Bytes back;
    std::string error;
    // A refused load ends the helper here, since comparing bytes that were not loaded would add a
    // second, misleading failure.
    ASSERT_TRUE(vs::LoadJson(json, *vs::KindOfFile(path), back, error)) << error << "\n" << json;
    EXPECT_EQ(back, b);
    // The JSON itself is 7-bit text.
    for (unsigned char c : json) ASSERT_LT(c, 0x80);
}

// bit_cast keeps the exact pattern, which a numeric conversion would not: Bits(0x7ff0000000000001)
// is a NaN with payload 1, not a number near 9.2e18.
double Bits(uint64_t b) {
    return std::bit_cast<double>(b);
}

// Facts whose every field is at a limit: full texts, the extreme doubles
// (infinities, NaNs with payloads, -0, denormals) and integers.
std::vector<vs::Dat> LimitFacts() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double values[] = {
        0.0,
        -0.0,
        0.1,
        -1e-300,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::denorm_min(),
        inf,
        -inf,
        std::numeric_limits<double>::quiet_NaN(),
        Bits(0xfff8000000000000ull),  // 0.0 / 0.0 on x86
        Bits(0x7ff0000000000001ull),  // a signalling NaN
        9007199254740992.0,           // 2^53
        -9007199254740991.0,
        123456789.125,
    };
    std::vector<vs::Dat> v;
    const size_t n = std::size(values);
    for (size_t i = 0; i < n; ++i) {
        vs::Dat d;
        // The four texts of a fact start at different bytes (1, 71, 141 and 191 for i = 0), so a
        // text that comes back in its neighbour's field shows up as a difference.
        d.Name = Full(vs::kDatName, int(i));
        d.Description = Full(vs::kDatDescription, int(i) + 70);
        d.KnowType = Full(vs::kDatKnowType, int(i) + 140);
        d.Units = Full(vs::kDatUnits, int(i) + 190);
        double* f[] = {&d.inf_limit, &d.sup_limit, &d.Step, &d.lowest,
                       &d.low,       &d.normal,    &d.high, &d.highest};
        // The start in values moves on by one with each fact, so over the 15 facts each field
        // takes each value once. For i = 14, inf_limit gets values[14], 123456789.125, and
        // sup_limit wraps round to values[0], 0.0.
        for (size_t k = 0; k < std::size(f); ++k) *f[k] = values[(i + k) % n];
        d.Interval =
            i % 2 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
        // Runs from -3 to 11, which takes in negative numbers and zero.
        d.Ident = int32_t(i) - 3;
        v.push_back(d);
    }
    v.push_back(vs::Dat{});  // all empty, all zero
    return v;
}

TEST(VornJson, EveryKindAtItsFieldLimitsComesBackByteForByte) {
    ScratchDir d;
    const std::string path = Full(vs::kPathField, 7);

    VrnFile vrn;
    vrn.MainName = path;
    for (int i = 0; i < 9; ++i) vrn.EngineNames[i] = Full(vs::kPathField, i);
    for (int i = 0; i < 4; ++i) vrn.ExternFiles[i] = Full(vs::kPathField, 20 + i);
    vrn.DDEName = Full(vs::kPathField, 99);
    vrn.ResAux = "";
    // These are the highest counts the loader takes. The arrays have 9 and 4 slots, but slot 0 is
    // not counted, which leaves 8 and 3.
    vrn.EngNum = 8;
    vrn.ExtNum = 3;
    vrn.DatHisLen = vs::kHistoryMax;
    vrn.Results = {path, "", "caf\xE9.rst"};
    // Must equal the length of Results, because the loader refuses a count that disagrees with its
    // list.
    vrn.ResNum = 3;
    ExpectRoundTrip(d, "limits.vrn", EncodeVrn(vrn));
    ExpectRoundTrip(d, "empty.vrn", EncodeVrn(VrnFile{}));

    LseFile lse;
    for (std::string* s : {&lse.KTypeName, &lse.RuleName, &lse.RuleSizeName, &lse.HeaderName,
                           &lse.VarName, &lse.InitName, &lse.KnowName})
        *s = path;
    lse.TypNum = std::numeric_limits<int32_t>::max();
    lse.Facts = LimitFacts();
    lse.Opposites = {Full(vs::kPathField, 3), "Hot\tCold"};
    ExpectRoundTrip(d, "limits.lse", EncodeLse(lse));
    // The capitals also exercise the extension match, which ignores case.
    ExpectRoundTrip(d, "EMPTY.LSE", EncodeLse(LseFile{}));

    ExpectRoundTrip(d, "limits.fac", vs::WriteDats(LimitFacts()));
    std::vector<std::string> names;
    // Each name has 49 characters and starts 40 bytes after the one before, so the six overlap and
    // together hold the bytes 1 to 249.
    for (int i = 0; i < 6; ++i) names.push_back(Full(vs::kNameRecord, i * 40));
    names.push_back("");
    for (const char* n : {"r.aux", "r.typ", "r.rst", "r.tag"}) {
        ExpectRoundTrip(d, n, vs::WriteNameRecords(names));
        // A name list of zero bytes is a valid file and must load back to zero bytes.
        ExpectRoundTrip(d, std::string("empty") + n, {});
    }

    vs::ByteWriter siz;
    vs::PutRuleType(siz, {std::numeric_limits<int32_t>::max(), -1, path, 0});
    vs::PutRuleType(siz, {0, std::numeric_limits<int32_t>::min(), "Rule 2", 7});
    ExpectRoundTrip(d, "limits.siz", siz.take());

    ExpectRoundTrip(d, "limits.dde",
                    vs::EncodeDde({Full(vs::kDdeHeader, 5),
                                   {{Full(vs::kDdeName, 1), Full(vs::kDdeType, 2)}, {"", ""}}}));
    ExpectRoundTrip(d, "noitems.dde", vs::EncodeDde({"", {}}));
    ExpectRoundTrip(d, "limits.var",
                    vs::EncodeVars({{Full(vs::kVarField, 1), Full(vs::kVarField, 2), path},
                                    {"Count", "unsigned long", "a * 2"}}));
    ExpectRoundTrip(
        d, "limits.ikw",
        vs::EncodeInits({{path, Full(vs::kVarField, 9), "  "}, vs::NoInitialValue("A")}));

    vs::ToolSettings tol{path, "vornbcc", Full(vs::kPathField, 4), "", {path, "", "bcc32"}};
    ExpectRoundTrip(d, "toolfile.tol", vs::EncodeToolFile(tol));
    ExpectRoundTrip(d, "bare.tol", vs::EncodeToolFile({}));
}

// Files as the workbench keeps them in a project's folder.
TEST(VornJson, FixturesComeBackByteForByte) {
    ScratchDir d;
    const std::string dir = std::string(VS_FIXTURES) + "/project/";
    for (const char* name :
         {"plant.vrn", "plant.aux", "boiler.lse", "boiler.siz", "plant.fac", "plant.typ",
          "alarms.rst", "words.tag", "plant.dde", "boiler.var", "boiler.ikw", "toolfile.tol"}) {
        vs::Bytes b = ReadBytes(dir + name);
        // An empty read would pass the round trip for some kinds, such as the name lists, and
        // prove nothing about the fixture.
        ASSERT_FALSE(b.empty()) << name;
        ExpectRoundTrip(d, name, b);
    }
}

TEST(VornJson, DumpShowsEightBitTextsAndSpecialNumbers) {
    ScratchDir d;
    vs::Dat t;
    t.Name = "Caf\xE9\x7F";
    t.inf_limit = -std::numeric_limits<double>::infinity();
    t.sup_limit = std::numeric_limits<double>::infinity();
    t.Step = std::numeric_limits<double>::quiet_NaN();
    // Negative zero is written as -0.0, because the plain 0 that high and highest get would lose
    // the sign.
    t.lowest = -0.0;
    // Differs from the default quiet NaN in the sign bit. The default is written as plain nan,
    // while other patterns need their 16 hex digits so that the load can restore them exactly.
    t.low = Bits(0xfff8000000000000ull);
    t.normal = 0.25;
    WriteBytes(d.Path("x.fac"), vs::WriteDats({t}));
    // The whole text is compared, so key order, indentation and the closing newline are fixed here
    // as well.
    EXPECT_EQ(DumpOf(d.Path("x.fac")), R"({
  "Facts": [
    {
      "Name": "Caf\u00e9\u007f",
      "Description": "",
      "KnowType": "",
      "Units": "",
      "inf_limit": "-inf",
      "sup_limit": "inf",
      "Step": "nan",
      "lowest": -0.0,
      "low": "nan:fff8000000000000",
      "normal": 0.25,
      "high": 0,
      "highest": 0,
      "Interval": 0,
      "Ident": 0
    }
  ]
}
)");
}

// Counts and sizes are capped by what the file holds; a counted list cut
// short holds nothing after it.
TEST(VornJson, DumpReadsOnlyWhatTheFileHolds) {
    ScratchDir d;
    LseFile lse;
    lse.Facts = {vs::Dat{}};
    lse.Facts[0].Name = "Only";
    lse.Opposites = {"A\tB"};
    vs::Bytes b = EncodeLse(lse);
    // Seven path fields of 255 bytes and one 4-byte integer come before this count: 7 * 255 + 4 =
    // 1789.
    vs::PutI32(&b[1789], std::numeric_limits<int32_t>::max());  // DatNum
    WriteBytes(d.Path("cut.lse"), b);
    std::string json = DumpOf(d.Path("cut.lse"));
    // The count is dumped as stored, even though the list beside it holds the one fact that is
    // there.
    EXPECT_NE(json.find("\"DatNum\": 2147483647"), std::string::npos);
    EXPECT_NE(json.find("\"Name\": \"Only\""), std::string::npos);
    // The bytes of "A\tB" are still in the file, but with more facts counted than present there is
    // no telling where the facts end, so nothing is read as an opposite.
    EXPECT_NE(json.find("\"Opposites\": []"), std::string::npos) << json;

    VrnFile vrn;
    vrn.Results = {"a.rst"};
    vs::Bytes v = EncodeVrn(vrn);
    // Sixteen path fields take 16 * 255 = 4080 bytes, and EngNum and ExtNum take 8 more. A
    // negative count reads as no results, although one record follows the head.
    vs::PutI32(&v[4088], -5);  // ResNum
    WriteBytes(d.Path("neg.vrn"), v);
    EXPECT_NE(DumpOf(d.Path("neg.vrn")).find("\"Results\": []"), std::string::npos);

    // A file cut inside its head gives the fields it holds and defaults.
    WriteBytes(d.Path("short.vrn"), vs::Bytes(v.begin(), v.begin() + 300));
    // The 300 bytes hold MainName (255) and 45 bytes of the next field. DatHisLen at 4092 is
    // missing, so the dump shows 4, as in a new project, and not 0.
    std::string s = DumpOf(d.Path("short.vrn"));
    EXPECT_NE(s.find("\"DatHisLen\": 4"), std::string::npos) << s;
    EXPECT_NE(s.find("\"Results\": []"), std::string::npos) << s;
}

TEST(VornJson, KindsByExtension) {
    // The match ignores case and looks at the last path component, with either kind of slash: the
    // dot in the folder a.b plays no part.
    for (const char* p : {"a.VRN", "x/y.Fac", "toolfile.tol", "C:\\a.b\\c.ikw"})
        EXPECT_NE(vs::KindOfFile(p), nullptr) << p;
    // A dot in a folder name is no extension, and of several extensions the last one decides.
    for (const char* p : {"a.json", "noext", "dir.vrn/file", "a.vrn.bak"})
        EXPECT_EQ(vs::KindOfFile(p), nullptr) << p;
    EXPECT_STREQ(vs::KindExt(*vs::KindOfFile("A.SIZ")), ".siz");
}

// Each JSON that does not fit gets its message, naming the key.
std::string ManyKeys(int n) {
    // ManyKeys(2) gives {"k0": 0, "k1": 0}. None of these keys belongs to a format, so the message
    // about 64 keys also shows that the number of keys is checked before their names.
    std::string s = "{";
    for (int i = 0; i < n; ++i) s += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": 0";
    return s + "}";
}

TEST(VornJson, MalformedInputsAreRefusedNamingTheKey) {
    // A complete project that loads as it stands. Most .vrn cases change one thing in it, so a
    // refusal can be put down to that change.
    const std::string vrnOk = R"({"MainName": "", "EngineNames": ["","","","","","","","",""],
        "ExternFiles": ["","","",""], "DDEName": "", "ResAux": "", "EngNum": 0, "ExtNum": 0,
        "ResNum": 0, "DatHisLen": 4, "Results": []})";
    auto vrnWith = [&](const std::string& key, const std::string& value) {
        std::string s = vrnOk;
        // The 4 stands for the two quotes, the colon and the space, so at is the first character
        // of the value. The template must keep exactly one space after each colon.
        size_t at = s.find("\"" + key + "\": ") + key.size() + 4;
        // A list is skipped up to its bracket first, since its own commas would end the search too
        // early. For DatHisLen the value 4 ends at the next comma; for Results the end is the
        // closing brace.
        size_t end = s.find_first_of(",}", s[at] == '[' ? s.find(']', at) : at);
        return s.substr(0, at) + value + s.substr(end);
    };
    // Ident comes last, so a case can drop the closing brace and append one more key.
    const std::string fact = R"({"Name": "T", "Description": "", "KnowType": "", "Units": "",
        "inf_limit": 0, "sup_limit": 1.5, "Step": 0, "lowest": 0, "low": 0, "normal": 0,
        "high": 0, "highest": 0, "Interval": 0, "Ident": 1})";
    // Neighbouring cases fix which check answers: 2147483648 is out of 32-bit range, while
    // 2147483647 passes that check and fails the limit of 10000. In the zero byte case the length
    // of 25 is given because a plain literal would stop at the zero; 16 characters come before it,
    // and the message counts from 1, hence byte 17.
    struct Case {
        const char* ext;
        std::string json;
        std::string error;  // the start of the message
    } cases[] = {
        {".vrn", "", "not JSON: "},
        {".vrn", "{\"MainName\": \"a\",}", "not JSON: "},
        {".vrn", "[1, 2]", "the top level: an object expected, not a list"},
        {".vrn", "\"x\"", "the top level: an object expected, not a text"},
        {".vrn", vrnOk.substr(0, vrnOk.size() - 1) + ", \"Extra\": 1}", "Extra: unknown key"},
        {".vrn", vrnWith("MainName", "\"a\", \"MainName\": \"b\""), "MainName: key given twice"},
        {".vrn", vrnWith("MainName", "7"), "MainName: a text expected, not a number"},
        {".vrn", vrnWith("MainName", "\"" + std::string(255, 'x') + "\""),
         "MainName: text too long for the file format (255 characters; its field holds 254)"},
        {".vrn", vrnWith("MainName", "\"\\u0100\""), "MainName: holds a character beyond U+00FF"},
        {".vrn", vrnWith("MainName", "\"a\\u0000b\""), "MainName: holds a zero character"},
        {".vrn", vrnWith("EngineNames", "[\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]"),
         "EngineNames: a list of at most 9 texts expected, not 10"},
        {".vrn", vrnWith("ExternFiles", "[\"\",\"\",\"\",5]"),
         "ExternFiles[3]: a text expected, not a number"},
        {".vrn", vrnWith("EngNum", "9"), "EngNum: 9 is not within 0 to 8"},
        {".vrn", vrnWith("ExtNum", "-1"), "ExtNum: -1 is not within 0 to 3"},
        {".vrn", vrnWith("ResNum", "1"), "ResNum: 1, but Results holds 0"},
        {".vrn", vrnWith("DatHisLen", "4.5"), "DatHisLen: an integer expected, not a number"},
        {".vrn", vrnWith("DatHisLen", "2147483648"),
         "DatHisLen: out of the range of a 32-bit integer"},
        {".vrn", vrnWith("DatHisLen", "null"), "DatHisLen: an integer expected, not null"},
        {".vrn", vrnWith("DatHisLen", "2147483647"),
         "DatHisLen: 2147483647 is not within 1 to 10000"},
        {".vrn", vrnWith("DatHisLen", "0"), "DatHisLen: 0 is not within 1 to 10000"},
        // Nothing may follow the value, not even behind a zero byte.
        {".vrn", vrnOk + " x", "not JSON: "},
        {".vrn", "{} {}", "not JSON: "},
        {".vrn", std::string("{\"MainName\":\"a\"}\0garbage", 25),
         "not JSON: a zero byte at byte 17"},
        // A long key is cut in the message.
        {".vrn", "{\"" + std::string(100000, 'k') + "\": 1}",
         std::string(60, 'k') + "... (100000 bytes): unknown key"},
        {".vrn",
         "{\"" + std::string(100000, 'k') + "\": 1, \"" + std::string(100000, 'k') + "\": 2}",
         std::string(60, 'k') + "... (100000 bytes): key given twice"},
        {".lse", ManyKeys(65), "an object of more than 64 keys"},
        {".vrn", vrnWith("Results", "{}"), "Results: a list expected, not an object"},
        {".fac", "{\"Facts\": [" + fact + ", 3]}", "Facts[1]: an object expected, not a number"},
        {".fac", "{\"Facts\": [" + fact.substr(0, fact.size() - 1) + ", \"Idnet\": 2}]}",
         "Facts[0].Idnet: unknown key"},
        {".fac", "{\"Facts\": [" + fact.substr(0, fact.size() - 1) + ", \"Ident\": 2}]}",
         "Ident: key given twice"},
        {".lse", "{\"Facts\": [[[[[[[[[[]]]]]]]]]]}", "nested deeper than any VORN file"},
        {".lse", "{\"Rule\\nName\": \"\"}", "Rule\\u000aName: unknown key"},
        {".typ", "{\"Names\": [\"" + std::string(50, 'n') + "\"]}",
         "Names[0]: text too long for the file format (50 characters; its field holds 49)"},
        {".siz", "{\"Rules\": [{\"size\": 1, \"num\": 1, \"name\": \"Rule 1\", \"bor\": true}]}",
         "Rules[0].bor: an integer expected, not true or false"},
        {".dde",
         "{\"Name\": \"P\", \"Items\": [{\"DName\": \"" + std::string(50, 'd') +
             "\", \"DType\": \"int\"}]}",
         "Items[0].DName: text too long for the file format (50 characters; its field holds 49)"},
        {".fac",
         "{\"Facts\": [" + fact.substr(0, fact.find("\"sup_limit\": 1.5")) +
             "\"sup_limit\": \"big\"" + fact.substr(fact.find(", \"Step\"")) + "]}",
         "Facts[0].sup_limit: a number expected (or \"inf\""},
        {".vrn", "{\"ResNum\": 2, \"Results\": [\"a.rst\"]}", "ResNum: 2, but Results holds 1"},
        {".vrn", "{\"EngineNames\": [\"\", \"a\", \"\", \"b\"], \"EngNum\": 9}",
         "EngNum: 9 is not within 0 to 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Filled beforehand to show that a refused load leaves the caller's bytes as they were.
        vs::Bytes out = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(vs::LoadJson(c.json, *vs::KindOfFile(std::string("x") + c.ext), out, error));
        // With position 0, rfind can match nowhere but at the start, so this is a prefix test that
        // does not scan the whole message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // Keeps messages short even for the cases whose key is 100000 bytes long.
        EXPECT_LE(error.size(), vs::kMessageMost + 20);
        EXPECT_EQ(out, vs::Bytes({1, 2, 3}));
    }
    // The template itself fits.
    vs::Bytes out;
    std::string error;
    EXPECT_TRUE(vs::LoadJson(vrnOk, *vs::KindOfFile("x.vrn"), out, error)) << error;
    // 16 path fields and 4 integers: 16 * 255 + 4 * 4 = 4096, with no result records after them.
    EXPECT_EQ(out.size(), 4096u);
}

// A key left out takes what a new file holds; a count left out is the
// number of its items or used slots.
TEST(VornJson, KeysLeftOutTakeTheValuesOfANewFile) {
    auto load = [](const char* ext, const std::string& json) {
        vs::Bytes b;
        std::string error;
        EXPECT_TRUE(vs::LoadJson(json, *vs::KindOfFile(std::string("x") + ext), b, error))
            << json << ": " << error;
        return b;
    };
    VrnFile fresh;
    EXPECT_EQ(load(".vrn", "{}"), EncodeVrn(fresh));
    VrnFile p;
    p.EngineNames[1] = "boiler.lse";
    p.EngineNames[3] = "pump.lse";
    // The derived count is the number of the last used slot, not of the names given: slots 1 and 3
    // are filled and slot 2 is empty, which makes 3.
    p.EngNum = 3;
    p.Results = {"a.rst"};
    p.ResNum = 1;
    EXPECT_EQ(load(".vrn", R"({"EngineNames": ["", "boiler.lse", "", "pump.lse"],
                               "Results": ["a.rst"]})"),
              EncodeVrn(p));
    // A system file without facts or opposites is its head alone: 7 * 255 + 3 * 4 = 1797.
    EXPECT_EQ(load(".lse", "{}"), vs::Bytes(1797, 0));
    vs::Dat t;
    t.Name = "T";
    t.Step = 0.5;
    // The rule also holds inside a list: the twelve keys missing from this fact take the values of
    // a fresh Dat.
    EXPECT_EQ(load(".fac", R"({"Facts": [{"Name": "T", "Step": 0.5}]})"), vs::WriteDats({t}));
    EXPECT_EQ(load(".tol", "{}"), vs::Bytes(4 * 255, 0));
    // This format has no head, so without rules the file has no bytes at all.
    EXPECT_EQ(load(".siz", "{}"), vs::Bytes());
}

}  // namespace
