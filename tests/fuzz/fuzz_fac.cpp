// The facts base (.fac): its records, and every row as the Facts Base dialog
// shows it (numbers formatted from whatever doubles the file holds).
#include "fuzz_util.h"
#include "core/dat.h"
#include "knowledge/factsbase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vs::Bytes b(data, data + size);
    std::vector<vs::Dat> facts = vs::ReadDats(b);
    fuzz::Check(facts.size() == size / vs::kDatSize, "fac records");
    vs::Bytes once = vs::WriteDats(facts);
    fuzz::Check(vs::WriteDats(vs::ReadDats(once)) == once, "fac write/read fixed point");

    vs::ScriptedReporter rep;
    vs::FactsBase fb(rep);
    fb.KnowFileName = fuzz::Path("k.fac");
    fuzz::Put(fb.KnowFileName, b);
    fb.KTyp = 1;
    fb.Begin();
    fuzz::Check(fb.facts.size() == facts.size(), "fac rows");
    vs::FactForm form;
    for (size_t row = 0; row < fb.facts.size(); ++row) {
        fuzz::Check(fb.Show(int(row), form), "fac show");
        fuzz::Check(fb.FindFact(fb.facts[row]) >= 0, "fac find");
    }
    fuzz::Check(!fb.Show(int(fb.facts.size()), form), "fac show past the end");
    return 0;
}
