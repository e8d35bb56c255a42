// The system file (.lse): decoding any bytes, and a system opened from them.
#include "fuzz_util.h"
#include "model/vssystems.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vs::Bytes b(data, data + size);
    vs::LseFile f = vs::DecodeLse(b);
    // Arbitrary bytes need not come back unchanged, so the first encoding is the reference that a
    // second round must reproduce.
    vs::Bytes once = vs::EncodeLse(f);
    fuzz::Check(vs::EncodeLse(vs::DecodeLse(once)) == once, "lse encode/decode fixed point");
    (void)vs::LseSizeFor(f.DatNum, f.OppNum);

    std::string path = fuzz::Path("s.lse");
    fuzz::Put(path, b);
    vs::ScriptedReporter rep;
    vs::VectorHost host;
    vs::VSSYSTEMS sys(rep, host);
    sys.NameSys(path);
    fuzz::Check(sys.CreateSys() == 0, "lse create");
    // A refused file is a valid outcome; the counts below are compared for an opened system.
    if (sys.OpenSys(path) != 0) return 0;
    fuzz::Check(sys.DatNum == int(f.Facts.size()), "lse facts");
    fuzz::Check(sys.OppNum == int(f.Opposites.size()), "lse opposites");
    // The inclusive bound asks for one index more than the count: DatNum 2 gives 0, 1 and 2.
    for (int i = 0; i <= sys.DatNum; ++i) {
        std::string name;
        sys.GetKnw(i, name);
    }
    for (int i = 0; i <= sys.OppNum; ++i) (void)sys.GetOpp(i);
    return 0;
}
