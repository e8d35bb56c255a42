/*
 * Turns the tool settings into the bytes of their file and back; both directions must keep the
 * same order: four fixed fields, then utilities until no field is left.
 */
#include "build/toolfile.h"

void DecodeToolFile(const vs::Bytes& b, ToolSettings& t) {
    vs::ByteReader r(b);
    for (std::string* s : {&t.Path, &t.Com, &t.P_Com, &t.Tool_P})
        if (!r.Field(*s, vs::kPathField)) return;
    t.Utilities.clear();
    std::string u;
    while (r.Field(u, vs::kPathField)) t.Utilities.push_back(u);
}

vs::Bytes EncodeToolFile(const ToolSettings& t) {
    vs::ByteWriter w;
    for (const std::string* s : {&t.Path, &t.Com, &t.P_Com, &t.Tool_P}) w.Field(*s, vs::kPathField);
    for (const auto& u : t.Utilities) w.Field(u, vs::kPathField);
    return w.take();
}
