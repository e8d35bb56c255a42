// Rules texts and indexes for the rule harnesses, cut from the fuzzer's bytes.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/fixed.h"
#include "rules/rulesfile.h"

namespace fuzz {

using Chunks = std::vector<std::pair<std::string, int>>;

inline vs::Bytes IndexOf(const Chunks& chunks) {
    vs::ByteWriter w;
    for (const auto& [name, size] : chunks) vs::PutRuleType(w, vs::rule_type{size, 0, name, 0});
    return w.take();
}

// The chunks an index file lists, in order.
inline Chunks ChunksOf(const vs::Bytes& index) {
    Chunks c;
    for (const auto& r : vs::ReadRuleIndex(index)) c.push_back({r.name, r.size});
    return c;
}

}  // namespace fuzz
