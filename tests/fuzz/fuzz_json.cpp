// The JSON reader of `vorn load`: any text is refused with a message or
// gives a file; a file it gives dumps to a JSON that loads to the same bytes.
#include "core/fixed.h"
#include "fuzz_util.h"
#include "json_kinds.h"
#include "vorn/jsonfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string name = std::string("f") + fuzz::kJsonExts[data[0] % fuzz::kJsonKinds];
    const vs::JsonKind* kind = vs::KindOfFile(name);
    fuzz::Check(kind != nullptr, "json kind");
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    vs::Bytes b;
    std::string error;
    if (!vs::LoadJson(text, *kind, b, error)) {
        fuzz::Check(!error.empty() && error.find('\n') == std::string::npos, "json message");
        return 0;
    }
    const std::string path = fuzz::Path(name);
    fuzz::Put(path, b);
    std::string json;
    fuzz::Check(vs::DumpFile(path, *kind, [&](std::string_view s) { json += s; }) == 0,
                "json dump");
    vs::Bytes again;
    fuzz::Check(vs::LoadJson(json, *kind, again, error), "json load of a dump");
    fuzz::Check(again == b, "json round trip");
    return 0;
}
