// The generated program's reader of item lines (runtime/itemline.h): the
// input is read line by line as the program reads its standard input, and
// each line's name and value are checked against items of every type. A
// value let through must convert without overflow (the sanitizers catch a
// float or int conversion out of range), and a line is never split nor two joined.
#include <algorithm>
#include <cstring>

#include "fuzz_util.h"
#include "itemline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in) return 0;
    const vorn::ItemType types[] = {
        {vorn::ItemType::Text, 0, false},    {vorn::ItemType::Integer, 2, false},
        {vorn::ItemType::Integer, 4, false}, {vorn::ItemType::Integer, 8, false},
        {vorn::ItemType::Floating, 0, true}, {vorn::ItemType::Floating, 0, false},
    };
    vorn::LineReader reader(in);
    std::string line, problem;
    size_t lines = 0;
    while (reader.Next(line, problem)) {
        fuzz::Check(line.find('\n') == std::string::npos, "a line holds a line end");
        fuzz::Check(line.size() <= vorn::kItemLineMost, "a line beyond the limit");
        if (problem.empty() && line.find('\0') != std::string::npos)
            fuzz::Fail("a zero byte let through");
        ++lines;
        if (!problem.empty()) continue;
        const std::string trimmed = vorn::Trimmed(line, false);
        fuzz::Check(trimmed.empty() || !vorn::IsBlank(trimmed[0]), "leading blank kept");
        size_t eq = trimmed.find('=');
        if (eq == std::string::npos) continue;
        int index = vorn::ItemIndex(vorn::Trimmed(trimmed.substr(0, eq), true), 3);
        fuzz::Check(index >= -1 && index < 3, "item index beyond the items");
        const std::string value = trimmed.substr(eq + 1);
        for (const vorn::ItemType& t : types) {
            if (vorn::ValueProblem(t, value)) continue;
            // What NewData then does with it, which must be defined.
            if (t.kind == vorn::ItemType::Integer && t.bytes == 2) {
                long n = std::strtol(value.c_str(), nullptr, 10);
                fuzz::Check(n >= -32768 && n <= 32767, "a short out of range");
            } else if (t.kind == vorn::ItemType::Integer && t.bytes == 4) {
                long long n = std::strtoll(value.c_str(), nullptr, 10);
                fuzz::Check(n >= INT32_MIN && n <= INT32_MAX, "an int out of range");
                volatile int v = std::atoi(value.c_str());
                (void)v;
            } else if (t.kind == vorn::ItemType::Integer) {
                volatile long long v = std::atoll(value.c_str());
                (void)v;
            } else if (t.kind == vorn::ItemType::Floating) {
                double d = std::atof(value.c_str());
                fuzz::Check(d == d, "a NaN let through");
                volatile float f = t.single ? static_cast<float>(d) : 0.0f;
                (void)f;
            }
        }
    }
    std::fclose(in);
    // One line for each line end, and one for a last line without it.
    size_t ends = size_t(std::count(data, data + size, uint8_t('\n')));
    fuzz::Check(lines == ends + (size > 0 && data[size - 1] != '\n'), "lines lost or split");
    return 0;
}
