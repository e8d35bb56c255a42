/*
 * Reads and writes the tool settings as fixed-width fields, in the same order both ways.
 */
#include "codegen/toolfile.h"

namespace vs {

void DecodeToolFile(const Bytes& b, ToolSettings& t) {
    ByteReader r(b);
    for (std::string* s : {&t.Path, &t.Com, &t.P_Com, &t.Tool_P})
        if (!r.Field(*s, kPathField)) return;
    // Reached only when all four settings were read; a shorter file keeps the old list.
    t.Utilities.clear();
    std::string u;
    while (r.Field(u, kPathField)) t.Utilities.push_back(u);
}

Bytes EncodeToolFile(const ToolSettings& t) {
    ByteWriter w;
    for (const std::string* s : {&t.Path, &t.Com, &t.P_Com, &t.Tool_P}) w.Field(*s, kPathField);
    for (const auto& u : t.Utilities) w.Field(u, kPathField);
    return w.take();
}

}  // namespace vs
