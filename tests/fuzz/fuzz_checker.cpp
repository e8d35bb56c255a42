// The rule checker: a rules text and its chunks from the fuzzer's bytes,
// checked block-wise with several block sizes, against the check done
// character by character.
#include "checker_literal.h"
#include "fuzz_util.h"
#include "rules/checker.h"
#include "rules_input.h"

namespace {

struct Lines : vs::CheckSink {
    std::vector<std::string> all;
    void Add(const vs::Finding& f) override { all.emplace_back(f.text); }
};

struct Progress : vs::CheckProgress {
    void Reading(const std::string& rule, char c) override { last = rule; }
    std::string last;
};

}  // namespace

// Input: one byte of chunk count and block size, one byte per chunk size
// (0x7f: the rest of the text), then the rules text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const size_t kBlocks[] = {1, 2, 3, 7, 64, 4096};
    size_t block = kBlocks[(data[0] >> 4) % std::size(kBlocks)];
    size_t n = std::min<size_t>(data[0] & 15, size - 1);
    fuzz::Chunks chunks;
    for (size_t i = 0; i < n; ++i) {
        int8_t s = int8_t(data[1 + i]);
        int len = s == 0x7f ? 0x7fffffff : s * 3;
        chunks.push_back({"Rule " + std::to_string(i + 1), len});
    }
    std::string text(reinterpret_cast<const char*>(data) + 1 + n, size - 1 - n);

    fuzz::Put(fuzz::Path("r.rul"), text);
    fuzz::Put(fuzz::Path("r.siz"), fuzz::IndexOf(chunks));
    Lines sink;
    Progress progress;
    vs::CheckOptions opt;
    opt.block = block;
    opt.progressBytes = 5;
    vs::CheckRules(fuzz::Path("r.rul"), fuzz::Path("r.siz"), sink, progress, opt);
    fuzz::Check(sink.all == literal::Check(text, chunks), "checker against literal");
    fuzz::Check(progress.last == (chunks.empty() ? "" : chunks.back().first), "checker progress");

    // The opposites of a system against a results list.
    vs::ResultSet results{"a", "b"};
    Lines opp;
    vs::IsResult(text, results, "s.lse", opp);
    return 0;
}
