/*
 * Checks the 287-byte record codec against bytes laid out by hand, so that a mistake shared by
 * encoder and decoder still shows. HandMadeRecord builds the input, DecodeDat turns it into a Dat,
 * and EncodeDat must give the same layout back. The last test covers texts that are too long and
 * records that come up short.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/dat.h"

namespace {

// Text and its terminator only; the rest of the field keeps its garbage.
void PutText(vs::Bytes& b, size_t at, const std::string& s) {
    std::copy(s.begin(), s.end(), b.begin() + at);
    b[at + s.size()] = 0;
}

// A record laid out by hand at the documented offsets.
vs::Bytes HandMadeRecord() {
    // The filler stays behind each text's terminator, so a reader running past the zero would
    // return it.
    vs::Bytes b(vs::kDatSize, 0xEE);
    PutText(b, 0, "Pressure");
    PutText(b, 70, "Boiler pressure");
    PutText(b, 140, "DETECTION");
    PutText(b, 190, "bar");
    double values[] = {-1.5, 250.25, 0.5, 1, 2, 3, 4, 5};
    // Eight doubles of 8 bytes fill 215 to 278, so the integers start at 279 and 283 and the
    // record ends at 287.
    for (int i = 0; i < 8; ++i) vs::PutF64(b.data() + 215 + 8 * i, values[i]);
    vs::PutI32(b.data() + 279, 30);
    vs::PutI32(b.data() + 283, -7);
    return b;
}

TEST(DatCodec, ReadsEveryFieldAtItsOffset) {
    vs::Bytes b = HandMadeRecord();
    vs::ByteReader r(b);
    vs::Dat d;
    ASSERT_TRUE(vs::DecodeDat(r, d));
    EXPECT_EQ(r.Pos(), 287u);
    EXPECT_EQ(d.Name, "Pressure");
    EXPECT_EQ(d.Description, "Boiler pressure");
    EXPECT_EQ(d.KnowType, "DETECTION");
    EXPECT_EQ(d.Units, "bar");
    EXPECT_EQ(d.inf_limit, -1.5);
    EXPECT_EQ(d.sup_limit, 250.25);
    EXPECT_EQ(d.Step, 0.5);
    EXPECT_EQ(d.lowest, 1);
    EXPECT_EQ(d.low, 2);
    EXPECT_EQ(d.normal, 3);
    EXPECT_EQ(d.high, 4);
    EXPECT_EQ(d.highest, 5);
    EXPECT_EQ(d.Interval, 30);
    EXPECT_EQ(d.Ident, -7);
}

TEST(DatCodec, WritesTheSameLayoutWithZeroPadding) {
    vs::Bytes b = HandMadeRecord();
    vs::ByteReader r(b);
    vs::Dat d;
    ASSERT_TRUE(vs::DecodeDat(r, d));
    vs::ByteWriter w;
    vs::EncodeDat(w, d);
    const vs::Bytes& out = w.bytes();
    ASSERT_EQ(out.size(), 287u);
    // Texts are zero-padded; everything else is byte for byte the input.
    size_t textEnd[][2] = {{0, 70}, {70, 140}, {140, 190}, {190, 215}};
    for (auto [from, to] : textEnd) {
        std::string s = vs::GetField(b.data() + from, to - from);
        for (size_t i = from; i < to; ++i)
            EXPECT_EQ(out[i], i - from < s.size() ? b[i] : 0) << "byte " << i;
    }
    EXPECT_TRUE(std::equal(out.begin() + 215, out.end(), b.begin() + 215));
}

TEST(DatCodec, LongTextsAreCutAndPartialRecordsAreNoFacts) {
    vs::Dat d;
    d.Name = std::string(100, 'n');
    d.Units = std::string(40, 'u');
    vs::Bytes b = vs::WriteDats({d, d});
    b.resize(b.size() + 100, 0x41);  // a trailing partial record
    auto facts = vs::ReadDats(b);
    ASSERT_EQ(facts.size(), 2u);
    // Widths of 70 and 25 leave 69 and 24 characters, the last byte being the zero.
    EXPECT_EQ(facts[1].Name, std::string(69, 'n'));
    EXPECT_EQ(facts[1].Units, std::string(24, 'u'));

    // One byte short of a record: DecodeDat must refuse before taking the first field, so position
    // and target stay as they were.
    vs::ByteReader r(b.data(), 286);
    vs::Dat untouched;
    untouched.Ident = 42;
    EXPECT_FALSE(vs::DecodeDat(r, untouched));
    EXPECT_EQ(r.Pos(), 0u);
    EXPECT_EQ(untouched.Ident, 42);
}

}  // namespace
