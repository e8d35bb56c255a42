// Renumbering a large rules text with the index written: every header must be
// rewritten, or every rule lacks its "EndRule".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "rules/renumber.h"

namespace {

constexpr int kRules = 100000;

// A list that keeps only what the benchmark checks, so that the memory
// measured is the numbering's own.
class CountingLines : public vs::Lines {
  public:
    int Insert(int, std::string_view text) override {
        last = text;
        return n++;
    }
    int Delete(int index) override { return index >= 0 && index < n ? --n : -1; }
    std::string Text(int) const override { return last; }
    int Count() const override { return n; }
    int Selection() const override { return -1; }
    bool Select(int) override { return false; }
    int n = 0;
    std::string last;
};

// About 6 MB: headers "Rule 0" (or "Rule n" without "EndRule").
std::string MakeRules(bool closed) {
    const char body[] = "If (Temp > High) Then\r\n  Alarm = 1\r\nEndIf\r\n";
    std::string s;
    s.reserve(size_t(kRules) * 64);
    for (int i = 1; i <= kRules; ++i) {
        s += closed ? "Rule 0\r\n" : "Rule " + std::to_string(i) + "\r\n";
        s += body;
        if (closed) s += "EndRule\r\n";
    }
    return s;
}

void Renumber(benchmark::State& state, bool closed) {
    std::string index = (std::filesystem::temp_directory_path() / "vs_bench_renumber.siz").string();
    vs::MemoryRulesText text;
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        text.SetText(MakeRules(closed));
        bytes = text.text().size();
        CountingLines rules;
        vs::RulesState st;
        st.RuleSize = index;
        vs::ScriptedReporter rep;
        state.ResumeTiming();
        vs::ReNumRules(text, rules, 1, st, rep);
        if (st.RuleNum != kRules || rules.last != "Rule 100000" || !rep.shown.empty())
            state.SkipWithError("wrong numbering");
    }
    state.counters["text_MB"] = double(bytes) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    std::remove(index.c_str());
}

void BM_RenumberEveryHeader(benchmark::State& state) {
    Renumber(state, true);
}
void BM_RenumberEveryEndRuleMissing(benchmark::State& state) {
    Renumber(state, false);
}

BENCHMARK(BM_RenumberEveryHeader)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RenumberEveryEndRuleMissing)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
