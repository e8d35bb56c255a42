// The rule index (.siz): its records, and a check of a fixed rules text
// chunked by whatever the index says, against the character-by-character
// check.
#include "checker_literal.h"
#include "fuzz_util.h"
#include "rules/checker.h"
#include "rules_input.h"

namespace {

// Passed on as a C string, so it must hold no NUL. The quoted EndIf and the EndRule after the line
// comment mark are keywords that the structure step has to ignore.
const char kRules[] =
    "Rule 1\r\nIf a Then\r\n  x = 1\r\nElse\r\n  x = 2\r\nEndIf\r\nEndRule\r\n"
    "Rule 2\r\nForAll b\r\n  IfOr c Then /* \"EndIf\" */ y = 1 EndIfOr\r\nEndForAll\r\nEndRule\r\n"
    "Rule 3\r\nIfAny d Then z = 1 Otherwise z = 2 EndIfAny // EndRule\r\nEndRule\r\n";

struct Lines : vs::CheckSink {
    std::vector<std::string> all;
    void Add(const vs::Finding& f) override { all.emplace_back(f.text); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vs::Bytes b(data, data + size);
    std::vector<vs::rule_type> recs = vs::ReadRuleIndex(b);
    // A tail shorter than one record counts for nothing, as the division rounds down.
    fuzz::Check(recs.size() == size / vs::kRuleTypeSize, "siz records");
    vs::ByteWriter w;
    for (const auto& r : recs) vs::PutRuleType(w, r);
    fuzz::Check(vs::ReadRuleIndex(w.bytes()).size() == recs.size(), "siz write/read");
    // ChunksOf keeps only the name and size, so this comparison says nothing about a record's
    // other fields.
    fuzz::Check(fuzz::ChunksOf(w.bytes()) == fuzz::ChunksOf(b), "siz write/read chunks");

    static const bool once = [] {
        fuzz::Put(fuzz::Path("r.rul"), std::string_view(kRules));
        return true;
    }();
    (void)once;
    fuzz::Put(fuzz::Path("r.siz"), b);
    Lines sink;
    vs::CheckProgress progress;
    vs::CheckOptions opt;
    // Smaller than the rules text, so that the check has to carry its state across block edges.
    opt.block = 64;
    vs::CheckRules(fuzz::Path("r.rul"), fuzz::Path("r.siz"), sink, progress, opt);
    fuzz::Check(sink.all == literal::Check(kRules, fuzz::ChunksOf(b)), "siz check");
    return 0;
}
