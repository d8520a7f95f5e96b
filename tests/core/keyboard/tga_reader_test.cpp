#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/keyboard/tga_reader.h"

namespace {

struct Rgba {
    unsigned char r, g, b, a;
};

// 4 x 2 test picture, top row first.  Channels are 0 or 255 so that 16-bit
// files keep them exactly; the last three pixels of the top row and the
// first of the bottom row are equal, so run-length packets cross a row.
const Rgba kPicture[8] = {
    {255, 0, 0, 255}, {0, 255, 0, 255},   {0, 255, 0, 255}, {0, 255, 0, 255},
    {0, 255, 0, 255}, {255, 255, 255, 0}, {0, 0, 255, 128}, {0, 0, 0, 255},
};
constexpr int kW = 4, kH = 2;

void put16(std::string& s, unsigned v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

std::string encodePixel(const Rgba& p, int bits) {
    std::string s;
    if (bits == 16) {
        unsigned v = ((p.r >> 3) << 10) | ((p.g >> 3) << 5) | (p.b >> 3) | (p.a >= 128 ? 0x8000 : 0);
        put16(s, v);
    } else {
        s += char(p.b);
        s += char(p.g);
        s += char(p.r);
        if (bits == 32) s += char(p.a);
    }
    return s;
}

struct TgaOptions {
    int type = 2;
    int bits = 32;
    bool topLeft = false;
    int descriptorAlphaBits = -1;  // -1: 8 for 32 bits, 1 for 16, 0 for 24
    std::string id;
    int mapEntries = 0;  // colour map to be skipped (24-bit entries)
};

std::string makeTga(const TgaOptions& o, const Rgba* pixels = kPicture, int w = kW, int h = kH) {
    std::string s;
    s += char(o.id.size());
    s += char(o.mapEntries > 0 ? 1 : 0);
    s += char(o.type);
    put16(s, 0);             // first map entry
    put16(s, o.mapEntries);  // map length
    s += char(o.mapEntries > 0 ? 24 : 0);
    put16(s, 0);  // x origin
    put16(s, 0);  // y origin
    put16(s, w);
    put16(s, h);
    s += char(o.bits);
    int alphaBits = o.descriptorAlphaBits;
    if (alphaBits < 0) alphaBits = o.bits == 32 ? 8 : (o.bits == 16 ? 1 : 0);
    s += char(alphaBits | (o.topLeft ? 0x20 : 0));
    s += o.id;
    s += std::string(size_t(o.mapEntries) * 3, '\x7F');

    // Pixels in file order: top-down with the origin bit, else bottom-up.
    std::vector<std::string> encoded;
    for (int row = 0; row < h; ++row) {
        const int y = o.topLeft ? row : h - 1 - row;
        for (int x = 0; x < w; ++x) encoded.push_back(encodePixel(pixels[y * w + x], o.bits));
    }
    if (o.type == 2) {
        for (const std::string& p : encoded) s += p;
        return s;
    }
    // Run-length: runs of equal pixels as run packets, the rest as raw ones.
    size_t i = 0;
    while (i < encoded.size()) {
        size_t run = 1;
        while (i + run < encoded.size() && run < 128 && encoded[i + run] == encoded[i]) ++run;
        if (run > 1) {
            s += char(0x80 | (run - 1));
            s += encoded[i];
            i += run;
            continue;
        }
        size_t raw = 1;
        while (i + raw < encoded.size() && raw < 128 &&
               !(i + raw + 1 < encoded.size() && encoded[i + raw] == encoded[i + raw + 1]))
            ++raw;
        s += char(raw - 1);
        for (size_t k = 0; k < raw; ++k) s += encoded[i + k];
        i += raw;
    }
    return s;
}

wxImage decode(const std::string& bytes) {
    return readTga(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

struct KindCase {
    int type;
    int bits;
    bool topLeft;
};

std::ostream& operator<<(std::ostream& os, const KindCase& c) {
    return os << "type " << c.type << ", " << c.bits << " bits, " << (c.topLeft ? "top-left" : "bottom-left");
}

class TgaKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(TgaKindTest, DecodesEveryPixelInPlace) {
    const KindCase& c = GetParam();
    TgaOptions o;
    o.type = c.type;
    o.bits = c.bits;
    o.topLeft = c.topLeft;
    const wxImage image = decode(makeTga(o));
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetWidth(), kW);
    ASSERT_EQ(image.GetHeight(), kH);
    EXPECT_EQ(image.HasAlpha(), c.bits != 24);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Rgba& p = kPicture[y * kW + x];
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_EQ(image.GetRed(x, y), p.r);
            EXPECT_EQ(image.GetGreen(x, y), p.g);
            EXPECT_EQ(image.GetBlue(x, y), p.b);
            if (c.bits == 32) {
                EXPECT_EQ(image.GetAlpha(x, y), p.a);
            } else if (c.bits == 16) {
                EXPECT_EQ(image.GetAlpha(x, y), p.a >= 128 ? 255 : 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TgaKindTest,
                         ::testing::Values(KindCase{2, 16, false}, KindCase{2, 16, true},
                                           KindCase{2, 24, false}, KindCase{2, 24, true},
                                           KindCase{2, 32, false}, KindCase{2, 32, true},
                                           KindCase{10, 16, false}, KindCase{10, 16, true},
                                           KindCase{10, 24, false}, KindCase{10, 24, true},
                                           KindCase{10, 32, false}, KindCase{10, 32, true}));

TEST(TgaReaderTest, SixteenBitsWithoutAlphaBitsAreOpaque) {
    TgaOptions o;
    o.bits = 16;
    o.descriptorAlphaBits = 0;
    const wxImage image = decode(makeTga(o));
    ASSERT_TRUE(image.IsOk());
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(image.GetRed(1, 1), 255);  // the "transparent" white pixel keeps its colour
}

TEST(TgaReaderTest, SkipsIdentificationFieldAndColourMap) {
    TgaOptions o;
    o.id = "klavo test";
    o.mapEntries = 3;
    o.topLeft = true;
    const wxImage image = decode(makeTga(o));
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetRed(0, 0), 255);
    EXPECT_EQ(image.GetGreen(0, 0), 0);
    EXPECT_EQ(image.GetBlue(3, 1), 0);
    EXPECT_EQ(image.GetAlpha(2, 1), 128);
}

// Every prefix of a valid file is refused, for both encodings: the reader
// never reads past the data it has.
TEST(TgaReaderTest, TruncatedFilesAreRefused) {
    for (int type : {2, 10}) {
        TgaOptions o;
        o.type = type;
        o.id = "id";
        const std::string full = makeTga(o);
        ASSERT_TRUE(decode(full).IsOk());
        for (size_t n = 0; n < full.size(); ++n) {
            // Heap copies of exactly n bytes, so that a read past the end is
            // caught by the address sanitizer or valgrind as well.
            std::vector<unsigned char> cut(full.begin(), full.begin() + n);
            EXPECT_FALSE(readTga(cut.data(), cut.size()).IsOk()) << "type " << type << ", " << n << " bytes";
        }
    }
}

struct BadHeaderCase {
    const char* what;
    int offset;  // header byte to overwrite
    int value;
    int value2 = -1;  // next byte, when >= 0
};

std::ostream& operator<<(std::ostream& os, const BadHeaderCase& c) { return os << c.what; }

class TgaBadHeaderTest : public ::testing::TestWithParam<BadHeaderCase> {};

TEST_P(TgaBadHeaderTest, IsRefused) {
    const BadHeaderCase& c = GetParam();
    for (int type : {2, 10}) {
        TgaOptions o;
        o.type = type;
        std::string bytes = makeTga(o);
        bytes[c.offset] = char(c.value);
        if (c.value2 >= 0) bytes[c.offset + 1] = char(c.value2);
        EXPECT_FALSE(decode(bytes).IsOk()) << "type " << type;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, TgaBadHeaderTest,
    ::testing::Values(BadHeaderCase{"colour-mapped type 1", 2, 1}, BadHeaderCase{"grey type 3", 2, 3},
                      BadHeaderCase{"RLE colour-mapped type 9", 2, 9},
                      BadHeaderCase{"RLE grey type 11", 2, 11}, BadHeaderCase{"8 bits", 16, 8},
                      BadHeaderCase{"15 bits", 16, 15}, BadHeaderCase{"interleaved rows", 17, 0x48},
                      BadHeaderCase{"zero width", 12, 0, 0}, BadHeaderCase{"zero height", 14, 0, 0},
                      BadHeaderCase{"width beyond the data", 12, 0xFF, 0xFF},
                      BadHeaderCase{"height beyond the data", 14, 0x00, 0x40},
                      BadHeaderCase{"id field beyond the file", 0, 255},
                      BadHeaderCase{"colour map type 2", 1, 2}));

TEST(TgaReaderTest, HugeDimensionsAreRefusedWithoutAllocating) {
    // 65535 x 65535 run-length pixels would need only ~168 MB of packets in a
    // valid file; this one has a handful, and is refused before any buffer
    // of the full size is made.
    TgaOptions o;
    o.type = 10;
    std::string bytes = makeTga(o);
    bytes[12] = bytes[13] = bytes[14] = bytes[15] = char(0xFF);
    EXPECT_FALSE(decode(bytes).IsOk());
}

TEST(TgaReaderTest, ColourMapLongerThanTheFileIsRefused) {
    for (int type : {2, 10}) {
        TgaOptions o;
        o.type = type;
        std::string bytes = makeTga(o);
        bytes[1] = 1;                      // a colour map is present
        bytes[5] = bytes[6] = char(0xFF);  // of 65535 entries
        bytes[7] = 24;                     // of 3 bytes each
        EXPECT_FALSE(decode(bytes).IsOk()) << "type " << type;
    }
}

TEST(TgaReaderTest, ExtraPacketsAfterTheLastPixelAreIgnored) {
    TgaOptions o;
    o.type = 10;
    std::string bytes = makeTga(o);
    bytes += std::string("\xFF\x01\x02\x03\x04", 5);  // one more run packet of 128 pixels
    const wxImage image = decode(bytes);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetRed(0, 0), 255);
}

}  // namespace
