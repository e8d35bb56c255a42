// Opening and saving the largest project and system files, through the model
// objects and their list windows as the workbench does it. Open and save are
// timed apart; every open is checked against what was written, every save
// against the file it was opened from.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/dat.h"
#include "core/fileio.h"
#include "core/fixed.h"
#include "model/vsproject.h"
#include "model/vssystems.h"

namespace {

namespace fs = std::filesystem;

// The system file counts its facts and opposites in 32-bit fields, far past
// anything the workbench could show: its era's list box holds at most 32,767
// lines, so the system has that many facts and as many opposites.
constexpr int kSystemItems = 32767;
// The project's results have no bound of their own either: as many as the
// systems' list.
constexpr int kProjectResults = 32767;
constexpr size_t kFull = vs::kPathField - 1;  // the text of a full path field

// A text exactly n characters wide that ends in i, so that full-width names
// stay distinct and differ only at their end.
std::string Wide(const std::string& head, size_t n, int i) {
    std::string tail = std::to_string(i);
    std::string s = head;
    s.resize(n - tail.size(), 'x');
    return s + tail;
}

class Dir {
  public:
    explicit Dir(const char* name) : path_(fs::temp_directory_path() / name) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Dir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string At(const std::string& name) const { return (path_ / name).string(); }
    // A path in this directory a full field wide; empty when the directory's
    // own path leaves no room.
    std::string FullPath(const std::string& tag, int i, const std::string& ext) const {
        std::string dir = At("");
        if (dir.size() + tag.size() + 8 + ext.size() > kFull) return "";
        return Wide(dir + tag, kFull - ext.size(), i) + ext;
    }

  private:
    fs::path path_;
};

vs::Bytes Get(const std::string& path) {
    vs::Bytes b;
    vs::ReadWhole(path, b);
    return b;
}

// Every slot in use and every path field full: 8 systems, 3 externs (slot 0
// of each stays empty, as the workbench leaves it), and the results.
vs::VrnFile BigProject(const Dir& d, int results) {
    vs::VrnFile f;
    f.MainName = d.FullPath("main", 0, ".cpp");
    for (int i = 1; i <= 8; ++i) f.EngineNames[i] = d.FullPath("system", i, ".lse");
    for (int i = 1; i <= 3; ++i) f.ExternFiles[i] = d.FullPath("extern", i, ".cpp");
    f.DDEName = d.FullPath("plant", 0, ".dde");
    f.ResAux = d.FullPath("plant", 0, ".aux");
    f.EngNum = 8;
    f.ExtNum = 3;
    f.ResNum = results;
    f.DatHisLen = 1000;
    for (int i = 0; i < results; ++i) f.Results.push_back(d.FullPath("results", i, ".rst"));
    return f;
}

// The project as the opened object holds it, in the file's terms.
vs::VrnFile Back(const vs::VSPROJECT& p) {
    vs::VrnFile f;
    f.MainName = p.MainName;
    for (int i = 0; i < 9; ++i) f.EngineNames[i] = p.EngineNames[i];
    for (int i = 0; i < 4; ++i) f.ExternFiles[i] = p.ExternFiles[i];
    f.DDEName = p.DDEName;
    f.ResAux = p.ResAux;
    f.EngNum = p.EngNum;
    f.ExtNum = p.ExtNum;
    f.ResNum = p.ResNum;
    f.DatHisLen = p.DatHisLen;
    for (int i = 0; p.PRes != -1 && i < p.ResNum; ++i)
        f.Results.push_back(vs::VSPROJECT::ResTab(p.hwndList->Text(p.PRes + i)));
    return f;
}

// The fixtures of the open and save benchmarks: the file written, the model
// object that opens it, and what opening, checking, closing and saving are.
struct ProjectFixture {
    using Object = vs::VSPROJECT;
    Dir dir{"vs_bench_files_project"};
    std::string path = dir.At("plant.vrn");
    vs::Bytes bytes;
    bool ok = false;
    // The benchmark's argument is the number of results.
    explicit ProjectFixture(const benchmark::State& state) {
        vs::VrnFile f = BigProject(dir, int(state.range(0)));
        bytes = vs::EncodeVrn(f);
        ok = !f.MainName.empty() && vs::WriteWhole(path, bytes) == 0;
    }
    int Open(Object& pro) const { return pro.OpenPro(path); }
    bool Same(const Object& pro) const { return vs::EncodeVrn(Back(pro)) == bytes; }
    static void Close(Object& pro) { pro.DestroyPro(); }
    static int Save(Object& pro) { return pro.SavePro(); }
};

// Every text of every record at its full width; the facts base holds the same
// records in the same order, as a save looks each fact up there.
struct SystemFixture {
    using Object = vs::VSSYSTEMS;
    Dir dir{"vs_bench_files_system"};
    std::string path = dir.At("plant.lse");
    vs::LseFile f;
    vs::Bytes bytes;
    bool ok = false;
    explicit SystemFixture(const benchmark::State&) {
        f.KTypeName = dir.FullPath("plant", 0, ".typ");
        f.RuleName = dir.FullPath("plant", 0, ".rul");
        f.RuleSizeName = dir.FullPath("plant", 0, ".siz");
        f.HeaderName = dir.FullPath("plant", 0, ".h");
        f.VarName = dir.FullPath("plant", 0, ".var");
        f.InitName = dir.FullPath("plant", 0, ".ikw");
        f.KnowName = dir.FullPath("plant", 0, ".fac");
        f.TypNum = 50;
        for (int i = 0; i < kSystemItems; ++i) {
            vs::Dat d;
            d.Name = Wide("Fact_", vs::kDatName - 1, i);
            d.Description = Wide("Description_", vs::kDatDescription - 1, i);
            d.KnowType = Wide("Type_", vs::kDatKnowType - 1, i % 50);
            d.Units = Wide("Unit_", vs::kDatUnits - 1, i % 10);
            d.inf_limit = -i * 0.25;
            d.sup_limit = i * 1234.5678;
            d.Step = 0.001;
            d.lowest = 1;
            d.low = 2;
            d.normal = i / 7.0;
            d.high = 1e6;
            d.highest = 1e7;
            d.Interval = i % 100;
            d.Ident = i;
            f.Facts.push_back(d);
            const size_t half = kFull / 2;
            f.Opposites.push_back(Wide("Result_", half, i) + "\t" +
                                  Wide("Opposite_", kFull - half - 1, i));
        }
        f.DatNum = f.OppNum = kSystemItems;
        bytes = vs::EncodeLse(f);
        ok = !f.KnowName.empty() && vs::WriteWhole(f.KnowName, vs::WriteDats(f.Facts)) == 0 &&
             vs::WriteWhole(path, bytes) == 0;
    }
    // The opened object names the same files and lists the same facts and
    // opposites in the same order.
    bool Same(const vs::VSSYSTEMS& s) const {
        if (s.KTypeName != f.KTypeName || s.RuleName != f.RuleName ||
            s.RuleSizeName != f.RuleSizeName || s.HeaderName != f.HeaderName ||
            s.VarName != f.VarName || s.InitName != f.InitName || s.KnowName != f.KnowName ||
            s.TypNum != f.TypNum || s.DatNum != f.DatNum || s.OppNum != f.OppNum)
            return false;
        for (int i = 0; i < s.DatNum; ++i)
            if (vs::VSSYSTEMS::ResTab(s.hwndList->Text(s.PKnw + i)) != f.Facts[size_t(i)].Name)
                return false;
        for (int i = 0; i < s.OppNum; ++i)
            if (vs::VSSYSTEMS::ResTab(s.hwndList->Text(s.POpp + i)) != f.Opposites[size_t(i)])
                return false;
        return true;
    }
    // The Open command's part: the window, then the file into it.
    int Open(Object& sys) const {
        sys.Init();
        sys.NameSys(path);
        if (sys.CreateSys() != 0) return -1;
        return sys.OpenSys(path);
    }
    static void Close(Object& sys) { sys.DestroySys(); }
    static int Save(Object& sys) { return sys.SaveSys(); }
};

template <class Fixture>
void Open(benchmark::State& state) {
    Fixture fx(state);
    if (!fx.ok) return state.SkipWithError("cannot write the files");
    vs::ScriptedReporter rep;
    vs::VectorHost host;
    typename Fixture::Object obj(rep, host);
    for (auto _ : state) {
        if (fx.Open(obj) != 0) return state.SkipWithError("the open failed");
        state.PauseTiming();
        bool same = fx.Same(obj);
        Fixture::Close(obj);
        host.windows.clear();
        state.ResumeTiming();
        if (!same) return state.SkipWithError("the open gave back something else");
    }
    state.counters["file_bytes"] = double(fx.bytes.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fx.bytes.size()));
}

template <class Fixture>
void Save(benchmark::State& state) {
    Fixture fx(state);
    if (!fx.ok) return state.SkipWithError("cannot write the files");
    vs::ScriptedReporter rep;
    vs::VectorHost host;
    typename Fixture::Object obj(rep, host);
    if (fx.Open(obj) != 0) return state.SkipWithError("the open failed");
    for (auto _ : state)
        if (Fixture::Save(obj) != 0) return state.SkipWithError("the save failed");
    if (Get(fx.path) != fx.bytes || !rep.shown.empty())
        return state.SkipWithError("the save wrote something else");
    state.counters["file_bytes"] = double(fx.bytes.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fx.bytes.size()));
}

// Named as compare.sh reads them.
void BM_OpenProject(benchmark::State& state) {
    Open<ProjectFixture>(state);
}
void BM_SaveProject(benchmark::State& state) {
    Save<ProjectFixture>(state);
}
void BM_OpenSystem(benchmark::State& state) {
    Open<SystemFixture>(state);
}
void BM_SaveSystem(benchmark::State& state) {
    Save<SystemFixture>(state);
}

// The saves wait for the disk (each goes through a temporary that is synced
// before it replaces the file): their real time is what the user waits.
BENCHMARK(BM_OpenProject)->Arg(0)->Arg(kProjectResults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)
    ->Arg(0)
    ->Arg(kProjectResults)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenSystem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSystem)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
