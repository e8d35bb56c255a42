/*
 * Reads the test cases of a project, runs them, compares each report with what its case expects,
 * and finds rule parts and results that no case reached. ParseCases goes through the text twice,
 * for the values and for the line numbers that Checker puts into messages. ReadCasesProject must
 * come before LoadCases and RunCases, which need its names and rules. RunCases shares the cases
 * among threads and merges coverage after they end; CasesLines and JUnitXml write the outcome.
 * RecordCase and AppendCase go the other way, from a report to a new case. JSON texts are UTF-8
 * and are converted to Latin-1 on reading.
 */
#include "codegen/cases.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <tuple>

#include "codegen/rulesgen.h"
#include "core/certainty.h"
#include "core/fileio.h"
#include "core/fixed.h"
#include "core/latin1.h"
#include "model/projectdoc.h"
#include "model/vssystems.h"

namespace vs {

namespace {

using Json = nlohmann::ordered_json;

// The index is the level number, 0 for lowest to 4 for highest. Parsing, comparing and recording
// all index this table, so its order must stay.
const char* const kLevels[] = {"lowest", "low", "normal", "high", "highest"};

// A certainty given as a number matches what the program printed with three
// decimals; comparisons allow only rounding.
constexpr double kCertaintyEps = 0.0005;
constexpr double kEps = 1e-9;

// A key as a JSON pointer writes it.
std::string Escaped(const std::string& key) {
    // "A/B" becomes "A~1B". A plain slash inside a key would look like one more step to
    // Checker::Line, which cuts pointers at slashes.
    std::string e;
    for (char c : key) e += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return e;
}

// An iterator over the text that counts the lines it has passed, so that the
// SAX events of the parser know where they stand.
struct LineIt {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* p;
    // A pointer, so that copies of the iterator made by the parser go on counting in the same
    // place.
    int* line;
    reference operator*() const { return *p; }
    LineIt& operator++() {
        if (*p == '\n') ++*line;
        ++p;
        return *this;
    }
    // The copy is taken before the step, so a line end is counted once, by the iterator that
    // moves.
    LineIt operator++(int) {
        LineIt t = *this;
        ++*this;
        return t;
    }
    // Only the position is compared; the counter plays no part in finding the end.
    bool operator==(const LineIt& o) const { return p == o.p; }
    bool operator!=(const LineIt& o) const { return p != o.p; }
};

// The line of every key and value, by JSON pointer.
class LineMap : public nlohmann::json_sax<Json> {
  public:
    explicit LineMap(const int* line) : line_(line) {}
    // Filled with emplace, which keeps the first entry: a value that begins on a later line than
    // its key does not replace the key's line.
    std::map<std::string, int> at;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    // The counter holds the line ends passed so far and starts at 0, hence the 1 added for a line
    // number.
    bool key(string_t& k) override {
        stack_.back().key = k;
        at.emplace(Pointer(), *line_ + 1);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    // One object or array still open. An array uses index, the place of its current element; an
    // object uses key, the last key seen.
    struct Frame {
        bool array;
        size_t index = 0;
        std::string key;
    };
    std::string Pointer() const {
        std::string p;
        for (const Frame& f : stack_)
            p += "/" + (f.array ? std::to_string(f.index) : Escaped(f.key));
        return p;
    }
    // The place is recorded first and the index moved afterwards, so the first element of an array
    // is /0 and the next /1.
    bool Value() {
        at.emplace(Pointer(), *line_ + 1);
        if (!stack_.empty() && stack_.back().array) stack_.back().index++;
        return true;
    }
    // Recorded before the frame is pushed, so the pointer names the container itself and not
    // something in it.
    bool Open(bool array) {
        at.emplace(Pointer(), *line_ + 1);
        stack_.push_back({array, 0, {}});
        return true;
    }
    // The outer array moves on only now, so that everything inside the element shared its index.
    // The first case is /cases/0, and its closing brace makes the next one /cases/1.
    bool Close() {
        stack_.pop_back();
        if (!stack_.empty() && stack_.back().array) stack_.back().index++;
        return true;
    }
    const int* line_;
    std::vector<Frame> stack_;
};

// The word must match exactly, capitals included. On false v is left as it was.
bool WordValue(const std::string& w, double& v) {
    for (const CertaintyWord& k : kCertaintyWords)
        if (w == k.name) {
            v = k.value;
            return true;
        }
    return false;
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = s.find_first_not_of(" \t");
    return i == std::string::npos ? "" : s.substr(i);
}

// The whole text must be a number: "80x" is refused because strtod stops before its end, and "inf"
// or "nan" because the value is not finite. Words count only for a certainty.
bool NumberOrWord(const std::string& s, bool certainty, double& v) {
    if (certainty && WordValue(s, v)) return true;
    // Without this an empty text would pass as 0, because strtod would stop at once on the closing
    // zero.
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == 0 && std::isfinite(v);
}

// One end of a range: a number or a text holding a number or word, without an operator.
bool Bound(const Json& j, bool certainty, double& v) {
    if (j.is_number()) {
        v = j.get<double>();
        return std::isfinite(v);
    }
    return j.is_string() && NumberOrWord(Trim(j.get<std::string>()), certainty, v);
}

// A certainty (or a value): a number, a word, "OP X" or [LO, HI].
bool ParseExpected(const Json& j, bool certainty, Expected& e, std::string& why) {
    // A certainty of 0.75 accepts 0.7495 to 0.7505. A value gets no such margin, just the rounding
    // margin in Accepts.
    const double tol = certainty ? kCertaintyEps : 0;
    // Set in advance, so that the plain "return false" exits below already have their message; the
    // narrower errors overwrite it.
    why = certainty ? "not a certainty: a word, a number from 0 to 1, \">= HIGH\" or [LO, HI]"
                    : "not a value: a number, \">= 80\" or [LO, HI]";
    // Kept as written in the file, for FirstDifference to quote.
    e.text = j.is_string() ? j.get<std::string>() : j.dump();
    if (j.is_array()) {
        if (j.size() != 2 || !Bound(j[0], certainty, e.lo) || !Bound(j[1], certainty, e.hi))
            return false;
        if (e.lo > e.hi) {
            why = "the range's low end is above its high end";
            return false;
        }
    } else if (j.is_number()) {
        if (!Bound(j, certainty, e.lo)) return false;
        e.hi = e.lo;
        e.lo -= tol;
        e.hi += tol;
    } else if (j.is_string()) {
        std::string s = Trim(j.get<std::string>());
        std::string op;
        // The two-character operators come first: otherwise ">= 80" would match ">" and leave "=
        // 80", which is no number.
        for (const char* o : {">=", "<=", "==", ">", "<", "="})
            if (s.rfind(o, 0) == 0) {
                op = o;
                break;
            }
        double v = 0;
        if (!NumberOrWord(Trim(s.substr(op.size())), certainty, v)) return false;
        // A side without a limit stays infinite: ">= 80" gives 80 to infinity. The open flags mark
        // a strict limit, which the number itself does not meet.
        e.lo = -INFINITY;
        e.hi = INFINITY;
        if (op == ">=" || op == ">") e.lo = v, e.loOpen = op == ">";
        if (op == "<=" || op == "<") e.hi = v, e.hiOpen = op == "<";
        // No operator means equality, with the same margin as a certainty or value given as a JSON
        // number.
        if (op.empty() || op == "==" || op == "=") e.lo = v - tol, e.hi = v + tol;
    } else {
        return false;
    }
    // Infinite ends are let through, since they stand for a side without a limit. The margin is
    // needed because a certainty of 0 or 1 has been widened to -0.0005 or 1.0005 by now.
    if (certainty && (e.lo > 1 + tol || e.hi < -tol || (std::isfinite(e.lo) && e.lo < -tol) ||
                      (std::isfinite(e.hi) && e.hi > 1 + tol))) {
        why = "a certainty lies from 0 (NULL) to 1 (FULL)";
        return false;
    }
    return true;
}

// Checks the parsed JSON and stops at the first error. It holds references to the line map and the
// caller's error text, so both must outlive it.
class Checker {
  public:
    Checker(const std::string& file, const LineMap& lines, std::string& error)
        : file_(file), lines_(lines), error_(error) {}

    int Line(const std::string& ptr) const {
        // The nearest enclosing place the parser saw.
        for (std::string p = ptr;; p = p.substr(0, p.rfind('/'))) {
            auto it = lines_.at.find(p);
            if (it != lines_.at.end()) return it->second;
            // Each round cuts the last step, as in /cases/2/runs, /cases/2, /cases, and then the
            // empty pointer, where the search must end. A missing key is therefore reported at the
            // case that lacks it.
            if (p.empty()) return 1;
        }
    }
    // Returns false, so that a check can write the message and leave in one statement.
    bool Fail(const std::string& ptr, const std::string& key, const std::string& what) {
        error_ = file_ + ":" + std::to_string(Line(ptr)) + ": ";
        if (!key.empty()) error_ += "\"" + key + "\": ";
        error_ += what;
        return false;
    }
    // Unknown keys are errors because a misspelled "expect" would otherwise drop the expectations
    // and let the case pass.
    bool Keys(const Json& obj, const std::string& ptr, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) {
                std::string list;
                for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
                return Fail(ptr + "/" + Escaped(it.key()), it.key(),
                            "unknown key (known: " + list + ")");
            }
        }
        return true;
    }
    // Appends to out; when an element is refused, those before it have already been added.
    bool Strings(const Json& j, const std::string& ptr, const std::string& key,
                 std::vector<std::string>& out) {
        if (!j.is_array()) return Fail(ptr, key, "must be a list of texts");
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_string())
                return Fail(ptr + "/" + std::to_string(i), key, "must be a list of texts");
            out.push_back(Latin1Of(j[i].get<std::string>()));
        }
        return true;
    }

    // Fills out from one element of the list. The keys are checked before their contents, and on
    // false out may be partly filled.
    bool ParseCase(const Json& c, const std::string& ptr, Case& out) {
        if (!c.is_object()) return Fail(ptr, "cases", "each case must be an object");
        if (!Keys(c, ptr, {"name", "note", "runs", "expect"})) return false;
        out.line = Line(ptr);
        if (!c.contains("name") || !c["name"].is_string() || c["name"].get<std::string>().empty())
            return Fail(ptr, "name", "each case needs a name (a text)");
        out.name = c["name"].get<std::string>();
        // Replaces the line of the case's opening brace by that of its name, which is the line
        // CasesLines prints.
        out.line = Line(ptr + "/name");
        if (c.contains("note") && !c["note"].is_string())
            return Fail(ptr + "/note", "note", "must be a text");
        // The list needs at least one run, but a run itself may be empty: [[]] is one run without
        // inputs.
        if (!c.contains("runs") || !c["runs"].is_array() || c["runs"].empty())
            return Fail(ptr, "runs",
                        "each case needs one or more runs: [[\"NAME=VALUE\", ...], ...]");
        const Json& runs = c["runs"];
        for (size_t i = 0; i < runs.size(); ++i) {
            std::string rp = ptr + "/runs/" + std::to_string(i);
            std::vector<std::string> group;
            if (!Strings(runs[i], rp, "runs", group)) return false;
            for (size_t k = 0; k < group.size(); ++k) {
                // The value may be empty, so "A=" passes and "=1" does not. Line breaks are
                // refused because InputOf writes one input to a line and ends a run with a blank
                // line.
                size_t eq = group[k].find('=');
                if (eq == std::string::npos || eq == 0 ||
                    group[k].find_first_of("\r\n") != std::string::npos)
                    return Fail(rp + "/" + std::to_string(k), "runs",
                                "\"" + group[k] + "\" is not NAME=VALUE");
            }
            out.runs.push_back(std::move(group));
        }
        // A case without expectations is valid; FirstDifference then compares just the number of
        // runs.
        if (!c.contains("expect")) return true;
        const Json& e = c["expect"];
        const std::string ep = ptr + "/expect";
        if (!e.is_object()) return Fail(ep, "expect", "must be an object");
        if (!Keys(e, ep, {"results", "lines", "containing", "facts"})) return false;
        if (e.contains("results")) {
            const Json& r = e["results"];
            if (!r.is_object())
                return Fail(ep + "/results", "results",
                            "must be an object: {\"RESULT\": CERTAINTY}");
            // The ordered JSON type keeps the order of the file, so the first difference reported
            // is also the first in the file.
            for (auto it = r.begin(); it != r.end(); ++it) {
                std::string kp = ep + "/results/" + Escaped(it.key());
                Expected x;
                std::string why;
                if (!ParseExpected(it.value(), true, x, why)) return Fail(kp, it.key(), why);
                x.line = Line(kp);
                out.results.emplace_back(Latin1Of(it.key()), x);
            }
        }
        if (e.contains("lines") && !Strings(e["lines"], ep + "/lines", "lines", out.lines))
            return false;
        if (e.contains("containing") &&
            !Strings(e["containing"], ep + "/containing", "containing", out.containing))
            return false;
        if (e.contains("facts")) {
            const Json& f = e["facts"];
            if (!f.is_object())
                return Fail(ep + "/facts", "facts", "must be an object: {\"FACT\": {...}}");
            for (auto it = f.begin(); it != f.end(); ++it) {
                std::string fp = ep + "/facts/" + Escaped(it.key());
                const Json& v = it.value();
                if (!v.is_object())
                    return Fail(fp, it.key(), "must be an object with value, certainty or level");
                if (!Keys(v, fp, {"value", "certainty", "level"})) return false;
                FactExpect fx;
                std::string why;
                // Both keys share the code; the cert flag gives a certainty its words, its margin
                // and its limits of 0 to 1.
                for (const char* k : {"value", "certainty"}) {
                    if (!v.contains(k)) continue;
                    Expected x;
                    bool cert = std::string(k) == "certainty";
                    if (!ParseExpected(v[k], cert, x, why)) return Fail(fp + "/" + k, k, why);
                    x.line = Line(fp + "/" + k);
                    (cert ? fx.certainty : fx.value) = x;
                }
                if (v.contains("level")) {
                    const Json& l = v["level"];
                    // Stays -1 when neither form fits, which is the error case below. A number
                    // must be a JSON integer, so 2.0 is refused.
                    int lv = -1;
                    if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() <= 4)
                        lv = l.get<int>();
                    for (int i = 0; i < 5 && l.is_string(); ++i)
                        if (l.get<std::string>() == kLevels[i]) lv = i;
                    if (lv < 0)
                        return Fail(fp + "/level", "level",
                                    "a level is lowest, low, normal, high, highest or 0 .. 4");
                    fx.level = lv;
                }
                out.facts.emplace_back(Latin1Of(it.key()), fx);
            }
        }
        return true;
    }

  private:
    std::string file_;
    const LineMap& lines_;
    std::string& error_;
};

std::string Num3(double v) {
    char t[40];
    std::snprintf(t, sizeof t, "%.3f", v);
    return t;
}

// Up to ten significant digits without trailing zeros, so 80 is shown as "80".
std::string NumG(double v) {
    char t[40];
    std::snprintf(t, sizeof t, "%.10g", v);
    return t;
}

// The first fact of that name is taken. RecordCase keeps the first one too, so a recorded case is
// compared with the fact it came from.
const Report::Fact* FindFact(const Report& r, const std::string& name) {
    for (const Report::Fact& f : r.facts)
        if (f.name == name) return &f;
    return nullptr;
}

// Makes a text fit for both element content and a quoted attribute. The loop variable is unsigned
// so that bytes from 0x80 up compare as such and do not turn negative.
std::string XmlText(const std::string& s) {
    std::string o;
    for (unsigned char c : s) {
        if (c == '&')
            o += "&amp;";
        else if (c == '<')
            o += "&lt;";
        else if (c == '>')
            o += "&gt;";
        else if (c == '"')
            o += "&quot;";
        else if (c < 0x20 && c != '\t' && c != '\n')
            o += ' ';          // not allowed in XML 1.0
        else if (c >= 0x80) {  // 8-bit texts are Latin-1
            // Each of these characters becomes two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and
            // 0x80 | 0x29 = 0xA9.
            o += char(0xC0 | (c >> 6));
            o += char(0x80 | (c & 0x3F));
        } else
            o += char(c);
    }
    return o;
}

// The cast is needed because isalnum is undefined for negative values, which a plain char may
// hold.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

// Looks for the dot in the file name alone, so dots in folder names do not count, and cuts at the
// first: "v1.2/shop.old.vrn" gives "v1.2/shop_cases.json". A name without a dot is kept whole.
std::string CasesFileFor(const std::string& vrnPath) {
    size_t slash = vrnPath.find_last_of("/\\");
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = vrnPath.find('.', start);
    return vrnPath.substr(0, dot) + "_cases.json";
}

// The margin widens a closed end and narrows an open one, so a result that differs from 80 by
// rounding alone passes ">= 80" and fails "> 80". The tests are written as negated comparisons so
// that NaN, for which every comparison is false, is refused.
bool Expected::Accepts(double x) const {
    if (loOpen ? !(x > lo + kEps) : !(x >= lo - kEps)) return false;
    if (hiOpen ? !(x < hi - kEps) : !(x <= hi + kEps)) return false;
    return true;
}

// Adds to cases as it goes, so after a failure the list may hold the cases read before the error.
bool ParseCases(const std::string& text, const std::string& file, std::vector<Case>& cases,
                std::string& error) {
    int line = 0;
    LineMap map(&line);
    Json doc;
    try {
        // Gives the values and catches syntax errors, whose message carries the parser's own
        // position.
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = file + ": " + e.what();
        return false;
    }
    // The second pass keeps no values; it fills the map with lines. Both iterators point to the
    // same counter, which has to live until this call ends.
    Json::sax_parse(LineIt{text.data(), &line}, LineIt{text.data() + text.size(), &line}, &map);
    Checker ck(file, map, error);
    if (!doc.is_object()) return ck.Fail("", "", "a cases file is an object: {\"cases\": [...]}");
    if (!ck.Keys(doc, "", {"cases"})) return false;
    if (!doc.contains("cases") || !doc["cases"].is_array())
        return ck.Fail("", "cases", "must be a list of cases");
    std::set<std::string> names;
    const Json& all = doc["cases"];
    for (size_t i = 0; i < all.size(); ++i) {
        Case c;
        std::string ptr = "/cases/" + std::to_string(i);
        if (!ck.ParseCase(all[i], ptr, c)) return false;
        // Names are compared while still in UTF-8, as the file has them; the change to Latin-1
        // comes after.
        if (!names.insert(c.name).second)
            return ck.Fail(ptr + "/name", "name", "a second case named \"" + c.name + "\"");
        c.name = Latin1Of(c.name);
        cases.push_back(std::move(c));
    }
    return true;
}

// Both at() and get() throw when a key is missing or a type is wrong, so the single catch covers a
// malformed report as well as broken JSON. On false r may be partly filled.
bool ParseReport(const std::string& text, Report& r, std::string& error) {
    try {
        Json j = Json::parse(text);
        r.runs = j.at("runs").get<int>();
        for (const Json& l : j.at("lines")) r.lines.push_back(Latin1Of(l.get<std::string>()));
        for (const Json& x : j.at("results"))
            r.results.push_back(
                {x.at("index").get<int>(), Latin1Of(x.at("name").get<std::string>()),
                 x.at("certainty").is_number() ? x.at("certainty").get<double>() : 0,
                 x.at("concluded").get<bool>()});
        for (const Json& x : j.at("facts")) {
            Report::Fact f;
            f.system = x.at("system").get<int>();
            f.position = x.at("position").get<int>();
            f.level = x.at("level").get<int>();
            f.name = Latin1Of(x.at("name").get<std::string>());
            // A value that is not a number becomes NaN: Accepts refuses it against any limits, and
            // RecordCase leaves it out.
            f.value = x.at("value").is_number() ? x.at("value").get<double>() : NAN;
            f.certainty = x.at("certainty").is_number() ? x.at("certainty").get<double>() : 0;
            r.facts.push_back(f);
        }
        for (const Json& x : j.at("ran"))
            r.ran.push_back({x.at("system").get<int>(), x.at("rule").get<int>(),
                             x.at("part").get<std::string>()});
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

// The report numbers results from 1, so names[0] belongs to index 1. A result the report does not
// list counts as 0, the same as no evidence.
double ResultCertainty(const Report& r, const ResultNames& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            for (const Report::Result& x : r.results)
                if (x.index == int(i) + 1) return x.certainty;
    return 0;
}

// Takes the nearest word; when two are equally near, the one earlier in the table stays.
std::string CertaintyText(double c) {
    const CertaintyWord* best = &kCertaintyWords[0];
    for (const CertaintyWord& w : kCertaintyWords)
        if (std::fabs(w.value - c) < std::fabs(best->value - c)) best = &w;
    return std::string(best->name) + " (" + Num3(c) + ")";
}

// An empty text means that the case passed. The number of runs is compared first, then results,
// lines, parts of lines and facts, and the first mismatch ends the search.
std::string FirstDifference(const Case& c, const Report& r, const ResultNames& names) {
    if (r.runs != int(c.runs.size()))
        return "runs: expected " + std::to_string(c.runs.size()) + ", the program made " +
               std::to_string(r.runs);
    for (const auto& [name, x] : c.results) {
        double got = ResultCertainty(r, names, name);
        if (!x.Accepts(got))
            return "result " + name + ": expected " + x.text + ", got " + CertaintyText(got);
    }
    // A line may stand anywhere in the output: neither its place nor how often it was written is
    // compared.
    for (const std::string& l : c.lines) {
        bool found = false;
        for (const std::string& g : r.lines) found = found || g == l;
        if (!found) return "line \"" + l + "\": expected, not written";
    }
    for (const std::string& l : c.containing) {
        bool found = false;
        for (const std::string& g : r.lines) found = found || g.find(l) != std::string::npos;
        if (!found) return "a line containing \"" + l + "\": expected, none written";
    }
    for (const auto& [name, fx] : c.facts) {
        const Report::Fact* f = FindFact(r, name);
        if (!f) return "fact " + name + ": expected, the program has no such fact";
        if (fx.value && !fx.value->Accepts(f->value))
            return "fact " + name + " value: expected " + fx.value->text + ", got " +
                   NumG(f->value);
        if (fx.certainty && !fx.certainty->Accepts(f->certainty))
            return "fact " + name + " certainty: expected " + fx.certainty->text + ", got " +
                   CertaintyText(f->certainty);
        // The expected level was checked when the case was parsed and can index the table
        // directly; the reported one is tested first and shown as "none" outside 0 .. 4.
        if (fx.level && *fx.level != f->level)
            return "fact " + name + " level: expected " + kLevels[*fx.level] + ", got " +
                   (f->level >= 0 && f->level <= 4 ? kLevels[f->level] : "none");
    }
    return "";
}

// Scans the rule text word by word and lists the parts a run could execute. "Rule 3 If .. Else ..
// EndIf" gives rule 3 twice, as "Then part of If" and "Else part of If". CoverageOf compares these
// names as text with those in the reports, so the wording must match the runtime's.
std::vector<RulePart> RuleParts(const std::string& text) {
    static const char* const kThen[] = {"If", "IfOr", "IfXor", "IfAny"};
    static const char* const kElse[] = {"Else part of If", "Else part of IfOr",
                                        "Else part of IfXor", "Otherwise part of IfAny"};
    std::vector<RulePart> parts;
    // The innermost block is last, and an Else or Otherwise belongs to it.
    std::vector<int> open;  // kinds of the blocks open
    int rule = 0, line = 1;
    bool afterRule = false;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            // A comment that is never closed runs to the end of the text. Its line ends are still
            // counted, so that later parts keep their line numbers.
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? text.size() : end + 2;
            for (; i < end; ++i) line += text[i] == '\n';
        } else if (c == '"' || c == '\'') {
            // A backslash skips the character after it, so an escaped quote does not end the text.
            // Words inside quotes are not taken for keywords.
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
        } else if (IsWordChar(c)) {
            // The whole word is read before it is compared, so "EndIf" and "IfOr" are not mistaken
            // for "If".
            size_t s = i;
            while (i < text.size() && IsWordChar(text[i])) ++i;
            std::string w = text.substr(s, i - s);
            // A number counts as a rule number only as the next word after "Rule".
            if (afterRule && std::isdigit(static_cast<unsigned char>(w[0]))) {
                rule = std::atoi(w.c_str());
                // A new rule starts with no open blocks, so a block left open in the rule before
                // cannot claim this one's Else.
                open.clear();
            }
            afterRule = w == "Rule";
            for (int k = 0; k < 4; ++k)
                if (w == kThen[k]) {
                    open.push_back(k);
                    parts.push_back({rule, line, std::string("Then part of ") + kThen[k]});
                }
            if ((w == "Else" || w == "Otherwise") && !open.empty())
                parts.push_back({rule, line, kElse[open.back()]});
            // Any of the four closing words ends the innermost block; the kinds are not compared.
            if ((w == "EndIf" || w == "EndIfOr" || w == "EndIfXor" || w == "EndIfAny") &&
                !open.empty())
                open.pop_back();
        } else {
            ++i;
        }
    }
    return parts;
}

Coverage CoverageOf(const std::vector<SystemRules>& systems, const ResultNames& names,
                    const std::string& projectFile, const std::vector<Report>& reports) {
    // Sets, so a part or result reached by several cases counts once. A part is known by its
    // system, rule number and name together.
    std::set<std::tuple<int, int, std::string>> ran;
    std::set<int> concluded;
    for (const Report& r : reports) {
        for (const Report::Part& p : r.ran) ran.insert({p.system, p.rule, p.part});
        for (const Report::Result& x : r.results)
            if (x.concluded) concluded.insert(x.index);
    }
    Coverage cov;
    int parts = 0, partsRan = 0;
    for (const SystemRules& s : systems)
        for (const RulePart& p : RuleParts(s.text)) {
            ++parts;
            if (ran.count({s.system, p.rule, p.part})) {
                ++partsRan;
                continue;
            }
            // Begins with file and line, like the other messages here, so that it leads to the
            // place in the rules.
            cov.lines.push_back(s.file + ":" + std::to_string(p.line) + ": rule " +
                                std::to_string(p.rule) + ": never ran in the cases");
        }
    int resultsConcluded = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (concluded.count(int(i) + 1)) {
            ++resultsConcluded;
            continue;
        }
        // Where the rules name it first, so that the line leads to a rule.
        std::string where = projectFile + ":1";
        for (const SystemRules& s : systems) {
            size_t at = 0;
            while ((at = s.text.find(names[i], at)) != std::string::npos) {
                // Accepts the name only as a whole word: RISK is not found inside RISKY or
                // HIGH_RISK. After a miss the search goes on behind it.
                size_t end = at + names[i].size();
                if ((at == 0 || !IsWordChar(s.text[at - 1])) &&
                    (end >= s.text.size() || !IsWordChar(s.text[end])))
                    break;
                at = end;
            }
            if (at != std::string::npos) {
                long n = 1 + std::count(s.text.begin(), s.text.begin() + long(at), '\n');
                where = s.file + ":" + std::to_string(n);
                break;
            }
        }
        cov.lines.push_back(where + ": result " + names[i] + ": never concluded in the cases");
    }
    cov.summary = "coverage: " + std::to_string(partsRan) + " of " + std::to_string(parts) +
                  " rule parts ran, " + std::to_string(resultsConcluded) + " of " +
                  std::to_string(names.size()) + " results concluded";
    return cov;
}

// The failures and the time are added up in a loop of their own, because the totals go into the
// opening tags, ahead of the cases.
std::string JUnitXml(const std::string& suite, const std::vector<CaseOutcome>& outcomes) {
    int failures = 0;
    double total = 0;
    for (const CaseOutcome& o : outcomes) {
        failures += !o.failure.empty();
        total += o.seconds;
    }
    char t[40];
    std::snprintf(t, sizeof t, "%.3f", total);
    std::string n = std::to_string(outcomes.size()), f = std::to_string(failures);
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"" +
                    XmlText(suite) + "\" tests=\"" + n + "\" failures=\"" + f +
                    "\" errors=\"0\" time=\"" + t + "\">\n  <testsuite name=\"" + XmlText(suite) +
                    "\" tests=\"" + n + "\" failures=\"" + f +
                    "\" errors=\"0\" skipped=\"0\" time=\"" + t + "\">\n";
    for (const CaseOutcome& o : outcomes) {
        // The buffer is free again: the total time has already been copied into x.
        std::snprintf(t, sizeof t, "%.3f", o.seconds);
        x += "    <testcase name=\"" + XmlText(o.name) + "\" classname=\"" + XmlText(suite) +
             "\" time=\"" + t + "\"";
        if (o.failure.empty()) {
            x += "/>\n";
        } else {
            // The text stands twice, as the attribute and as the content of the element.
            x += ">\n      <failure message=\"" + XmlText(o.failure) + "\" type=\"failure\">" +
                 XmlText(o.failure) + "</failure>\n    </testcase>\n";
        }
    }
    return x + "  </testsuite>\n</testsuites>\n";
}

// Makes a case out of what the program just did, in the form ParseCase reads, so that the same
// behaviour passes later.
std::string RecordCase(const std::string& name, const std::vector<std::vector<std::string>>& runs,
                       const Report& r, const ResultNames& names) {
    // Gives the word when the degree equals one, else four decimals: 0.66667 is written as 0.6667.
    // That rounding is at most 0.00005, well inside the 0.0005 allowed when the case is compared.
    auto certainty = [](double c) -> Json {
        for (const CertaintyWord& w : kCertaintyWords)
            if (std::fabs(w.value - c) < kEps) return w.name;
        return std::round(c * 10000) / 10000;
    };
    Json c;
    c["name"] = Utf8Of(name);
    c["runs"] = Json::array();
    for (const auto& g : runs) {
        Json group = Json::array();
        for (const std::string& l : g) group.push_back(Utf8Of(l));
        c["runs"].push_back(group);
    }
    Json results = Json::object();
    // Results at 0 are written too, so a result that later gains certainty shows up as a
    // difference.
    for (const std::string& n : names) results[Utf8Of(n)] = certainty(ResultCertainty(r, names, n));
    c["expect"]["results"] = results;
    c["expect"]["lines"] = Json::array();
    for (const std::string& l : r.lines) c["expect"]["lines"].push_back(Utf8Of(l));
    Json facts = Json::object();
    for (const Report::Fact& f : r.facts) {
        // FindFact compares with the first fact of a name, so a later one of the same name must
        // not replace it here.
        if (facts.contains(Utf8Of(f.name))) continue;
        Json v;
        // JSON has no NaN or infinity, so such a value is left out and will not be compared.
        if (std::isfinite(f.value)) v["value"] = f.value;
        v["certainty"] = certainty(f.certainty);
        if (f.level >= 0 && f.level <= 4) v["level"] = kLevels[f.level];
        facts[Utf8Of(f.name)] = v;
    }
    c["expect"]["facts"] = facts;
    return c.dump(2);
}

// Expects caseJson as RecordCase returns it. The old text is checked in full before anything is
// added, and out is set only on success.
bool AppendCase(const std::string& text, const std::string& file, const std::string& caseJson,
                std::string& out, std::string& error) {
    std::vector<Case> cases;
    if (!text.empty() && !ParseCases(text, file, cases, error)) return false;
    // An empty text stands for a file yet to be made and starts with an empty list of cases.
    Json doc = text.empty() ? Json{{"cases", Json::array()}} : Json::parse(text);
    Json c = Json::parse(caseJson);
    // ParseCases turned these names into Latin-1, so they go back to UTF-8 to be compared with the
    // new case's name.
    for (const Case& k : cases)
        if (Utf8Of(k.name) == c["name"].get<std::string>()) {
            error = file + ":" + std::to_string(k.line) + ": a case named \"" + k.name +
                    "\" is there already";
            return false;
        }
    doc["cases"].push_back(c);
    out = doc.dump(2) + "\n";
    return true;
}

// Splits input lines into runs at the blank lines: "A=1\nB=2\n\nC=3\n" gives the runs {A=1, B=2}
// and {C=3}.
std::vector<std::vector<std::string>> SplitGroups(const std::string& input) {
    std::vector<std::vector<std::string>> groups;
    std::vector<std::string> group;
    // True while lines have come in since the last blank line.
    bool pending = false;
    size_t at = 0;
    while (at < input.size()) {
        size_t nl = input.find('\n', at);
        std::string l = input.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? input.size() : nl + 1;
        while (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) {
            // A blank line ends a run even when it had no lines, so two in a row leave an empty
            // run.
            groups.push_back(group);
            group.clear();
            pending = false;
        } else {
            group.push_back(l);
            pending = true;
        }
    }
    // The last run needs no blank line after it, and one that is there adds no further run. Empty
    // input still gives one run without inputs.
    if (pending || groups.empty()) groups.push_back(group);
    return groups;
}

// Writes a blank line after every run, the last included, so SplitGroups gets the same runs back.
std::string InputOf(const std::vector<std::vector<std::string>>& runs) {
    std::string in;
    for (const auto& g : runs) {
        for (const std::string& l : g) in += l + "\n";
        in += "\n";
    }
    return in;
}

namespace {
bool ReadText(const std::string& path, std::string& text) {
    Bytes b;
    if (ReadWhole(path, b) != 0) return false;
    text.assign(b.begin(), b.end());
    return true;
}
}  // namespace

// A names file that cannot be read leaves the results empty and is no error, while an engine file
// that cannot be read ends the call.
bool ReadCasesProject(const ProjectFiles& files, CasesProject& p, std::string& error) {
    Bytes b;
    if (!files.ResAux.empty() && ReadWhole(files.ResAux, b) == 0) p.results = ReadNameRecords(b);
    for (size_t i = 0; i < files.Engines.size(); ++i) {
        Bytes lse;
        if (ReadLseFile(files.Engines[i], lse) != 0) {
            error = files.Engines[i] + ": Open System Error";
            return false;
        }
        LseFile sys = DecodeLse(lse);
        SystemRules s;
        // Numbered by its place in the list of engines, even if one before it has no rules,
        // because coverage matches this number with the system number in the reports.
        s.system = int(i) + 1;
        s.file = sys.RuleName;
        // A system without readable rules is left out and adds no parts to the coverage.
        if (!s.file.empty() && ReadText(s.file, s.text)) p.systems.push_back(s);
    }
    return true;
}

bool LoadCases(const std::string& casesPath, const CasesProject& p, std::vector<Case>& cases,
               std::string& error) {
    std::string text;
    if (!ReadText(casesPath, text)) {
        error = casesPath +
                ": no cases file here (write one, or record a case with vorn test "
                "--record NAME)";
        return false;
    }
    if (!ParseCases(text, casesPath, cases, error)) return false;
    // ResultCertainty gives 0 for an unknown name, so a misspelled result expected to be 0 would
    // pass unnoticed; here it is an error.
    for (const Case& c : cases)
        for (const auto& [name, x] : c.results)
            if (std::find(p.results.begin(), p.results.end(), name) == p.results.end()) {
                error = casesPath + ":" + std::to_string(x.line) + ": \"" + name +
                        "\": not a result of the project";
                return false;
            }
    return true;
}

// Calls run from several threads at once when jobs is above 1, so run must allow that.
CasesRun RunCases(const CasesProject& p, const std::string& projectFile,
                  const std::vector<Case>& cases, int jobs, const CaseRunner& run) {
    struct One {
        Report report;
        bool reported = false;
    };
    // Both vectors get their full size before a thread starts and do not grow later. Each thread
    // writes only at the indexes it drew, so no lock is needed.
    std::vector<One> ones(cases.size());
    CasesRun out;
    out.outcomes.resize(cases.size());
    // Each increment hands out a different index, so no case runs twice, and a thread that
    // finishes early takes the next one waiting.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < cases.size();) {
            const auto t0 = std::chrono::steady_clock::now();
            // A text returned by run means there is no usable report: it becomes the failure as it
            // is, and nothing is compared.
            std::string failure = run(i, cases[i], ones[i].report);
            ones[i].reported = failure.empty();
            if (failure.empty()) failure = FirstDifference(cases[i], ones[i].report, p.results);
            out.outcomes[i] = {
                cases[i].name, failure,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()};
        }
    };
    std::vector<std::thread> pool;
    // At least one and no more than there are cases: 8 jobs for 3 cases become 3.
    jobs = std::max(1, std::min<int>(jobs, int(cases.size())));
    // Counts from 1 because the calling thread works as well: 3 jobs start 2 threads.
    for (int k = 1; k < jobs; ++k) pool.emplace_back(worker);
    worker();
    // The outcomes may be read only after this, when the other threads have ended.
    for (std::thread& t : pool) t.join();
    std::vector<Report> reports;
    for (size_t i = 0; i < cases.size(); ++i) {
        out.failed += !out.outcomes[i].failure.empty();
        // A case that failed its comparison still ran its rules, so its report counts for the
        // coverage.
        if (ones[i].reported) reports.push_back(std::move(ones[i].report));
    }
    out.coverage = CoverageOf(p.systems, p.results, projectFile, reports);
    return out;
}

std::vector<std::string> CasesLines(const std::string& casesPath, const std::vector<Case>& cases,
                                    const CasesRun& run, bool failuresFirst) {
    // With failuresFirst the passed cases wait in their own list and follow the failures;
    // otherwise all stay in the order of the file.
    std::vector<std::string> lines, passed;
    for (size_t i = 0; i < cases.size() && i < run.outcomes.size(); ++i) {
        const std::string& failure = run.outcomes[i].failure;
        std::string at =
            casesPath + ":" + std::to_string(cases[i].line) + ": case " + cases[i].name;
        if (!failure.empty())
            lines.push_back(at + ": failed: " + failure);
        else
            (failuresFirst ? passed : lines).push_back(at + ": passed");
    }
    lines.insert(lines.end(), passed.begin(), passed.end());
    lines.insert(lines.end(), run.coverage.lines.begin(), run.coverage.lines.end());
    const size_t n = cases.size();
    // The closing line takes the coverage summary along; cases that were not failed count as
    // passed.
    lines.push_back(std::to_string(n) + " case" + (n == 1 ? "" : "s") + ": " +
                    std::to_string(n - size_t(run.failed)) + " passed, " +
                    std::to_string(run.failed) + " failed; " + run.coverage.summary);
    return lines;
}

}  // namespace vs
