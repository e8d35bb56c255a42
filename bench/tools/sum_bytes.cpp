// The anchor of bench/compare.sh: a plain loop that reads files in blocks and
// sums every byte, as a whole process.
//
//   vs_sum_bytes FILE...
#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    std::vector<unsigned char> buf(size_t(1) << 20);
    uint64_t sum = 0;
    for (int i = 1; i < argc; ++i) {
        std::FILE* f = std::fopen(argv[i], "rb");
        if (!f) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        for (size_t got; (got = std::fread(buf.data(), 1, buf.size(), f)) > 0;)
            for (size_t k = 0; k < got; ++k) sum += buf[k];
        std::fclose(f);
    }
    std::printf("%llu\n", static_cast<unsigned long long>(sum));
    return 0;
}
