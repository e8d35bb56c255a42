// The project file (.vrn): decoding any bytes, and a project opened from
// them, saved and opened again shows the same lines.
#include "fuzz_util.h"
#include "model/vsproject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vs::Bytes b(data, data + size);
    // Encoding what was decoded reaches a fixed point at once.
    vs::Bytes once = vs::EncodeVrn(vs::DecodeVrn(b));
    fuzz::Check(vs::EncodeVrn(vs::DecodeVrn(once)) == once, "vrn encode/decode fixed point");

    std::string path = fuzz::Path("p.vrn");
    fuzz::Put(path, b);
    vs::ScriptedReporter rep;
    vs::VectorHost host;
    vs::VSPROJECT pro(rep, host);
    if (pro.OpenPro(path) != 0) return 0;
    std::vector<std::string> shown = pro.hwndList->All();
    fuzz::Check(pro.SavePro() == 0, "vrn save");
    vs::VSPROJECT again(rep, host);
    fuzz::Check(again.OpenPro(path) == 0, "vrn reopen");
    fuzz::Check(again.hwndList->All() == shown, "vrn lines after save");
    fuzz::Check(rep.shown.empty(), "vrn messages");
    return 0;
}
