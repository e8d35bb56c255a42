// Every file format written, read and written again gives the same bytes, on
// generated records whose texts sit at, just below and past their fields'
// widths; a text past its field is cut to the width less one (the field ends
// with a zero), and that is what is read back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "codegen/toolfile.h"
#include "core/dat.h"
#include "core/fixed.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"
#include "model/vsproject.h"
#include "model/vssystems.h"
#include "rules/rulesfile.h"

using vs::Bytes;
using vs::DecodeLse;
using vs::DecodeVrn;
using vs::EncodeLse;
using vs::EncodeVrn;
using vs::LseFile;
using vs::VrnFile;

namespace {

// Texts of the lengths that matter for a field of width w: empty, one, the
// width less two, less one (the longest kept), the width and beyond (cut).
class Texts {
  public:
    // The generator gives the same sequence for the same seed, which lets a check draw the written
    // values again without storing them.
    explicit Texts(unsigned seed) : rng_(seed) {}
    // For w = 50 the picks give lengths 1, 48, 49 and 10, and for the two zeros either 0 or 50.
    // The width must be at least 2, or adding -2 would wrap round to a huge length.
    std::string operator()(size_t w) {
        static const int kPicks[] = {0, 1, -2, -1, 0, 10};
        int pick = kPicks[rng_() % 6];
        size_t len = pick > 0 ? size_t(pick) : (pick < 0 ? w + pick : (rng_() % 2 ? w : 0));
        // One text in four gets a length from 0 to w + 19 instead; this is where texts longer than
        // the field come from.
        if (rng_() % 4 == 0) len = rng_() % (w + 20);
        std::string s;
        // Any byte but the terminator, a tab and the separators included.
        for (size_t i = 0; i < len; ++i) s += char(1 + rng_() % 255);
        return s;
    }
    // One number in three is an odd one: a signed zero, an extreme, an infinity or NaN. The others
    // are a signed 32-bit value scaled by a power of two from -100 to 99.
    double Number() {
        static const double kOdd[] = {0.0, -0.0, 1e308, -4.9e-324, INFINITY, NAN, -1.5};
        if (rng_() % 3 == 0) return kOdd[rng_() % 7];
        return std::ldexp(double(int64_t(rng_()) - (1ll << 31)), int(rng_() % 200) - 100);
    }
    int32_t Int() { return int32_t(rng_()); }
    // Both ends are possible, so empty lists occur as well as full ones.
    size_t Count(size_t most) { return rng_() % (most + 1); }

  private:
    std::mt19937 rng_;
};

// A shorter text comes back whole, since substr stops at its end. With w = 50 a text of 60
// characters keeps its first 49.
std::string Cut(const std::string& s, size_t w) {
    return s.substr(0, w - 1);
}

// One format: generated content written, then the bytes read and written
// again; cuts says whether the texts came back as the field keeps them.
struct Format {
    const char* name;
    std::function<Bytes(Texts&)> write;
    // Decodes and encodes again. Comparing bytes also covers fields that cuts does not look at.
    std::function<Bytes(const Bytes&)> rewrite;
    // Receives a fresh generator with the seed that write had, and must draw in the same order and
    // with the same widths. One draw more or less would shift every value after it.
    std::function<bool(Texts&, const Bytes&)> cuts;
};

// Used for writing and again for checking, so both sides draw the fields in one order. Each draw
// is a statement of its own, which fixes that order.
vs::Dat MakeDat(Texts& t) {
    vs::Dat d;
    d.Name = t(vs::kDatName);
    d.Description = t(vs::kDatDescription);
    d.KnowType = t(vs::kDatKnowType);
    d.Units = t(vs::kDatUnits);
    for (double* x :
         {&d.inf_limit, &d.sup_limit, &d.Step, &d.lowest, &d.low, &d.normal, &d.high, &d.highest})
        *x = t.Number();
    d.Interval = t.Int();
    d.Ident = t.Int();
    return d;
}

// The limits and levels are left out because they may be NaN, which is unequal even to itself. The
// byte comparison in the test covers them.
bool DatTextsCut(const vs::Dat& in, const vs::Dat& out) {
    return out.Name == Cut(in.Name, vs::kDatName) &&
           out.Description == Cut(in.Description, vs::kDatDescription) &&
           out.KnowType == Cut(in.KnowType, vs::kDatKnowType) &&
           out.Units == Cut(in.Units, vs::kDatUnits) && out.Ident == in.Ident &&
           out.Interval == in.Interval;
}

// Generated content is made twice from the same seed: once to write, once to
// compare with what was read.
const Format kFormats[] = {
    {"project (.vrn)",
     [](Texts& t) {
         VrnFile f;
         f.MainName = t(vs::kPathField);
         for (auto& e : f.EngineNames) e = t(vs::kPathField);
         for (auto& e : f.ExternFiles) e = t(vs::kPathField);
         f.DDEName = t(vs::kPathField);
         f.ResAux = t(vs::kPathField);
         f.EngNum = int32_t(t.Count(8));
         f.ExtNum = int32_t(t.Count(3));
         f.DatHisLen = t.Int();
         // The count is drawn once, before the texts it governs, and the checks in this table
         // follow the same pattern.
         for (size_t i = t.Count(20); i > 0; --i) f.Results.push_back(t(vs::kPathField));
         // Set from the filled list, so the stored number and the records agree.
         f.ResNum = int32_t(f.Results.size());
         return EncodeVrn(f);
     },
     [](const Bytes& b) { return EncodeVrn(DecodeVrn(b)); },
     [](Texts& t, const Bytes& b) {
         VrnFile r = DecodeVrn(b);
         bool ok = r.MainName == Cut(t(vs::kPathField), vs::kPathField);
         // The fields after the engine names are left to the byte comparison. Once ok is false no
         // more texts are drawn, which does no harm because it stays false.
         for (auto& e : r.EngineNames) ok = ok && e == Cut(t(vs::kPathField), vs::kPathField);
         return ok;
     }},
    {"system (.lse)",
     [](Texts& t) {
         LseFile f;
         for (auto* s : {&f.KTypeName, &f.RuleName, &f.RuleSizeName, &f.HeaderName, &f.VarName,
                         &f.InitName, &f.KnowName})
             *s = t(vs::kPathField);
         f.TypNum = t.Int();
         for (size_t i = t.Count(10); i > 0; --i) f.Facts.push_back(MakeDat(t));
         for (size_t i = t.Count(10); i > 0; --i) f.Opposites.push_back(t(vs::kPathField));
         return EncodeLse(f);
     },
     [](const Bytes& b) { return EncodeLse(DecodeLse(b)); },
     [](Texts& t, const Bytes& b) {
         LseFile r = DecodeLse(b);
         bool ok = true;
         for (auto* s : {&r.KTypeName, &r.RuleName, &r.RuleSizeName, &r.HeaderName, &r.VarName,
                         &r.InitName, &r.KnowName})
             ok = ok && *s == Cut(t(vs::kPathField), vs::kPathField);
         // Throws away the draw that became TypNum, so that the next one is the number of facts
         // again.
         t.Int();
         size_t n = t.Count(10);
         ok = ok && r.Facts.size() == n;
         for (size_t i = 0; ok && i < n; ++i) ok = DatTextsCut(MakeDat(t), r.Facts[i]);
         return ok;
     }},
    {"facts base (.fac)",
     [](Texts& t) {
         std::vector<vs::Dat> d;
         for (size_t i = t.Count(30); i > 0; --i) d.push_back(MakeDat(t));
         return vs::WriteDats(d);
     },
     [](const Bytes& b) { return vs::WriteDats(vs::ReadDats(b)); },
     [](Texts& t, const Bytes& b) {
         auto r = vs::ReadDats(b);
         size_t n = t.Count(30);
         bool ok = r.size() == n;
         for (size_t i = 0; ok && i < n; ++i) ok = DatTextsCut(MakeDat(t), r[i]);
         return ok;
     }},
    {"name records (.typ, .rst, .tag, .aux)",
     [](Texts& t) {
         std::vector<std::string> n;
         for (size_t i = t.Count(40); i > 0; --i) n.push_back(t(vs::kNameRecord));
         return vs::WriteNameRecords(n);
     },
     [](const Bytes& b) { return vs::WriteNameRecords(vs::ReadNameRecords(b)); },
     [](Texts& t, const Bytes& b) {
         std::vector<std::string> want;
         for (size_t i = t.Count(40); i > 0; --i) want.push_back(Cut(t(vs::kNameRecord), 50));
         return vs::ReadNameRecords(b) == want;
     }},
    {"rule index (.siz)",
     [](Texts& t) {
         vs::ByteWriter w;
         for (size_t i = t.Count(40); i > 0; --i) {
             vs::rule_type r;
             r.size = t.Int();
             r.num = t.Int();
             // The width here is 255, so at most 254 characters come back, which is what the check
             // below expects.
             r.name = t(255);
             r.bor = t.Int();
             vs::PutRuleType(w, r);
         }
         return w.take();
     },
     [](const Bytes& b) {
         vs::ByteWriter w;
         for (const auto& r : vs::ReadRuleIndex(b)) vs::PutRuleType(w, r);
         return w.take();
     },
     [](Texts& t, const Bytes& b) {
         auto r = vs::ReadRuleIndex(b);
         size_t n = t.Count(40);
         bool ok = r.size() == n;
         for (size_t i = 0; ok && i < n; ++i) {
             // All four values are drawn before any is compared, in the order in which write drew
             // them.
             int32_t size = t.Int(), num = t.Int();
             std::string name = t(255);
             int32_t bor = t.Int();
             ok = r[i].size == size && r[i].num == num && r[i].name == Cut(name, 255) &&
                  r[i].bor == bor;
         }
         return ok;
     }},
    {"tool settings (toolfile.tol)",
     [](Texts& t) {
         vs::ToolSettings s;
         for (auto* x : {&s.Path, &s.Com, &s.P_Com, &s.Tool_P}) *x = t(vs::kPathField);
         for (size_t i = t.Count(10); i > 0; --i) s.Utilities.push_back(t(vs::kPathField));
         return vs::EncodeToolFile(s);
     },
     [](const Bytes& b) {
         vs::ToolSettings s;
         // Decoding fills an object passed in, so each call gets a new one and nothing from an
         // earlier file can remain in it.
         vs::DecodeToolFile(b, s);
         return vs::EncodeToolFile(s);
     },
     [](Texts& t, const Bytes& b) {
         vs::ToolSettings s;
         vs::DecodeToolFile(b, s);
         bool ok = true;
         for (auto* x : {&s.Path, &s.Com, &s.P_Com, &s.Tool_P})
             ok = ok && *x == Cut(t(vs::kPathField), vs::kPathField);
         return ok;
     }},
    {"DDE items (.dde)",
     [](Texts& t) {
         vs::DdeFile f;
         f.Name = t(vs::kDdeHeader);
         // Values inside braces are evaluated from left to right, so the name is drawn before the
         // type. Function arguments in parentheses would give no such guarantee. The variables and
         // initial facts below depend on this too.
         for (size_t i = t.Count(30); i > 0; --i)
             f.Items.push_back({t(vs::kDdeName), t(vs::kDdeType)});
         return vs::EncodeDde(f);
     },
     [](const Bytes& b) { return vs::EncodeDde(vs::DecodeDde(b)); },
     [](Texts& t, const Bytes& b) {
         vs::DdeFile r = vs::DecodeDde(b);
         bool ok = r.Name == Cut(t(vs::kDdeHeader), vs::kDdeHeader);
         size_t n = t.Count(30);
         ok = ok && r.Items.size() == n;
         for (size_t i = 0; ok && i < n; ++i) {
             std::string name = t(vs::kDdeName), type = t(vs::kDdeType);
             ok = r.Items[i] == vs::DDE_ITEM{Cut(name, vs::kDdeName), Cut(type, vs::kDdeType)};
         }
         return ok;
     }},
    {"local variables (.var)",
     [](Texts& t) {
         std::vector<vs::V_V> v;
         for (size_t i = t.Count(30); i > 0; --i)
             v.push_back({t(vs::kVarField), t(vs::kVarField), t(vs::kVarField)});
         return vs::EncodeVars(v);
     },
     [](const Bytes& b) { return vs::EncodeVars(vs::DecodeVars(b)); },
     [](Texts& t, const Bytes& b) {
         auto r = vs::DecodeVars(b);
         size_t n = t.Count(30);
         bool ok = r.size() == n;
         for (size_t i = 0; ok && i < n; ++i) {
             std::string a = t(vs::kVarField), ty = t(vs::kVarField), v = t(vs::kVarField);
             ok = r[i] ==
                  vs::V_V{Cut(a, vs::kVarField), Cut(ty, vs::kVarField), Cut(v, vs::kVarField)};
         }
         return ok;
     }},
    {"initial facts (.ikw)",
     [](Texts& t) {
         std::vector<vs::I_K> v;
         for (size_t i = t.Count(30); i > 0; --i)
             v.push_back({t(vs::kVarField), t(vs::kVarField), t(vs::kVarField)});
         return vs::EncodeInits(v);
     },
     [](const Bytes& b) { return vs::EncodeInits(vs::DecodeInits(b)); },
     [](Texts& t, const Bytes& b) {
         auto r = vs::DecodeInits(b);
         size_t n = t.Count(30);
         bool ok = r.size() == n;
         for (size_t i = 0; ok && i < n; ++i) {
             std::string a = t(vs::kVarField), v = t(vs::kVarField), p = t(vs::kVarField);
             ok = r[i] ==
                  vs::I_K{Cut(a, vs::kVarField), Cut(v, vs::kVarField), Cut(p, vs::kVarField)};
         }
         return ok;
     }},
};

// Runs 200 seeds per format. Equal bytes alone would not show a text that is cut wrongly but in
// the same way each time, so the decoded records are also compared with the generated ones.
TEST(Formats, WriteReadWriteGivesTheSameBytesWithTextsAtTheirLimits) {
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.name);
        for (unsigned seed = 1; seed <= 200; ++seed) {
            Texts gen(seed);
            Bytes first = f.write(gen);
            Bytes second = f.rewrite(first);
            // Stops at the first difference and prints the seed, which is enough to produce the
            // same content again.
            ASSERT_EQ(second, first) << "seed " << seed;
            // Starts the sequence over; gen has already moved past the values that were written.
            Texts again(seed);
            ASSERT_TRUE(f.cuts(again, first)) << "seed " << seed;
        }
    }
}

}  // namespace
