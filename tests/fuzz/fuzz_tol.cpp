// The tool settings file "toolfile.tol".
#include "codegen/toolfile.h"
#include "fuzz_util.h"

namespace {
bool Same(const vs::ToolSettings& a, const vs::ToolSettings& b) {
    return a.Path == b.Path && a.Com == b.Com && a.P_Com == b.P_Com && a.Tool_P == b.Tool_P &&
           a.Utilities == b.Utilities;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vs::ToolSettings t;
    // The first four fields are fixed and each further whole one is a utility: an input of six and
    // a half fields must give two, the half being dropped.
    vs::DecodeToolFile(vs::Bytes(data, data + size), t);
    if (size >= 4 * vs::kPathField)
        fuzz::Check(t.Utilities.size() == size / vs::kPathField - 4, "tol utilities");
    vs::ToolSettings again;
    // Decoded values are compared, since bytes that decoding drops cannot come back.
    vs::DecodeToolFile(vs::EncodeToolFile(t), again);
    fuzz::Check(Same(t, again), "tol encode/decode");
    return 0;
}
