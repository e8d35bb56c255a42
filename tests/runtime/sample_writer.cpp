// Writes the plant sample and its generated sources into a directory, and
// the output the program must show: sample_writer DIR RUNTIME_DIR.
#include <cstdio>

#include "sample_project.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sample_writer DIR RUNTIME_DIR\n");
        return 2;
    }
    std::string errors;
    if (vorn_sample::WriteSample(argv[1], argv[2], errors) != 0) {
        std::fprintf(stderr, "%s", errors.c_str());
        return 1;
    }
    vorn_sample::Put(std::string(argv[1]) + "/expected.txt", vorn_sample::kHotOutput);
    vorn_sample::Put(std::string(argv[1]) + "/expected_cool.txt", vorn_sample::kCoolOutput);
    return 0;
}
