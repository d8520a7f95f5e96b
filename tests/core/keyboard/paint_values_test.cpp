// Values and geometry of the key painter that need no display.
#include <gtest/gtest.h>

#include "core/keyboard/key_paint.h"
#include "core/keyboard/style_list.h"

namespace {

TEST(KeyPainterValuesTest, WindowAlphaForTransparency) {
    struct Case {
        int percent, alpha;
    };
    // The expected alphas match 255 * (100 - percent) / 100, truncated, with percent held to
    // 0..90: 30 gives 178.5, so 178; 95 is held at 90 and gives 25; -5 is held at 0 and gives 255.
    const Case cases[] = {{0, 255}, {30, 178}, {50, 127}, {90, 25}, {95, 25}, {-5, 255}};
    for (const Case& c : cases) EXPECT_EQ(KeyPainter::alphaForTransparency(c.percent), c.alpha) << c.percent;

    KeyboardStyleList styles;
    KeyPainter painter(styles);
    // A new painter starts at transparency 0, which is alpha 255, fully opaque.
    EXPECT_EQ(painter.transparency(), 0);
    EXPECT_EQ(painter.windowAlpha(), 255);
    painter.setTransparency(30);
    EXPECT_EQ(painter.windowAlpha(), 178);
    // Setting an out-of-range value clamps it, and 120 reads back as 90, the same top the static
    // conversion uses.
    painter.setTransparency(120);
    EXPECT_EQ(painter.transparency(), 90);
}

TEST(KeyPainterValuesTest, CornerRadiusFollowsKeyRounding) {
    KeyboardStyleList styles;
    KeyPainter painter(styles);
    EXPECT_EQ(painter.keyRounding(), 40);
    // The radius matches half the key height times the rounding percent: 50 / 2 * 40 / 100 = 10.
    EXPECT_EQ(painter.cornerRadius(50), 10);
    painter.setKeyRounding(0);
    EXPECT_EQ(painter.cornerRadius(50), 0);  // square keys
    painter.setKeyRounding(100);
    EXPECT_EQ(painter.cornerRadius(50), 25);  // half the key height
    EXPECT_EQ(painter.cornerRadius(31), 15);  // halves toward zero
    painter.setKeyRounding(150);
    // Rounding is held to 0..100, so 150 reads back as 100.
    EXPECT_EQ(painter.keyRounding(), 100);
}

TEST(KeyPainterValuesTest, LabelBoxUsesTheStyleFractions) {
    KeyboardStyleList styles;
    KeyPainter painter(styles);
    // With the style's default fractions the label box covers the whole key.
    EXPECT_EQ(painter.labelBox(wxSize(101, 51)), wxRect(0, 0, 101, 51));
    KeyboardStyle& s = styles.active();
    s.print_x_offset = 0.1;
    s.print_y_offset = 0.25;
    s.print_width = 0.75;
    s.print_height = 0.5;
    // Each side is the key size times its fraction, truncated: 101 * 0.1 = 10.1 gives x 10, 51 *
    // 0.25 = 12.75 gives y 12, 101 * 0.75 = 75.75 gives width 75 and 51 * 0.5 = 25.5 gives height
    // 25.
    EXPECT_EQ(painter.labelBox(wxSize(101, 51)), wxRect(10, 12, 75, 25));  // truncated
}

TEST(KeyPainterValuesTest, DwellSplitOnlyForHoveredKeysInDwellMode) {
    KeyboardStyleList styles;
    KeyPainter painter(styles);
    KeyPaintSpec key;
    key.hover = true;
    key.dwellProgress = 128;
    EXPECT_EQ(painter.dwellSplit(key, 100), -1);  // click mode
    painter.setDwellMode(true);
    // The split matches progress * width / 256: 128 * 100 / 256 = 50; a progress of 1 gives 0.39
    // and truncates to 0, and a negative progress means no split at all.
    EXPECT_EQ(painter.dwellSplit(key, 100), 50);
    key.dwellProgress = 0;
    EXPECT_EQ(painter.dwellSplit(key, 100), 0);
    key.dwellProgress = 256;
    EXPECT_EQ(painter.dwellSplit(key, 100), 100);
    key.dwellProgress = 1000;  // never past the right edge
    EXPECT_EQ(painter.dwellSplit(key, 100), 100);
    key.dwellProgress = 1;
    EXPECT_EQ(painter.dwellSplit(key, 100), 0);
    key.dwellProgress = -1;
    EXPECT_EQ(painter.dwellSplit(key, 100), -1);
    key.dwellProgress = 128;
    key.hover = false;
    EXPECT_EQ(painter.dwellSplit(key, 100), -1);
}

// Only a label wider than its space is scaled down, in proportion to the two widths, and zero
// space still yields one point.
TEST(KeyPainterValuesTest, ShrunkPointSize) {
    EXPECT_EQ(KeyPainter::shrunkPointSize(14, 50, 60), 14);  // fits
    EXPECT_EQ(KeyPainter::shrunkPointSize(14, 60, 60), 14);
    EXPECT_EQ(KeyPainter::shrunkPointSize(14, 160, 50), 4);   // 14 * 50 / 160
    EXPECT_EQ(KeyPainter::shrunkPointSize(14, 1000, 10), 1);  // never below one point
    EXPECT_EQ(KeyPainter::shrunkPointSize(14, 100, 0), 1);
}

TEST(KeyPainterValuesTest, ClearTypeSettingReportsChanges) {
    KeyboardStyleList styles;
    KeyPainter painter(styles);
    EXPECT_TRUE(painter.clearType());  // on by default
    EXPECT_EQ(painter.fontQuality(), FontQuality::ClearType);
    // setClearType reports whether the setting changed, so setting true again returns false.
    EXPECT_FALSE(painter.setClearType(true));
    EXPECT_TRUE(painter.setClearType(false));
    // With ClearType off the font quality falls back to antialiased.
    EXPECT_EQ(painter.fontQuality(), FontQuality::Antialiased);
}

TEST(KeyPainterValuesTest, DownMeansPressedOrLatched) {
    // A key counts as down when either its pressed or its latched flag is set.
    KeyPaintSpec key;
    EXPECT_FALSE(key.down());
    key.latched = true;
    EXPECT_TRUE(key.down());
    key.latched = false;
    key.pressed = true;
    EXPECT_TRUE(key.down());
    KeyPicture picture;
    EXPECT_TRUE(picture.dirty);  // a new key is drawn on its first paint
}

}  // namespace
