// The name-record files: knowledge types (.typ), results (.rst), tags (.tag)
// and the results list (.aux), read as bytes, as a file, as the types of a
// facts base and as the results the checker knows.
#include "fuzz_util.h"
#include "core/fixed.h"
#include "knowledge/factsbase.h"
#include "knowledge/knwfiles.h"
#include "rules/checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vs::Bytes b(data, data + size);
    std::vector<std::string> names = vs::ReadNameRecords(b);
    fuzz::Check(names.size() == size / vs::kNameRecord, "name records");
    vs::Bytes once = vs::WriteNameRecords(names);
    fuzz::Check(vs::WriteNameRecords(vs::ReadNameRecords(once)) == once,
                "names write/read fixed point");

    std::string path = fuzz::Path("n.typ");
    fuzz::Put(path, b);
    fuzz::Check(vs::ReadNameFile(path) == names, "name file");
    vs::ResultSet results = vs::ReadResults(path);
    for (const auto& n : names) fuzz::Check(results.count(n) == 1, "results");

    vs::ScriptedReporter rep;
    vs::FactsBase fb(rep);
    fb.KTypeFileName = path;
    fb.LoadTypes();
    fuzz::Check(fb.types.size() == 3 + names.size(), "types");
    for (const auto& n : names) fuzz::Check(fb.IsType(n), "is type");

    // The same bytes as a path: which resource it opens, and its types file.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vs::KindOfResource(text);
    (void)vs::TypesPath(text);
    return 0;
}
