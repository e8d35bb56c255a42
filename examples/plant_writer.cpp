// Writes the plant example's project files: plant_writer [--wine] DIR [SRC]
// (SRC, the example's text sources, defaults to DIR).
#include <cstdio>
#include <cstring>

#include "plant_project.h"

int main(int argc, char** argv) {
    bool wine = argc > 1 && !std::strcmp(argv[1], "--wine");
    int first = wine ? 2 : 1;
    if (argc - first < 1 || argc - first > 2) {
        std::fprintf(stderr, "usage: plant_writer [--wine] DIR [SRC]\n");
        return 2;
    }
    std::string dir = argv[first], src = argc - first == 2 ? argv[first + 1] : dir;
    std::string error;
    if (vs_example::WritePlant(src, dir, vs_example::PrefixFor(dir, wine), error) != 0) {
        std::fprintf(stderr, "plant_writer: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", (vs_example::PrefixFor(dir, wine) + "plant.vrn").c_str());
    return 0;
}
