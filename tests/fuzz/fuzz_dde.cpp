// The DDE item file (.dde), local variables (.var) and initial facts (.ikw):
// each read as bytes and as a file, written back, and shown as the dialogs'
// rows.
#include "fuzz_util.h"
#include "knowledge/ddefile.h"
#include "knowledge/varrecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vs::Bytes b(data, data + size);

    vs::DdeFile dde = vs::DecodeDde(b);
    size_t items = size > vs::kDdeHeader ? (size - vs::kDdeHeader) / vs::kDdeItem : 0;
    fuzz::Check(dde.Items.size() == items, "dde items");
    vs::Bytes once = vs::EncodeDde(dde);
    fuzz::Check(vs::EncodeDde(vs::DecodeDde(once)) == once, "dde write/read fixed point");
    std::string path = fuzz::Path("d.dde");
    fuzz::Put(path, b);
    fuzz::Check(vs::DdeInfoRows(path).size() == items, "DDEinfo rows");
    for (const auto& item : dde.Items) (void)vs::DdeRow(item);

    std::vector<vs::V_V> vars = vs::DecodeVars(b);
    fuzz::Check(vars.size() == size / vs::kVarRecord, "var records");
    once = vs::EncodeVars(vars);
    fuzz::Check(vs::EncodeVars(vs::DecodeVars(once)) == once, "var write/read fixed point");
    for (const auto& v : vars) (void)vs::VarRow(v);

    std::vector<vs::I_K> inits = vs::DecodeInits(b);
    fuzz::Check(inits.size() == size / vs::kVarRecord, "ikw records");
    once = vs::EncodeInits(inits);
    fuzz::Check(vs::EncodeInits(vs::DecodeInits(once)) == once, "ikw write/read fixed point");
    for (const auto& k : inits) (void)vs::FactRow(k);
    return 0;
}
