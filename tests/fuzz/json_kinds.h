// The file kinds of the `vorn load` harness: its first input byte picks one.
#pragma once
#include <cstddef>
#include <iterator>

namespace fuzz {

inline const char* const kJsonExts[] = {".vrn", ".aux", ".lse", ".siz", ".fac", ".typ",
                                        ".rst", ".tag", ".dde", ".var", ".ikw", ".tol"};
constexpr size_t kJsonKinds = std::size(kJsonExts);

}  // namespace fuzz
