#include "vorn/jsonfiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "codegen/toolfile.h"
#include "core/dat.h"
#include "core/fileio.h"
#include "core/hostpath.h"
#include "core/paths.h"
#include "core/safefile.h"
#include "knowledge/ddefile.h"
#include "knowledge/history.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"

namespace vs {

namespace {

using Json = nlohmann::ordered_json;

// ---- texts and numbers ----

Json Text(std::string_view bytes) {
    return Json(Utf8Of(bytes));
}

Json Field(const uint8_t* p, size_t width) {
    return Text(GetField(p, width));
}

// The one NaN written as plain "nan"; others keep their bits in hex, so that loading gives back
// the same pattern.
constexpr uint64_t kQuietNaN = 0x7ff8000000000000ull;

// Chooses a form that NumOf reads back: 5.0 is written 5 and 2.5 stays 2.5, while infinities and
// NaNs, which JSON numbers cannot express, become texts. The bound for integers is 2^53, below
// which a double holds whole numbers exactly.
Json Num(double v) {
    if (std::isfinite(v)) {
        // Whole numbers as integers, as a person writes them; -0 keeps its sign.
        if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0 && !(v == 0 && std::signbit(v)))
            return Json(static_cast<int64_t>(v));
        return Json(v);
    }
    if (std::isinf(v)) return Json(v > 0 ? "inf" : "-inf");
    uint64_t bits = std::bit_cast<uint64_t>(v);
    if (bits == kQuietNaN) return Json("nan");
    static const char* hex = "0123456789abcdef";
    std::string s = "nan:";
    // Four bits at a time, the highest first: 0x7ff8000000000001 gives "nan:7ff8000000000001", the
    // 20 characters that NumOf asks for.
    for (int shift = 60; shift >= 0; shift -= 4) s += hex[(bits >> shift) & 15];
    return Json(s);
}

// ---- dump: the JSON written as the records are read ----

// Two-space indentation, keys in the file's order; each list streamed item
// by item, so that a file of any size takes no more memory than one record.
class Emitter {
  public:
    // Keeps a reference, so the sink must outlive the Emitter. The destructor sends the last
    // buffered text, also when a dump stops early on an error.
    explicit Emitter(const JsonSink& out) : out_(out) {}
    ~Emitter() { Flush(); }
    void Field(std::string_view key, const Json& v) {
        Key(key);
        Put(Dump(v, 2));
    }
    void BeginList(std::string_view key) {
        Key(key);
        Put("[");
        // The count belongs to the open list alone, so one list must end before the next begins.
        // It decides whether an item needs a comma and whether an empty list closes as [].
        items_ = 0;
    }
    void Item(const Json& v) {
        Put(items_++ ? ",\n    " : "\n    ");
        Put(Dump(v, 4));
    }
    void EndList() { Put(items_ ? "\n  ]" : "]"); }
    void End() { Put(fields_ ? "\n}\n" : "{}\n"); }

  private:
    void Key(std::string_view key) {
        // The first key opens the object and later ones add the comma, so End has just the closing
        // brace to write, or {} when there was no key.
        Put(fields_++ ? ",\n  " : "{\n  ");
        Put(Json(std::string(key)).dump());
        Put(": ");
    }
    // Strings never hold a raw line end, so every one is a line of the layout.
    static std::string Dump(const Json& v, size_t indent) {
        std::string s = v.dump(2, ' ', true);
        std::string r;
        r.reserve(s.size());
        for (char c : s) {
            r += c;
            // The value was laid out as if it began at column 0, so its later lines are shifted to
            // the depth where it is placed: 2 for a field, 4 for a list item.
            if (c == '\n') r.append(indent, ' ');
        }
        return r;
    }
    void Put(std::string_view s) {
        buf_ += s;
        // Text gathers up to 64 KiB before the sink is called, so that small items do not cost a
        // call apiece.
        if (buf_.size() >= 64 * 1024) Flush();
    }
    void Flush() {
        if (!buf_.empty()) out_(buf_);
        buf_.clear();
    }
    const JsonSink& out_;
    std::string buf_;
    int fields_ = 0, items_ = 0;
};

// ---- load: one JSON object, every key checked ----

struct Refusal {
    std::string text;
};

// Where a value lies ("Facts[3].Name"), spelt out only for a refusal: a load
// visits millions of values and refuses at most one.
struct Where {
    const Where* parent = nullptr;
    std::string_view key;  // empty: the top level
    size_t index = SIZE_MAX;
    std::string Text() const {
        if (key.empty() && !parent) return {};
        std::string base = parent ? parent->Text() : std::string();
        std::string s = base.empty() ? Cut(key) : base + "." + Cut(key);
        if (index != SIZE_MAX) s += "[" + std::to_string(index) + "]";
        return s;
    }
};

[[noreturn]] void Refuse(const Where& where, const std::string& what) {
    std::string w = where.Text();
    throw Refusal{(w.empty() ? std::string("the top level") : w) + ": " + what};
}

const char* TypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "true or false";
        case Json::value_t::null:
            return "null";
        default:
            return "a number";
    }
}

// The bytes of a JSON text: code points up to U+00FF, no zero (it would end
// the text), at most width - 1 of them.
std::string TextOf(const Json& j, const Where& where, size_t width) {
    if (!j.is_string()) Refuse(where, std::string("a text expected, not ") + TypeName(j));
    const std::string& s = j.get_ref<const std::string&>();
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = s[i];
        uint32_t cp = c;
        if (c >= 0x80) {
            // The parser has checked the UTF-8; anything past U+00FF is refused.
            if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
                cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
                ++i;
            } else {
                cp = 0x100;
            }
        }
        if (cp > 0xFF) Refuse(where, "holds a character beyond U+00FF; texts are 8-bit");
        if (cp == 0) Refuse(where, "holds a zero character, which would end the text");
        r += char(cp);
    }
    if (r.size() > width - 1)
        Refuse(where, "text too long for the file format (" + std::to_string(r.size()) +
                          " characters; its field holds " + std::to_string(width - 1) + ")");
    return r;
}

int32_t IntOf(const Json& j, const Where& where) {
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max()))
            return static_cast<int32_t>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(v);
    } else {
        Refuse(where, std::string("an integer expected, not ") + TypeName(j));
    }
    Refuse(where, "out of the range of a 32-bit integer");
}

double NumOf(const Json& j, const Where& where) {
    if (j.is_number_float()) return j.get<double>();
    if (j.is_number_integer()) return static_cast<double>(j.get<int64_t>());
    if (j.is_number_unsigned()) return static_cast<double>(j.get<uint64_t>());
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "inf") return std::numeric_limits<double>::infinity();
        if (s == "-inf") return -std::numeric_limits<double>::infinity();
        if (s == "nan") return std::bit_cast<double>(kQuietNaN);
        if (s.size() == 20 && s.rfind("nan:", 0) == 0) {
            uint64_t bits = 0;
            bool ok = true;
            for (char c : s.substr(4)) {
                int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                ok = ok && d >= 0;
                bits = bits << 4 | uint64_t(d & 15);
            }
            double v = std::bit_cast<double>(bits);
            if (ok && std::isnan(v)) return v;
        }
        Refuse(where,
               "a number expected (or \"inf\", \"-inf\", \"nan\", \"nan:\" + 16 hex digits)");
    }
    Refuse(where, std::string("a number expected, not ") + TypeName(j));
}

// A key left out takes the value a new file has: an empty text, 0, no
// items; a count left out is the number of its items.
class Obj {
  public:
    Obj(const Json& j, Where where) : j_(j), where_(where) {
        if (!j.is_object()) Refuse(where_, std::string("an object expected, not ") + TypeName(j));
    }
    Where Path(std::string_view key) const { return Where{&where_, key}; }
    const Json* At(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    std::string Text(const char* key, size_t width) {
        const Json* j = At(key);
        return j ? TextOf(*j, Path(key), width) : std::string();
    }
    int32_t Int(const char* key, int32_t def = 0) {
        const Json* j = At(key);
        return j ? IntOf(*j, Path(key)) : def;
    }
    double Num(const char* key) {
        const Json* j = At(key);
        return j ? NumOf(*j, Path(key)) : 0.0;
    }
    // A list; with `most`, of at most that many items.
    const Json& List(const char* key, size_t most = SIZE_MAX) {
        static const Json none = Json::array();
        const Json* l = At(key);
        if (!l) return none;
        if (!l->is_array()) Refuse(Path(key), std::string("a list expected, not ") + TypeName(*l));
        if (l->size() > most)
            Refuse(Path(key), "a list of at most " + std::to_string(most) +
                                  " texts expected, not " + std::to_string(l->size()));
        return *l;
    }
    std::vector<std::string> Texts(const char* key, size_t width, size_t most = SIZE_MAX) {
        std::vector<std::string> v;
        const Json& l = List(key, most);
        for (size_t i = 0; i < l.size(); ++i) v.push_back(TextOf(l[i], Item(key, i), width));
        return v;
    }
    // A count field that must agree with the number of items of its list.
    int32_t Count(const char* key, size_t items, const char* list) {
        int32_t n = Int(key, static_cast<int32_t>(items));
        if (n < 0 || size_t(n) != items)
            Refuse(Path(key), std::to_string(n) + ", but " + Path(list).Text() + " holds " +
                                  std::to_string(items));
        return n;
    }
    int32_t Range(const char* key, int32_t lo, int32_t hi, int32_t def) {
        int32_t n = Int(key, def);
        if (n < lo || n > hi)
            Refuse(Path(key), std::to_string(n) + " is not within " + std::to_string(lo) + " to " +
                                  std::to_string(hi));
        return n;
    }
    Where Item(const char* key, size_t i) const { return Where{&where_, key, i}; }
    void Expect(std::initializer_list<const char*> keys) { keys_ = keys; }
    // No key beyond the expected ones.
    void Done() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!Known(it.key())) Refuse(Path(it.key()), "unknown key");
    }

  private:
    bool Known(const std::string& k) const {
        return std::any_of(keys_.begin(), keys_.end(), [&](const char* s) { return k == s; });
    }
    const Json& j_;
    Where where_;
    std::vector<const char*> keys_;
};

// The last slot from 1 on that holds a name (the count a list of slots
// implies when its count is left out).
int32_t LastUsed(const std::vector<std::string>& slots) {
    int32_t n = 0;
    // Slot 0 is left out, and gaps count: "", "a", "", "b" gives 3, while a name in slot 0 alone
    // gives 0.
    for (size_t i = 1; i < slots.size(); ++i)
        if (!slots[i].empty()) n = int32_t(i);
    return n;
}

// The items of the long lists (records, names), taken one at a time while
// the text is parsed: the tree never holds them, so that a load needs memory
// for the text, the items as the file's structures and the file, and no more.
struct Loaded {
    std::vector<Dat> facts;
    std::vector<std::string> texts;
    std::vector<DDE_ITEM> items;
    std::vector<V_V> vars;
    std::vector<I_K> inits;
    // Where the records of a list that goes straight to the file are
    // written, a piece at a time, as they are parsed.
    const ByteSink* sink = nullptr;
    ByteWriter piece;
    void Flush() {
        if (!piece.bytes().empty()) (*sink)(piece.bytes().data(), piece.bytes().size());
        piece.Clear();
    }
};
using LoadItem = void (*)(const Json& item, const Where& where, Loaded& to);

// A record of a list, an object of its own.
template <class F>
void Record(const Json& item, const Where& where, F&& f) {
    Obj r(item, where);
    f(r);
    r.Done();
}

// ---- records ----

Json DatJson(const uint8_t* p) {
    Dat d;
    ByteReader r(p, kDatSize);
    DecodeDat(r, d);
    // ordered_json keeps the order of insertion, so the order of these lines is the order of the
    // keys in the output.
    Json j;
    j["Name"] = Text(d.Name);
    j["Description"] = Text(d.Description);
    j["KnowType"] = Text(d.KnowType);
    j["Units"] = Text(d.Units);
    j["inf_limit"] = Num(d.inf_limit);
    j["sup_limit"] = Num(d.sup_limit);
    j["Step"] = Num(d.Step);
    j["lowest"] = Num(d.lowest);
    j["low"] = Num(d.low);
    j["normal"] = Num(d.normal);
    j["high"] = Num(d.high);
    j["highest"] = Num(d.highest);
    j["Interval"] = d.Interval;
    j["Ident"] = d.Ident;
    return j;
}

Dat DatOf(Obj& o);

void FactItem(const Json& item, const Where& where, Loaded& to) {
    Record(item, where, [&](Obj& r) { to.facts.push_back(DatOf(r)); });
}

void NameItem(const Json& item, const Where& where, Loaded& to) {
    to.texts.push_back(TextOf(item, where, kNameRecord));
}

void PathItem(const Json& item, const Where& where, Loaded& to) {
    to.texts.push_back(TextOf(item, where, kPathField));
}

void RuleItem(const Json& item, const Where& where, Loaded& to) {
    Record(item, where, [&](Obj& r) {
        r.Expect({"size", "num", "name", "bor"});
        rule_type t;
        t.size = r.Int("size");
        t.num = r.Int("num");
        t.name = r.Text("name", kPathField);
        t.bor = r.Int("bor");
        // An index is only its records: each goes to the file at once, so
        // that a million of them are never held.
        PutRuleType(to.piece, t);
        if (to.piece.bytes().size() >= 256 * 1024) to.Flush();
    });
}

void DdeItem(const Json& item, const Where& where, Loaded& to) {
    Record(item, where, [&](Obj& r) {
        r.Expect({"DName", "DType"});
        DDE_ITEM& i = to.items.emplace_back();
        i.DName = r.Text("DName", kDdeName);
        i.DType = r.Text("DType", kDdeType);
    });
}

void VarItem(const Json& item, const Where& where, Loaded& to) {
    Record(item, where, [&](Obj& r) {
        r.Expect({"Name", "Type", "Val"});
        V_V& v = to.vars.emplace_back();
        v.Name = r.Text("Name", kVarField);
        v.Type = r.Text("Type", kVarField);
        v.Val = r.Text("Val", kVarField);
    });
}

void InitItem(const Json& item, const Where& where, Loaded& to) {
    Record(item, where, [&](Obj& r) {
        r.Expect({"K_Name", "K_Val", "Pres"});
        I_K& k = to.inits.emplace_back();
        k.K_Name = r.Text("K_Name", kVarField);
        k.K_Val = r.Text("K_Val", kVarField);
        k.Pres = r.Text("Pres", kVarField);
    });
}

Dat DatOf(Obj& o) {
    o.Expect({"Name", "Description", "KnowType", "Units", "inf_limit", "sup_limit", "Step",
              "lowest", "low", "normal", "high", "highest", "Interval", "Ident"});
    Dat d;
    d.Name = o.Text("Name", kDatName);
    d.Description = o.Text("Description", kDatDescription);
    d.KnowType = o.Text("KnowType", kDatKnowType);
    d.Units = o.Text("Units", kDatUnits);
    d.inf_limit = o.Num("inf_limit");
    d.sup_limit = o.Num("sup_limit");
    d.Step = o.Num("Step");
    d.lowest = o.Num("lowest");
    d.low = o.Num("low");
    d.normal = o.Num("normal");
    d.high = o.Num("high");
    d.highest = o.Num("highest");
    d.Interval = o.Int("Interval");
    d.Ident = o.Int("Ident");
    return d;
}

Json PathJson(const uint8_t* p) {
    return Field(p, kPathField);
}

Json NameJson(const uint8_t* p) {
    return Field(p, kNameRecord);
}

Json RuleJson(const uint8_t* p) {
    // ReadRuleIndex takes the bytes of a whole index, so the record is copied out as an index of
    // one and front() picks it. VarJson and InitJson work the same way.
    rule_type r = ReadRuleIndex(Bytes(p, p + kRuleTypeSize)).front();
    Json j;
    j["size"] = r.size;
    j["num"] = r.num;
    j["name"] = Text(r.name);
    j["bor"] = r.bor;
    return j;
}

Json DdeItemJson(const uint8_t* p) {
    Json j;
    j["DName"] = Field(p, kDdeName);
    // DType begins right where the DName field ends.
    j["DType"] = Field(p + kDdeName, kDdeType);
    return j;
}

Json VarJson(const uint8_t* p) {
    V_V v = DecodeVars(Bytes(p, p + kVarRecord)).front();
    Json j;
    j["Name"] = Text(v.Name);
    j["Type"] = Text(v.Type);
    j["Val"] = Text(v.Val);
    return j;
}

Json InitJson(const uint8_t* p) {
    // The records of .ikw have the size of those of .var, so kVarRecord and kVarField serve both.
    I_K k = DecodeInits(Bytes(p, p + kVarRecord)).front();
    Json j;
    j["K_Name"] = Text(k.K_Name);
    j["K_Val"] = Text(k.K_Val);
    j["Pres"] = Text(k.Pres);
    return j;
}

Json Texts(const std::string* s, size_t n) {
    Json a = Json::array();
    // Empty slots are written too, so that a name keeps its slot number: VrnLoad copies the list
    // back by position.
    for (size_t i = 0; i < n; ++i) a.push_back(Text(s[i]));
    return a;
}

// ---- the formats ----

void VrnHead(const Bytes& b, Emitter& e) {
    // b is the head alone, and shorter than kVrnHeader when the file is. The Results are missing
    // here because DumpFile streams them as a list.
    VrnFile f = DecodeVrn(b);
    e.Field("MainName", Text(f.MainName));
    e.Field("EngineNames", Texts(f.EngineNames, 9));
    e.Field("ExternFiles", Texts(f.ExternFiles, 4));
    e.Field("DDEName", Text(f.DDEName));
    e.Field("ResAux", Text(f.ResAux));
    e.Field("EngNum", f.EngNum);
    e.Field("ExtNum", f.ExtNum);
    e.Field("ResNum", f.ResNum);
    e.Field("DatHisLen", f.DatHisLen);
}

Bytes VrnLoad(Obj& o, Loaded&) {
    o.Expect({"MainName", "EngineNames", "ExternFiles", "DDEName", "ResAux", "EngNum", "ExtNum",
              "ResNum", "DatHisLen", "Results"});
    VrnFile f;
    f.MainName = o.Text("MainName", kPathField);
    std::vector<std::string> eng = o.Texts("EngineNames", kPathField, 9);
    std::copy(eng.begin(), eng.end(), f.EngineNames);
    std::vector<std::string> ext = o.Texts("ExternFiles", kPathField, 4);
    std::copy(ext.begin(), ext.end(), f.ExternFiles);
    f.DDEName = o.Text("DDEName", kPathField);
    f.ResAux = o.Text("ResAux", kPathField);
    f.EngNum = o.Range("EngNum", 0, 8, LastUsed(eng));
    f.ExtNum = o.Range("ExtNum", 0, 3, LastUsed(ext));
    f.Results = o.Texts("Results", kPathField);
    f.ResNum = o.Count("ResNum", f.Results.size(), "Results");
    f.DatHisLen = o.Range("DatHisLen", kHistoryMin, kHistoryMax, 4);
    return EncodeVrn(f);
}

void LseHead(const Bytes& b, Emitter& e) {
    LseFile f = DecodeLse(b);
    e.Field("KTypeName", Text(f.KTypeName));
    e.Field("RuleName", Text(f.RuleName));
    e.Field("RuleSizeName", Text(f.RuleSizeName));
    e.Field("HeaderName", Text(f.HeaderName));
    e.Field("VarName", Text(f.VarName));
    e.Field("InitName", Text(f.InitName));
    e.Field("KnowName", Text(f.KnowName));
    e.Field("TypNum", f.TypNum);
    e.Field("DatNum", f.DatNum);
    e.Field("OppNum", f.OppNum);
}

Bytes LseLoad(Obj& o, Loaded& l) {
    o.Expect({"KTypeName", "RuleName", "RuleSizeName", "HeaderName", "VarName", "InitName",
              "KnowName", "TypNum", "DatNum", "OppNum", "Facts", "Opposites"});
    LseFile f;
    f.KTypeName = o.Text("KTypeName", kPathField);
    f.RuleName = o.Text("RuleName", kPathField);
    f.RuleSizeName = o.Text("RuleSizeName", kPathField);
    f.HeaderName = o.Text("HeaderName", kPathField);
    f.VarName = o.Text("VarName", kPathField);
    f.InitName = o.Text("InitName", kPathField);
    f.KnowName = o.Text("KnowName", kPathField);
    f.TypNum = o.Int("TypNum");
    o.List("Facts");
    f.Facts = std::move(l.facts);
    o.List("Opposites");
    f.Opposites = std::move(l.texts);
    f.DatNum = o.Count("DatNum", f.Facts.size(), "Facts");
    f.OppNum = o.Count("OppNum", f.Opposites.size(), "Opposites");
    return EncodeLse(f);
}

Bytes NamesLoad(Obj& o, Loaded& l) {
    o.Expect({"Names"});
    o.List("Names");
    return WriteNameRecords(l.texts);
}

Bytes FacLoad(Obj& o, Loaded& l) {
    o.Expect({"Facts"});
    o.List("Facts");
    return WriteDats(l.facts);
}

Bytes SizLoad(Obj& o, Loaded& l) {
    o.Expect({"Rules"});
    o.List("Rules");
    l.Flush();  // the records went to the file as they were parsed
    return {};
}

void DdeHead(const Bytes& b, Emitter& e) {
    // Decodes the head for its Name alone; the items are read later, as a list.
    e.Field("Name", Text(DecodeDde(b).Name));
}

Bytes DdeLoad(Obj& o, Loaded& l) {
    o.Expect({"Name", "Items"});
    DdeFile f;
    f.Name = o.Text("Name", kDdeHeader);
    o.List("Items");
    f.Items = std::move(l.items);
    return EncodeDde(f);
}

Bytes VarLoad(Obj& o, Loaded& l) {
    o.Expect({"Vars"});
    o.List("Vars");
    return EncodeVars(l.vars);
}

Bytes IkwLoad(Obj& o, Loaded& l) {
    o.Expect({"Facts"});
    o.List("Facts");
    return EncodeInits(l.inits);
}

void TolHead(const Bytes& b, Emitter& e) {
    ToolSettings t;
    DecodeToolFile(b, t);
    e.Field("Path", Text(t.Path));
    e.Field("Com", Text(t.Com));
    e.Field("P_Com", Text(t.P_Com));
    e.Field("Tool_P", Text(t.Tool_P));
}

Bytes TolLoad(Obj& o, Loaded& l) {
    o.Expect({"Path", "Com", "P_Com", "Tool_P", "Utilities"});
    ToolSettings t;
    t.Path = o.Text("Path", kPathField);
    t.Com = o.Text("Com", kPathField);
    t.P_Com = o.Text("P_Com", kPathField);
    t.Tool_P = o.Text("Tool_P", kPathField);
    o.List("Utilities");
    t.Utilities = std::move(l.texts);
    return EncodeToolFile(t);
}

}  // namespace

// A file is a head of fixed size, then up to two lists of fixed-size
// records, each counted by a field of the head or running to the end.
struct JsonList {
    const char* key = nullptr;
    size_t size = 0;
    Json (*dump)(const uint8_t*) = nullptr;
    size_t countAt = SIZE_MAX;  // offset of its count in the head; SIZE_MAX: to the end
    LoadItem load = nullptr;    // each item as it is parsed; nullptr: kept in the tree
};

struct JsonKind {
    const char* ext;
    size_t head;
    void (*dumpHead)(const Bytes&, Emitter&);
    JsonList lists[2];
    Bytes (*load)(Obj&, Loaded&);
};

namespace {

const JsonKind kKinds[] = {
    {".vrn", kVrnHeader, VrnHead, {{"Results", kPathField, PathJson, 4088}}, VrnLoad},
    {".aux", 0, nullptr, {{"Names", kNameRecord, NameJson, SIZE_MAX, NameItem}}, NamesLoad},
    {".lse",
     kLseHeader,
     LseHead,
     {{"Facts", kDatSize, DatJson, 1789, FactItem},
      {"Opposites", kPathField, PathJson, 1793, PathItem}},
     LseLoad},
    {".siz", 0, nullptr, {{"Rules", kRuleTypeSize, RuleJson, SIZE_MAX, RuleItem}}, SizLoad},
    {".fac", 0, nullptr, {{"Facts", kDatSize, DatJson, SIZE_MAX, FactItem}}, FacLoad},
    {".typ", 0, nullptr, {{"Names", kNameRecord, NameJson, SIZE_MAX, NameItem}}, NamesLoad},
    {".rst", 0, nullptr, {{"Names", kNameRecord, NameJson, SIZE_MAX, NameItem}}, NamesLoad},
    {".tag", 0, nullptr, {{"Names", kNameRecord, NameJson, SIZE_MAX, NameItem}}, NamesLoad},
    {".dde", kDdeHeader, DdeHead, {{"Items", kDdeItem, DdeItemJson, SIZE_MAX, DdeItem}}, DdeLoad},
    {".var", 0, nullptr, {{"Vars", kVarRecord, VarJson, SIZE_MAX, VarItem}}, VarLoad},
    {".ikw", 0, nullptr, {{"Facts", kVarRecord, InitJson, SIZE_MAX, InitItem}}, IkwLoad},
    {".tol",
     4 * kPathField,
     TolHead,
     {{"Utilities", kPathField, PathJson, SIZE_MAX, PathItem}},
     TolLoad},
};

std::string LowerExt(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t sep = path.find_last_of("\\/");
    // A dot counts just in the last part of the path, after a slash of either kind:
    // "old.vrn/plant" has no extension, while "PLANT.VRN" gives ".vrn".
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
    std::string e = path.substr(dot);
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return e;
}

struct InFile {
    FILE* f = nullptr;
    ~InFile() {
        if (f) std::fclose(f);
    }
    // Up to n bytes; fewer only at the end of the file.
    size_t Read(Bytes& b, size_t n) {
        b.resize(n);
        // An empty buffer may have a null data(), so fread is not called for 0 bytes. The file
        // must be open.
        size_t got = n ? std::fread(b.data(), 1, n, f) : 0;
        b.resize(got);
        return got;
    }
};

}  // namespace

const JsonKind* KindOfFile(const std::string& path) {
    std::string ext = LowerExt(path);
    for (const auto& k : kKinds)
        if (ext == k.ext) return &k;
    return nullptr;
}

const char* KindExt(const JsonKind& kind) {
    return kind.ext;
}

int DumpFile(const std::string& stored, const JsonKind& kind, const JsonSink& out) {
    namespace fs = std::filesystem;
    const std::string path = HostPath(stored);
    std::error_code ec;
    auto st = fs::status(path, ec);
    if (ec) return ErrnoOf(ec);
    // The size taken below bounds the reading, and it has a meaning just for a regular file, not
    // for a directory or a pipe.
    if (!fs::is_regular_file(st)) return kNotARegularFile;
    uint64_t left = fs::file_size(path, ec);
    if (ec) return ErrnoOf(ec);
    // Cleared so that an older error is not taken for the reason fopen fails.
    errno = 0;
    InFile in{std::fopen(path.c_str(), "rb")};
    if (!in.f) return ErrnoOr(ENOENT);

    Bytes head;
    // A file shorter than its head yields a short one, which goes to dumpHead as it is and leaves
    // 0 bytes for the lists.
    left -= in.Read(head, size_t(std::min<uint64_t>(kind.head, left)));
    if (std::ferror(in.f)) return ErrnoOr(EIO);
    Emitter e(out);
    if (kind.dumpHead) kind.dumpHead(head, e);
    bool cut = false;  // a counted list cut short: nothing after it is in place
    for (const JsonList& l : kind.lists) {
        if (!l.key) break;
        // Whole records alone: 1000 bytes left and records of 255 give 3, and the last 235 bytes
        // are not dumped.
        uint64_t n = cut ? 0 : left / l.size;
        if (l.countAt != SIZE_MAX) {
            // A head too short to hold the count means no records, and so does a negative count,
            // through the max below.
            int32_t count = head.size() >= l.countAt + 4 ? GetI32(&head[l.countAt]) : 0;
            uint64_t want = uint64_t(std::max(count, 0));
            // When a .lse head counts 10 Facts but there are bytes for 4, those 4 are dumped and
            // Opposites comes out empty, since the bytes at its place would belong to Facts.
            if (want > n) cut = true;
            n = std::min(n, want);
        }
        e.BeginList(l.key);
        Bytes chunk;
        // About 256 KiB at a time, which is 1028 records of 255 bytes, and at least one record
        // however large it is.
        const uint64_t perChunk = std::max<uint64_t>(1, (256 * 1024) / l.size);
        while (n > 0) {
            uint64_t k = std::min(n, perChunk);
            // The division drops a record that was read in part, so l.dump gets complete ones.
            size_t got = in.Read(chunk, size_t(k * l.size)) / l.size;
            for (size_t i = 0; i < got; ++i) e.Item(l.dump(chunk.data() + i * l.size));
            left -= got * l.size;
            n -= got;
            if (got < k) {
                // Items already sent cannot be taken back: the sink is left with unfinished JSON,
                // and the returned code says so.
                if (std::ferror(in.f)) return ErrnoOr(EIO);
                break;  // the file shrank while read
            }
        }
        e.EndList();
    }
    e.End();
    return 0;
}

namespace {

// Keys of one object beyond any VORN record's; more would only make the
// object's (ordered, linearly searched) key list slow to build.
constexpr size_t kMostKeys = 64;

// The parser's events into a tree, refusing while parsing what no VORN file
// holds: nesting deeper than the formats use, a key given twice (which value
// would count?), an object with more keys than any record. Each check costs
// a bounded time for every event, so a text parses in time linear in its
// size. The items of the kind's long lists (a key of the top object whose
// list has a LoadItem) are built one at a time, handed over and dropped; the
// tree keeps those lists empty.
class CheckedTree {
  public:
    CheckedTree(Json& root, const JsonKind& kind, Loaded& loaded)
        : root_(root), kind_(kind), loaded_(loaded) {}

    bool null() { return Value(Json(nullptr)); }
    bool boolean(bool v) { return Value(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Value(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Value(Json(v)); }
    bool string(std::string& v) { return Value(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Value(Json::binary(std::move(v))); }
    bool start_object(size_t) {
        Open(Json::value_t::object);
        if (objects_ == keys_.size()) keys_.emplace_back();
        keys_[objects_++].clear();
        return true;
    }
    bool key(std::string& k) {
        // At most kMostKeys keys, so a search of the list costs a bounded
        // time; the lists are kept from object to object, so that a key
        // costs no allocation.
        std::vector<std::string>& seen = keys_[objects_ - 1];
        if (std::find(seen.begin(), seen.end(), k) != seen.end())
            throw Refusal{Cut(k) + ": key given twice"};
        if (seen.size() == kMostKeys)
            throw Refusal{"an object of more than " + std::to_string(kMostKeys) +
                          " keys; no VORN record has as many"};
        seen.push_back(k);
        key_ = k;
        return true;
    }
    bool end_object() {
        --objects_;
        return Close();
    }
    bool start_array(size_t) {
        Open(Json::value_t::array);
        if (open_.size() == 2 && root_.is_object())
            for (const JsonList& l : kind_.lists)
                if (l.key && l.load && key_ == l.key) {
                    stream_ = l.load;
                    streamKey_ = l.key;
                    index_ = 0;
                }
        return true;
    }
    bool end_array() { return Close(); }
    template <class Error>
    bool parse_error(size_t, const std::string&, const Error& e) {
        throw e;
    }

  private:
    // Where a new value goes: the root, the item being built, the end of a
    // list or the key just read.
    Json* Place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        if (stream_ && open_.size() == 2) {
            item_ = std::move(v);
            return &item_;
        }
        Json& in = *open_.back();
        if (in.is_array()) {
            in.push_back(std::move(v));
            return &in.back();
        }
        Json& at = in[key_];
        at = std::move(v);
        return &at;
    }
    bool Value(Json&& v) {
        Place(std::move(v));
        if (stream_ && open_.size() == 2) Hand();
        return true;
    }
    void Open(Json::value_t type) {
        if (open_.size() > 8) throw Refusal{"nested deeper than any VORN file"};
        open_.push_back(Place(Json(type)));
    }
    bool Close() {
        open_.pop_back();
        if (stream_ && open_.size() == 2) Hand();             // an item ends
        if (stream_ && open_.size() == 1) stream_ = nullptr;  // its list ends
        return true;
    }
    void Hand() {
        static const Where kTop;
        stream_(item_, Where{&kTop, streamKey_, index_++}, loaded_);
        item_ = Json();
    }

    Json& root_;
    const JsonKind& kind_;
    Loaded& loaded_;
    std::vector<Json*> open_;                     // the objects and lists open, outermost first
    std::string key_;                             // the key of the value that comes next
    std::vector<std::vector<std::string>> keys_;  // the keys of each object open
    size_t objects_ = 0;
    LoadItem stream_ = nullptr;  // the list whose items are being handed over
    const char* streamKey_ = nullptr;
    size_t index_ = 0;
    Json item_;
};

}  // namespace

std::string Cut(std::string_view text, size_t most) {
    if (text.size() <= most) return std::string(text);
    // Not inside a UTF-8 sequence.
    size_t at = most;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return std::string(text.substr(0, at)) + "... (" + std::to_string(text.size()) + " bytes)";
}

bool LoadJson(std::string_view text, const JsonKind& kind, Bytes& out, std::string& error) {
    Bytes b;
    const ByteSink add = [&](const uint8_t* p, size_t n) { b.insert(b.end(), p, p + n); };
    if (!LoadJson(text, kind, add, error)) return false;
    out = std::move(b);
    return true;
}

bool LoadJson(std::string_view text, const JsonKind& kind, const ByteSink& out,
              std::string& error) {
    try {
        // The parser takes a zero byte for the end of the text: what followed
        // it would be dropped unseen.
        if (size_t zero = text.find('\0'); zero != std::string_view::npos)
            throw Refusal{"not JSON: a zero byte at byte " + std::to_string(zero + 1)};
        Json j;
        Loaded loaded;
        loaded.sink = &out;
        CheckedTree tree(j, kind, loaded);
        // Strict: nothing but blanks may follow the value.
        Json::sax_parse(text.begin(), text.end(), &tree, nlohmann::detail::input_format_t::json,
                        true);
        Obj top(j, Where{});
        Bytes b = kind.load(top, loaded);
        top.Done();
        out(b.data(), b.size());
        return true;
    } catch (const Refusal& r) {
        error = r.text;
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        size_t at = what.find("] ");
        error = "not JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
    } catch (const Json::exception& e) {
        error = e.what();
    }
    // One line, whatever the keys it names hold.
    std::string line;
    for (unsigned char c : error) {
        if (c < 0x20 || c == 0x7F) {
            static const char* hex = "0123456789abcdef";
            line += "\\u00";
            line += hex[c >> 4];
            line += hex[c & 15];
        } else {
            line += char(c);
        }
    }
    error = Cut(line, kMessageMost);
    return false;
}

}  // namespace vs
