// The rule check over a 100 MB rules file with its index, beside a loop that
// sums every byte of the same files (the anchor of bench/compare.sh). The files are
// written rule by rule, so that the peak memory of the process (measure it
// with /usr/bin/time -v) is the check's own: a block of each file, not the
// file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "rules/checker.h"
#include "rules/rulesfile.h"
#include "tools/make_base.h"

namespace {

constexpr long long kTarget = 100'000'000;

// Rules of the usual shapes, as in the bases of bench/compare.sh.
using vs_bench::kBodies;

struct Files {
    std::string rules, index, whole;  // whole: an index of one rule over the file
    long long bytes = 0;
    int rules_count = 0;
    ~Files() {
        std::remove(rules.c_str());
        std::remove(index.c_str());
        std::remove(whole.c_str());
    }
};

void Write(Files& f) {
    auto dir = std::filesystem::temp_directory_path();
    f.rules = (dir / "vs_bench_checker.rul").string();
    f.index = (dir / "vs_bench_checker.siz").string();
    std::FILE* r = std::fopen(f.rules.c_str(), "wb");
    std::FILE* x = std::fopen(f.index.c_str(), "wb");
    if (!r || !x) {
        if (r) std::fclose(r);
        if (x) std::fclose(x);
        return;
    }
    for (int n = 1; f.bytes < kTarget; ++n) {
        std::string rule = "Rule " + std::to_string(n) + "\r\n";
        rule += kBodies[n % 4];
        rule += kBodies[(n / 4) % 4];
        rule += "EndRule\r\n";
        std::fwrite(rule.data(), 1, rule.size(), r);
        vs::ByteWriter w;
        vs::PutRuleType(w, vs::rule_type{int32_t(rule.size()), n, "Rule " + std::to_string(n), 0});
        std::fwrite(w.bytes().data(), 1, w.bytes().size(), x);
        f.bytes += static_cast<long long>(rule.size());
        f.rules_count = n;
    }
    std::fclose(r);
    std::fclose(x);
    f.whole = (dir / "vs_bench_checker_whole.siz").string();
    if (std::FILE* one = std::fopen(f.whole.c_str(), "wb")) {
        vs::ByteWriter w;
        vs::PutRuleType(w, vs::rule_type{int32_t(f.bytes), 1, "Rule 1", 0});
        std::fwrite(w.bytes().data(), 1, w.bytes().size(), one);
        std::fclose(one);
    }
}

const Files& TheFiles() {
    static Files f;
    static bool written = (Write(f), true);
    (void)written;
    return f;
}

// Keeps only what the benchmark checks.
class CountingSink : public vs::CheckSink {
  public:
    void Add(const vs::Finding& f) override {
        ++lines;
        if (f.msg != vs::kMsgSeconDebug) ++findings;
    }
    long long lines = 0, findings = 0;
};

void BM_CheckRules(benchmark::State& state) {
    const Files& f = TheFiles();
    if (f.rules_count == 0) return state.SkipWithError("cannot write the files");
    for (auto _ : state) {
        CountingSink sink;
        vs::CheckProgress progress;
        vs::CheckRules(f.rules, f.index, sink, progress);
        if (sink.lines != f.rules_count || sink.findings != 0) state.SkipWithError("wrong lines");
    }
    state.counters["file_MB"] = double(f.bytes) / 1e6;
    state.counters["rules"] = f.rules_count;
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
}

// The same text as one chunk: the reading and the scan without the work of
// each rule.
void BM_CheckOneChunk(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state) {
        CountingSink sink;
        vs::CheckProgress progress;
        vs::CheckRules(f.rules, f.whole, sink, progress);
        benchmark::DoNotOptimize(sink.lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
}

// The anchor: a plain loop that reads the same files in blocks and sums
// every byte. The check is measured against it in the same run
// (bench/compare.sh); the Release build vectorises the loop.
uint64_t SumBytes(const std::string& path) {
    uint64_t sum = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::vector<unsigned char> buf(size_t(1) << 20);
    for (size_t got; (got = std::fread(buf.data(), 1, buf.size(), f)) > 0;)
        for (size_t i = 0; i < got; ++i) sum += buf[i];
    std::fclose(f);
    return sum;
}

// The same loop kept to one byte at a time, for comparison.
[[gnu::optimize("no-tree-vectorize")]] uint64_t SumBytesScalar(const std::string& path) {
    uint64_t sum = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::vector<unsigned char> buf(size_t(1) << 20);
    for (size_t got; (got = std::fread(buf.data(), 1, buf.size(), f)) > 0;)
        for (size_t i = 0; i < got; ++i) sum += buf[i];
    std::fclose(f);
    return sum;
}

void BM_SumScalar(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(SumBytesScalar(f.rules) + SumBytesScalar(f.index));
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
}

void BM_SumRulesAndIndex(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state) benchmark::DoNotOptimize(SumBytes(f.rules) + SumBytes(f.index));
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
}

void BM_SumRules(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state) benchmark::DoNotOptimize(SumBytes(f.rules));
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
}

BENCHMARK(BM_SumScalar)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SumRules)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SumRulesAndIndex)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckOneChunk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckRules)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
