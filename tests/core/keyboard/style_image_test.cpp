/*
 * Checks the pictures that style files supply. parseNineSliceTag reads four border widths from a
 * "[c_a_b_c_d]" tag in a file name. StyleImage::setBorders then makes scaled() keep the borders
 * and stretch only the middle. Without borders, scaled() stretches the whole picture. A mask
 * colour becomes an alpha channel. Each scaled size is kept in a small cache that drops its oldest
 * entry when full, and both clearCache and setBorders empty it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/keyboard/style_image.h"
#include "style_test_support.h"

namespace {

using styletest::solidImage;

// Expected result of parseNineSliceTag for one file name. The borders are compared only when a tag
// is found.
struct TagCase {
    const char* name;
    bool found;
    NineSlice borders;
};

std::ostream& operator<<(std::ostream& os, const TagCase& c) { return os << c.name; }

class NineSliceTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(NineSliceTagTest, Parses) {
    const TagCase& c = GetParam();
    // Every field starts at -1, so a successful parse must overwrite all four of them.
    NineSlice b{-1, -1, -1, -1};
    EXPECT_EQ(parseNineSliceTag(c.name, b), c.found);
    if (c.found) {
        EXPECT_EQ(b, c.borders);
    }
}

// A tag is accepted only as "[c_" followed by exactly four non-negative decimal numbers joined by
// underscores and a closing bracket. Three numbers, a letter, a minus sign, round brackets or a
// number as large as 99999999999 make the parse fail.
INSTANTIATE_TEST_SUITE_P(Names, NineSliceTagTest,
                         ::testing::Values(TagCase{"key00[c_10_10_10_10].png", true, {10, 10, 10, 10}},
                                           TagCase{"key01_wide[c_1_22_333_4].tga", true, {1, 22, 333, 4}},
                                           TagCase{"background[c_0_0_0_0].png", true, {0, 0, 0, 0}},
                                           TagCase{"key00.png", false, {}},
                                           TagCase{"key00[c_10_10_10].png", false, {}},
                                           TagCase{"key00[c_a_1_1_1].png", false, {}},
                                           TagCase{"key00[c_-1_1_1_1].png", false, {}},
                                           TagCase{"key00(c_1_1_1_1).png", false, {}},
                                           TagCase{"key00[c_99999999999_1_1_1].png", false, {}}));

// A 40 x 40 picture with 10-pixel borders: red corners, green top and bottom
// edges, blue left and right edges, a half-transparent white centre.
wxImage framedPicture() {
    // The pixels are not cleared here, because the loop below sets every pixel and its alpha.
    wxImage image(40, 40, false);
    image.InitAlpha();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // edgeX and edgeY mark the 10-pixel border bands. A pixel in both bands is a corner.
            const bool edgeX = x < 10 || x >= 30, edgeY = y < 10 || y >= 30;
            unsigned char r = 255, g = 255, b = 255, a = 100;
            if (edgeX && edgeY)
                r = 255, g = 0, b = 0, a = 255;
            else if (edgeY)
                r = 0, g = 255, b = 0, a = 255;
            else if (edgeX)
                r = 0, g = 0, b = 255, a = 255;
            image.SetRGB(x, y, r, g, b);
            image.SetAlpha(x, y, a);
        }
    }
    return image;
}

void expectPixel(const wxImage& image, int x, int y, int r, int g, int b, int a) {
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
    EXPECT_NEAR(image.GetRed(x, y), r, 2);
    EXPECT_NEAR(image.GetGreen(x, y), g, 2);
    EXPECT_NEAR(image.GetBlue(x, y), b, 2);
    EXPECT_NEAR(image.GetAlpha(x, y), a, 2);
}

TEST(StyleImageTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // The file key00[c_10_10_10_10].png drawn at 100 x 30: f = 0.75, so the
    // borders become 7 pixels and the centre is stretched to 86 x 16.
    StyleImage image(framedPicture());
    NineSlice b;
    ASSERT_TRUE(parseNineSliceTag("key00[c_10_10_10_10].png", b));
    image.setBorders(b);
    const wxImage out = image.scaled(100, 30);
    ASSERT_TRUE(out.IsOk());
    ASSERT_EQ(out.GetWidth(), 100);
    ASSERT_EQ(out.GetHeight(), 30);
    ASSERT_TRUE(out.HasAlpha());

    // The loops stop after five failing pixels, so a wrongly drawn region reports a few pixels and
    // not thousands.
    int mismatches = 0;
    for (int y = 0; y < 30 && mismatches < 5; ++y) {
        for (int x = 0; x < 100 && mismatches < 5; ++x) {
            // Borders of 7 pixels put the right band at 93 = 100 - 7 and the bottom band at 23 =
            // 30 - 7.
            const bool edgeX = x < 7 || x >= 93, edgeY = y < 7 || y >= 23;
            int r = 255, g = 255, bl = 255, a = 100;
            if (edgeX && edgeY)
                r = 255, g = 0, bl = 0, a = 255;
            else if (edgeY)
                r = 0, g = 255, bl = 0, a = 255;
            else if (edgeX)
                r = 0, g = 0, bl = 255, a = 255;
            // A tolerance of 2 per channel allows for rounding when the picture is resampled.
            if (std::abs(out.GetRed(x, y) - r) > 2 || std::abs(out.GetGreen(x, y) - g) > 2 ||
                std::abs(out.GetBlue(x, y) - bl) > 2 || std::abs(out.GetAlpha(x, y) - a) > 2) {
                ++mismatches;
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(out.GetRed(x, y)) << ","
                              << int(out.GetGreen(x, y)) << "," << int(out.GetBlue(x, y)) << " alpha "
                              << int(out.GetAlpha(x, y));
            }
        }
    }
}

TEST(StyleImageTest, WithoutBordersThePictureIsStretchedWhole) {
    StyleImage image(framedPicture());
    const wxImage out = image.scaled(100, 30);
    ASSERT_TRUE(out.IsOk());
    // The red corner grows to 25 x 7.5 pixels.
    expectPixel(out, 20, 3, 255, 0, 0, 255);
    expectPixel(out, 50, 15, 255, 255, 255, 100);
}

TEST(StyleImageTest, BordersWiderThanThePictureStretchItWhole) {
    StyleImage image(framedPicture());
    // Borders of 30 on both sides add up to 60, more than the 40-pixel picture, so the output must
    // match the whole stretch of the test before.
    image.setBorders(NineSlice{30, 30, 30, 30});
    const wxImage out = image.scaled(100, 30);
    ASSERT_TRUE(out.IsOk());
    expectPixel(out, 20, 3, 255, 0, 0, 255);
}

TEST(StyleImageTest, SizesBelowOnePixelGiveNoImage) {
    StyleImage image(framedPicture());
    EXPECT_FALSE(image.scaled(0, 10).IsOk());
    EXPECT_FALSE(image.scaled(10, -1).IsOk());
    // Sizes that give no image must not leave entries in the cache.
    EXPECT_EQ(image.cacheSize(), 0u);
    EXPECT_FALSE(StyleImage().scaled(10, 10).IsOk());
}

TEST(StyleImageTest, MaskBecomesAlpha) {
    wxImage masked = solidImage(8, 8, 1, 2, 3);
    // The left half is painted in the mask colour. At the same size, a pixel there must come out
    // fully transparent and a pixel in the right half fully opaque.
    masked.SetRGB(wxRect(0, 0, 4, 8), 255, 0, 255);
    masked.SetMaskColour(255, 0, 255);
    StyleImage image(masked);
    const wxImage out = image.scaled(8, 8);
    ASSERT_TRUE(out.HasAlpha());
    EXPECT_EQ(out.GetAlpha(1, 1), 0);
    EXPECT_EQ(out.GetAlpha(6, 6), 255);
}

TEST(StyleImageTest, SameSizeReusesTheCachedCopy) {
    StyleImage image(framedPicture());
    const wxImage first = image.scaled(60, 20);
    const wxImage second = image.scaled(60, 20);
    // wxImage shares its pixel data between copies, so equal data pointers show that the second
    // call returned the cached image.
    EXPECT_EQ(first.GetData(), second.GetData());  // the very same pixels, not a new scaling
    EXPECT_EQ(image.cacheSize(), 1u);
    const wxImage other = image.scaled(61, 20);
    EXPECT_NE(other.GetData(), first.GetData());
    EXPECT_EQ(image.cacheSize(), 2u);
}

TEST(StyleImageTest, EleventhSizeEvictsTheOldestCopy) {
    StyleImage image(framedPicture());
    image.scaled(10, 10);
    // Widths 10 to 19 fill ten entries, which the next check shows to be kCacheCapacity.
    for (int i = 1; i < 10; ++i) image.scaled(10 + i, 10);
    EXPECT_EQ(image.cacheSize(), StyleImage::kCacheCapacity);
    EXPECT_TRUE(image.isCached(10, 10));

    image.scaled(30, 10);  // the eleventh size
    EXPECT_EQ(image.cacheSize(), StyleImage::kCacheCapacity);
    // 10 x 10 was stored first, so it is the one dropped when 30 x 10 comes in. 11 x 10 is now the
    // oldest.
    EXPECT_FALSE(image.isCached(10, 10));
    EXPECT_TRUE(image.isCached(11, 10));
    EXPECT_TRUE(image.isCached(30, 10));

    // Asking again for the evicted size scales anew and drops the next oldest.
    image.scaled(10, 10);
    EXPECT_TRUE(image.isCached(10, 10));
    EXPECT_FALSE(image.isCached(11, 10));
}

TEST(StyleImageTest, ClearCacheAndNewBordersEmptyTheCache) {
    StyleImage image(framedPicture());
    image.scaled(20, 20);
    image.scaled(30, 20);
    image.clearCache();
    EXPECT_EQ(image.cacheSize(), 0u);
    image.scaled(20, 20);
    // Cached copies were scaled with the old borders, so new borders must not reuse them.
    image.setBorders(NineSlice{2, 2, 2, 2});
    EXPECT_EQ(image.cacheSize(), 0u);
}

}  // namespace
