// vorn check --deep against the plain check on the rule bases of
// bench/compare.sh (tools/make_base.h): 10,000 to 1,000,000 rules of about
// 250 bytes. The deep check's time includes the plain check it follows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "codegen/deepproject.h"
#include "core/fixed.h"
#include "core/lines.h"
#include "core/reporter.h"
#include "model/projectdoc.h"
#include "rules/checker.h"
#include "tools/make_base.h"

namespace {

// The base of that many rules, written once and removed at the end; the
// project names its files relative to its directory.
const std::string& Base(long rules) {
    static struct Dirs : std::map<long, std::string> {
        ~Dirs() {
            std::error_code ec;
            for (auto& [n, d] : *this) std::filesystem::remove_all(d, ec);
        }
    } dirs;
    std::string& dir = dirs[rules];
    if (dir.empty()) {
        dir = (std::filesystem::temp_directory_path() /
               ("vs_bench_deep_" + std::to_string(rules) + "_" + std::to_string(getpid())))
                  .string();
        vs_bench::WriteBase(dir, rules, true);
    }
    return dir;
}

class CountSink : public vs::CheckSink {
  public:
    void Add(const vs::Finding&) override { ++lines; }
    long long lines = 0;
};

void Run(benchmark::State& state, bool deep) {
    const long rules = long(state.range(0));
    const std::string dir = Base(rules);
    std::filesystem::current_path(dir);
    vs::ProjectDoc doc;
    vs::OpenProjectDoc(vs::FitField("bench.vrn"), doc);
    const vs::ProjectFiles pro = vs::FilesOf(doc);
    long long found = 0;
    for (auto _ : state) {
        CountSink sink;
        vs::CheckProgress progress;
        vs::CheckProject(pro, sink, progress);
        found = sink.lines;
        if (deep) {
            vs::DeepProject dp;
            vs::ReadDeepProject(pro, dp);
            found += (long long)vs::DeepCheck(dp).size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["rules"] = double(rules);
    state.counters["lines"] = double(found);
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(std::filesystem::file_size(dir + "/bench.rul")));
}

void BM_PlainCheck(benchmark::State& state) {
    Run(state, false);
}
void BM_DeepCheck(benchmark::State& state) {
    Run(state, true);
}

BENCHMARK(BM_PlainCheck)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepCheck)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
