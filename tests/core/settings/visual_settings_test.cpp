// The Visual page's rules on a keyboard built on the recording platform: the
// steps of each value and their limits, the key size at screen resolution,
// the size presets and the item the size choice shows, the position step,
// and the values written with the profile afterwards.
#include "core/settings/visual_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/keyboard/mirelboard_test_support.h"
#include "core/keyboard/style_test_support.h"

using namespace boardtest;

namespace {

// ---- the arithmetic --------------------------------------------------------------------

struct StepCase {
    const char* what;
    // The stepper under test takes and returns a double. The rounding and transparency steppers
    // work on ints, so their lambdas truncate the value to int and widen the result back.
    std::function<double(double, Step)> step;
    double value;
    Step direction;
    double expected;
};

// Each value has its own step and range. The ratio steps by 0.05 within 0.5 to 1.5, and the margin
// by 0.02 within 0 to 0.3. Font size steps by 0.05 within 0 to 0.7, rounding by 10 within 0 to
// 100, and transparency by 10 within 0 to 90. Downward steps clamp at the floor, and rounding and
// transparency also clamp at the top. Margin and font size step up as long as they are below the
// ceiling, so 0.29 becomes 0.31 and 0.69 becomes 0.74. A ratio already below its floor, such as
// 0.4, is left where it is rather than raised.
TEST(VisualSteps, EachValueStepsWithinItsLimits) {
    const auto ratio = [](double v, Step s) { return steppedScaleRatio(v, s); };
    const auto spacing = [](double v, Step s) { return steppedSpacing(v, s); };
    const auto font = [](double v, Step s) { return steppedFontSize(v, s); };
    const auto rounding = [](double v, Step s) { return double(steppedRounding(int(v), s)); };
    const auto transparency = [](double v, Step s) { return double(steppedTransparency(int(v), s)); };
    const StepCase cases[] = {
        {"ratio down", ratio, 0.6, Step::Minus, 0.55},
        {"ratio down to the floor", ratio, 0.52, Step::Minus, 0.5},
        {"ratio at the floor", ratio, 0.5, Step::Minus, 0.5},
        {"ratio below the floor stays", ratio, 0.4, Step::Minus, 0.4},
        {"ratio up to the ceiling", ratio, 1.48, Step::Plus, 1.5},
        {"ratio at the ceiling", ratio, 1.5, Step::Plus, 1.5},
        // Margin and font size step in single precision.
        {"margin down", spacing, 0.04, Step::Minus, double(0.02f)},
        {"margin down stops at 0", spacing, 0.01, Step::Minus, 0.0},
        {"margin at 0", spacing, 0.0, Step::Minus, 0.0},
        {"margin up while below 0.3", spacing, 0.29, Step::Plus, double(0.31f)},
        {"margin at 0.3", spacing, 0.3, Step::Plus, 0.3},
        {"font down", font, 0.6, Step::Minus, double(0.55f)},
        {"font down stops at 0", font, 0.03, Step::Minus, 0.0},
        {"font at 0", font, 0.0, Step::Minus, 0.0},
        {"font up while below 0.7", font, 0.69, Step::Plus, double(0.74f)},
        {"font at 0.7", font, 0.7, Step::Plus, 0.7},
        {"rounding down", rounding, 40, Step::Minus, 30},
        {"rounding down to 0", rounding, 5, Step::Minus, 0},
        {"rounding at 0", rounding, 0, Step::Minus, 0},
        {"rounding up to 100", rounding, 95, Step::Plus, 100},
        {"rounding at 100", rounding, 100, Step::Plus, 100},
        {"transparency at 0", transparency, 0, Step::Minus, 0},
        {"transparency down", transparency, 10, Step::Minus, 0},
        {"transparency up", transparency, 80, Step::Plus, 90},
        {"transparency at 90", transparency, 90, Step::Plus, 90},
        {"transparency up stays within 90", transparency, 85, Step::Plus, 90},
    };
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the float-widened
    // expectations must match the single-precision result, not the nearby double.
    for (const StepCase& c : cases) EXPECT_DOUBLE_EQ(c.step(c.value, c.direction), c.expected) << c.what;
}

TEST(VisualSteps, MarginAndFontSizeStepInSinglePrecision) {
    // 0.6 - 0.05 in double precision is 0.55, in single precision 0.55f: the
    // stored values have always been the latter.
    EXPECT_NE(steppedFontSize(0.6, Step::Minus), 0.55);
    EXPECT_NE(steppedSpacing(0.04, Step::Minus), 0.02);
}

// Key size is counted in screen pixels, scaleX * dpi / 96, and moves one pixel per step within 16
// to 128 screen pixels. A step that would leave that range is refused, so 16.5 still steps down to
// 15.5 and 127.5 up to 128.5. At 192 dpi, 20 is 40 pixels and becomes 39 pixels, which is 19.5.
TEST(VisualSteps, KeySizeStepsOnePixelAtScreenResolution) {
    struct Case {
        double scaleX;
        int dpi;
        Step step;
        double expected;
    } cases[] = {
        {38, 96, Step::Minus, 37},    {38, 96, Step::Plus, 39},
        {16, 96, Step::Minus, 16},    {16.5, 96, Step::Minus, 15.5},  // only above 16
        {12, 96, Step::Minus, 12},    {127, 96, Step::Plus, 128},
        {128, 96, Step::Plus, 128},   {127.5, 96, Step::Plus, 128.5},  // only below 128
        {20, 192, Step::Minus, 19.5},                                  // 40 screen pixels become 39
        {8, 192, Step::Minus, 8},                                      // 16 screen pixels
        {64, 192, Step::Plus, 64},                                     // 128 screen pixels
        {38, 0, Step::Minus, 37},                                      // an unknown dpi counts as 96
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(steppedScaleX(c.scaleX, c.dpi, c.step), c.expected)
            << c.scaleX << " at " << c.dpi << " dpi";
    // 38 * 144 / 96 = 57 screen pixels.
    EXPECT_DOUBLE_EQ(screenKeySize(38, 144), 57);
}

TEST(VisualSteps, PositionMovesSixteenPixelsAndNotBelowZero) {
    struct Case {
        wxPoint from;
        PositionStep step;
        wxPoint expected;
    } cases[] = {
        {{100, 200}, PositionStep::Left, {84, 200}},
        {{100, 200}, PositionStep::Right, {116, 200}},
        {{100, 200}, PositionStep::Up, {100, 184}},
        {{100, 200}, PositionStep::Down, {100, 216}},
        {{10, 200}, PositionStep::Left, {0, 200}},
        {{100, 5}, PositionStep::Up, {100, 0}},
        // The moved coordinate comes to 0, the other one stays (a screen
        // left of or above the primary one has negative coordinates).
        {{-40, -40}, PositionStep::Right, {0, -40}},
        {{-40, -300}, PositionStep::Down, {-40, 0}},
        {{-500, 300}, PositionStep::Up, {-500, 284}},
    };
    // The step is printed as its integer value, since the enum has no stream operator here.
    for (const Case& c : cases) EXPECT_EQ(steppedPosition(c.from, c.step), c.expected) << int(c.step);
}

// The width is the screen width times the item's fraction, and the height follows the window's
// proportions, both truncated. For example, 1920 * 0.33 gives 633, and 633 * 300 / 1000 gives 189.
// If that height exceeds the screen, the screen height is used instead: 1024 * 800 / 700 gives a
// width of 1170. The user-defined item, the count itself and an empty window all give 0 by 0.
TEST(VisualSizeItems, PresetsFollowTheScreenWidthAndTheWindowProportions) {
    struct Case {
        int item;
        wxSize window, screen, expected;
    } cases[] = {
        {kSize100, {1000, 300}, {1920, 1080}, {1920, 576}},
        {kSize75, {1000, 300}, {1920, 1080}, {1440, 432}},
        {kSize66, {1000, 300}, {1920, 1080}, {1267, 380}},
        {kSize50, {1000, 300}, {1920, 1080}, {960, 288}},
        {kSize33, {1000, 300}, {1920, 1080}, {633, 189}},
        // Taller than the screen: the screen's height, the width in the
        // window's proportions.
        {kSize100, {800, 700}, {1280, 1024}, {1170, 1024}},
        {kSize75, {800, 700}, {1280, 1024}, {960, 840}},
        {kSizeUserDefined, {1000, 300}, {1920, 1080}, {0, 0}},
        {kSizeItemCount, {1000, 300}, {1920, 1080}, {0, 0}},
        {kSize50, {0, 0}, {1920, 1080}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeForItem(c.item, c.window, c.screen), c.expected) << "item " << c.item;
}

// The item is picked from width / screenWidth. 1900 of 1920 (about 0.99) still counts as full
// width, while exactly 0.975 and widths between or below the presets give the user-defined item. A
// screen width of 0 gives the user-defined item too.
TEST(VisualSizeItems, TheWindowWidthChoosesTheItemShown) {
    struct Case {
        int width, screenWidth, item;
    } cases[] = {
        {1920, 1920, kSize100},         {1900, 1920, kSize100},        {1440, 1920, kSize75},
        {1267, 1920, kSize66},          {960, 1920, kSize50},          {633, 1920, kSize33},
        {1872, 1920, kSizeUserDefined},  // exactly 0.975: outside
        {1200, 1920, kSizeUserDefined}, {300, 1920, kSizeUserDefined}, {500, 0, kSizeUserDefined},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeItemForWidth(c.width, c.screenWidth), c.item) << c.width << " of " << c.screenWidth;
    // One translation key per item, so the choice and the item numbers stay in step.
    EXPECT_EQ(sizeItemKeys().size(), size_t(kSizeItemCount));
}

// ---- on a keyboard ----------------------------------------------------------------------

class VisualSettingsTest : public BoardTest {
protected:
    // The board and the page are built on first use. The callback handed to the page counts each
    // call in relayouts_ and applies the board's profile, and the margin test checks that
    // afterwards the keys carry the new margin.
    VisualSettings& page() {
        if (!board_) makeBoard();
        if (!page_)
            page_ = std::make_unique<VisualSettings>(*board_, [this] {
                ++relayouts_;
                board_->applyProfile();
            });
        return *page_;
    }
    void TearDown() override {
        // The page goes first so it never outlives the board the base fixture tears down.
        page_.reset();
        BoardTest::TearDown();
    }

    std::unique_ptr<VisualSettings> page_;
    int relayouts_ = 0;
};

// The board starts at 38 units at 96 dpi, so one step down gives 37 and the window's client size
// follows the keyboard's. At 16 units the step is refused, scaleX stays, and no client size is
// sent. A step up from there still works.
TEST_F(VisualSettingsTest, SizeMinusShrinksTheWindowAndDoesNothingAtSixteenPixels) {
    VisualSettings& p = page();
    const wxSize before = host_.client;
    ASSERT_TRUE(p.stepSize(Step::Minus));
    EXPECT_DOUBLE_EQ(board_->scaleX(), 37.0);
    EXPECT_LT(host_.client.x, before.x);
    EXPECT_EQ(host_.client, board_->keyboardClientSize());

    board_->setScale(16.0, 0.0, false);
    board_->updateSize(true);
    // Counting the recorded client sizes shows the refused step sends none.
    const size_t resizes = host_.clientSizes.size();
    EXPECT_FALSE(p.stepSize(Step::Minus));
    EXPECT_DOUBLE_EQ(board_->scaleX(), 16.0);
    EXPECT_EQ(host_.clientSizes.size(), resizes);
    EXPECT_TRUE(p.stepSize(Step::Plus));
    EXPECT_DOUBLE_EQ(board_->scaleX(), 17.0);
}

// At 192 dpi the same 38 units are 76 screen pixels, so one pixel up is 77 pixels, or 38.5 units.
TEST_F(VisualSettingsTest, SizeStepsCountScreenPixels) {
    appState().screenDpi = 192;
    VisualSettings& p = page();
    EXPECT_DOUBLE_EQ(p.screenKeySize(), 76.0);
    ASSERT_TRUE(p.stepSize(Step::Plus));
    EXPECT_DOUBLE_EQ(p.screenKeySize(), 77.0);
    EXPECT_DOUBLE_EQ(board_->scaleX(), 38.5);
}

TEST_F(VisualSettingsTest, FullWidthPresetOnAShortScreenKeepsTheProportions) {
    VisualSettings& p = page();
    const klavo::platform::Rect before = host_.windowRect();
    const double ratio = board_->scaleRatio();
    // A primary screen so low that the full width would make the keyboard
    // taller than the screen.
    const wxSize screen(before.width * 3, before.height * 2);
    // Full width would be three times the window's width and thus three times its height, more
    // than the screen's double height. The height is therefore capped at the screen and the width
    // kept in proportion.
    ASSERT_TRUE(p.applySizeItem(kSize100, screen));

    const klavo::platform::Rect after = host_.windowRect();
    EXPECT_LE(after.height, screen.y);
    // One pixel is allowed for rounding when the height is derived from the width.
    EXPECT_GE(after.height, screen.y - 1);
    const int expectedWidth = screen.y * before.width / before.height;
    EXPECT_NEAR(after.width, expectedWidth, 1);
    EXPECT_NEAR(board_->scaleRatio(), ratio, 0.01);
    // At its current position.
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

// The starting window matches no preset, so the user-defined item is shown. Each preset lands
// within 2 pixels of its fraction of 1920 and is then the item reported. Choosing the user-defined
// item returns false and leaves the width alone.
TEST_F(VisualSettingsTest, PresetsSizeTheWindowAndTheChoiceShowsThem) {
    VisualSettings& p = page();
    const wxSize screen(1920, 1080);
    EXPECT_EQ(p.sizeItem(screen), kSizeUserDefined);
    for (int item : {kSize75, kSize66, kSize50, kSize33}) {
        ASSERT_TRUE(p.applySizeItem(item, screen)) << item;
        EXPECT_NEAR(host_.windowRect().width, screen.x * sizeItemFraction(item), 2) << item;
        EXPECT_EQ(p.sizeItem(screen), item);
    }
    const klavo::platform::Rect before = host_.windowRect();
    EXPECT_FALSE(p.applySizeItem(kSizeUserDefined, screen));
    EXPECT_EQ(host_.windowRect().width, before.width);
}

// The ratio starts at 0.6 and one step gives 0.65. Only the height grows, because scaleX and the
// width stay the same.
TEST_F(VisualSettingsTest, RatioChangesTheHeightOnly) {
    VisualSettings& p = page();
    const wxSize before = host_.client;
    ASSERT_TRUE(p.stepScaleRatio(Step::Plus));
    EXPECT_DOUBLE_EQ(board_->scaleRatio(), 0.65);
    EXPECT_DOUBLE_EQ(board_->scaleX(), 38.0);
    EXPECT_GT(host_.client.y, before.y);
    EXPECT_EQ(host_.client.x, before.x);

    // A ratio set straight to the 0.5 floor cannot be stepped lower.
    board_->setScale(0.0, 0.5, false);
    EXPECT_FALSE(p.stepScaleRatio(Step::Minus));
    EXPECT_DOUBLE_EQ(board_->scaleRatio(), 0.5);
}

// Stepping the margin also resets the vertical ratio, 2.0 here, to 1.0, and asks for one relayout
// through the page's callback. Once the margin reaches 0, a further step is refused and causes no
// relayout, so the count ends at 2 after two accepted steps.
TEST_F(VisualSettingsTest, MarginResetsTheVerticalRatioAndRebuildsTheKeys) {
    VisualSettings& p = page();
    board_->setSpacing(0.04, 2.0);
    ASSERT_GT(board_->keyCount(), 0);
    const KeyUnitRect before = board_->key(0)->unit;
    ASSERT_TRUE(p.stepSpacing(Step::Minus));
    EXPECT_DOUBLE_EQ(board_->spacingX(), double(0.02f));
    EXPECT_DOUBLE_EQ(board_->spacingRatio(), 1.0);
    EXPECT_EQ(relayouts_, 1);
    // The rebuilt keys carry the new margin: the first key starts 0.02 units
    // nearer its cell's edge and is 0.04 units wider.
    ASSERT_GT(board_->keyCount(), 0);
    const KeyUnitRect after = board_->key(0)->unit;
    EXPECT_NEAR(after.x, before.x - 0.02, 1e-6);
    EXPECT_NEAR(after.width, before.width + 0.04, 1e-6);

    ASSERT_TRUE(p.stepSpacing(Step::Minus));
    EXPECT_DOUBLE_EQ(board_->spacingX(), 0.0);
    EXPECT_FALSE(p.stepSpacing(Step::Minus));
    EXPECT_EQ(relayouts_, 2);
}

// Thirty presses are more than any range needs: 0 to 90 in tens is nine, and 0.5 to 1.5 in
// twentieths is twenty. Font size may pass 0.7 by less than one step, which is why it is only held
// below 0.75.
TEST_F(VisualSettingsTest, ButtonsNeverLeaveTheirRanges) {
    VisualSettings& p = page();
    // Thirty presses each way: every value ends at its limit and never
    // passed it on the way.
    for (int i = 0; i < 30; ++i) {
        p.stepRounding(Step::Plus);
        p.stepTransparency(Step::Plus);
        p.stepFontSize(Step::Plus);
        p.stepScaleRatio(Step::Plus);
        EXPECT_LE(board_->profile().keyRounding, 100);
        EXPECT_LE(board_->profile().transparency, 90);
        EXPECT_LT(board_->profile().fontSize, 0.75);
        EXPECT_LE(board_->scaleRatio(), 1.5);
    }
    EXPECT_EQ(board_->profile().keyRounding, 100);
    EXPECT_EQ(board_->profile().transparency, 90);
    EXPECT_DOUBLE_EQ(board_->scaleRatio(), 1.5);
    for (int i = 0; i < 30; ++i) {
        p.stepRounding(Step::Minus);
        p.stepTransparency(Step::Minus);
        p.stepFontSize(Step::Minus);
        p.stepScaleRatio(Step::Minus);
        EXPECT_GE(board_->profile().keyRounding, 0);
        EXPECT_GE(board_->profile().transparency, 0);
        EXPECT_GE(board_->profile().fontSize, 0.0);
        EXPECT_GE(board_->scaleRatio(), 0.5);
    }
    EXPECT_EQ(board_->profile().keyRounding, 0);
    EXPECT_EQ(board_->profile().transparency, 0);
    EXPECT_DOUBLE_EQ(board_->profile().fontSize, 0.0);
    EXPECT_DOUBLE_EQ(board_->scaleRatio(), 0.5);
}

// The page and the reading of Klavo.ini share their limits: whatever the
// buttons make, at either end of every range, comes back unchanged from the
// file.
TEST_F(VisualSettingsTest, WhatTheButtonsMakeComesBackFromTheFile) {
    // Store, board and page are dropped, dependents first, and reopened so each direction starts
    // from a fresh configuration. Forty presses take every value to its end of the range.
    for (Step direction : {Step::Plus, Step::Minus}) {
        SCOPED_TRACE(direction == Step::Plus ? "plus" : "minus");
        page_.reset();
        board_.reset();
        store_.reset();
        openStore();
        VisualSettings& p = page();
        for (int i = 0; i < 40; ++i) {
            p.stepScaleRatio(direction);
            p.stepSpacing(direction);
            p.stepFontSize(direction);
            p.stepRounding(direction);
            p.stepTransparency(direction);
        }
        const KeyboardProfile made = board_->profile();
        // Called for the saving it does; its text is not checked here.
        savedText();
        page_.reset();
        board_.reset();
        store_.reset();
        openStore();
        const KeyboardProfile read = readKeyboardProfile(config(), 0, false, 768);
        // Klavo.ini holds six significant digits.
        EXPECT_NEAR(read.scaleRatio, made.scaleRatio, 1e-6);
        EXPECT_NEAR(read.spacingX, made.spacingX, 1e-6);
        EXPECT_NEAR(read.spacingRatio, made.spacingRatio, 1e-6);
        EXPECT_NEAR(read.fontSize, made.fontSize, 1e-6);
        EXPECT_EQ(read.keyRounding, made.keyRounding);
        EXPECT_EQ(read.transparency, made.transparency);
    }
}

// At 0 a step down is refused and nothing reaches the window. A step up sets the profile, the
// painter and the host to 10. With the profile set straight to 90, a step up is refused and no
// second value is sent.
TEST_F(VisualSettingsTest, TransparencyReachesTheWindowAndStopsAtItsEnds) {
    VisualSettings& p = page();
    host_.transparencies.clear();
    EXPECT_FALSE(p.stepTransparency(Step::Minus));
    EXPECT_TRUE(host_.transparencies.empty());

    ASSERT_TRUE(p.stepTransparency(Step::Plus));
    EXPECT_EQ(board_->profile().transparency, 10);
    EXPECT_EQ(board_->painter().transparency(), 10);
    EXPECT_EQ(host_.transparencies, std::vector<int>{10});

    board_->profile().transparency = 90;
    EXPECT_FALSE(p.stepTransparency(Step::Plus));
    EXPECT_EQ(board_->profile().transparency, 90);
    EXPECT_EQ(host_.transparencies, std::vector<int>{10});
}

TEST_F(VisualSettingsTest, RoundingFontSizeAndSmoothingRedrawEveryKey) {
    VisualSettings& p = page();
    const int pointSize = board_->labelPointSize();
    // Clears every key's dirty flag and notes the refresh count. It returns true only if the press
    // marked every key dirty and the host was refreshed at least once more.
    const auto redrawnAfter = [this](const std::function<void()>& press) {
        for (const auto& key : board_->keys()) key->dirty = false;
        const int refreshes = host_.refreshes;
        press();
        bool allDirty = true;
        for (const auto& key : board_->keys()) allDirty = allDirty && key->dirty;
        return allDirty && host_.refreshes > refreshes;
    };
    EXPECT_TRUE(redrawnAfter([&] { p.stepRounding(Step::Plus); }));
    // Rounding starts at 40, so one step up gives 50.
    EXPECT_EQ(board_->painter().keyRounding(), 50);
    EXPECT_TRUE(redrawnAfter([&] { p.stepFontSize(Step::Minus); }));
    EXPECT_LT(board_->labelPointSize(), pointSize);
    EXPECT_TRUE(redrawnAfter([&] { p.setClearType(false); }));
    EXPECT_FALSE(p.clearType());
    EXPECT_FALSE(board_->painter().clearType());
}

// The page starts on the first style, so a step back is refused. Stepping forward selects the next
// style and sets the profile's style name and the host background. Selecting index count is out of
// range and leaves the last style chosen.
TEST_F(VisualSettingsTest, ColourSchemeStepsThroughTheListAndStopsAtItsEnds) {
    VisualSettings& p = page();
    const int count = board_->styles().size();
    ASSERT_GE(count, 2);
    ASSERT_EQ(p.styleIndex(), 0);
    EXPECT_FALSE(p.stepStyle(Step::Minus));
    ASSERT_TRUE(p.stepStyle(Step::Plus));
    EXPECT_EQ(p.styleIndex(), 1);
    EXPECT_EQ(board_->profile().styleName, board_->styles().at(1).name);
    EXPECT_EQ(host_.background, board_->styles().at(1).background);
    ASSERT_TRUE(p.selectStyle(count - 1));
    EXPECT_FALSE(p.stepStyle(Step::Plus));
    EXPECT_FALSE(p.selectStyle(count));
    EXPECT_EQ(p.styleIndex(), count - 1);

    // The names follow the user-interface language.
    const std::vector<wxString> en = p.styleNames("en"), de = p.styleNames("de");
    ASSERT_EQ(en.size(), size_t(count));
    ASSERT_EQ(de.size(), size_t(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(en[i], board_->styles().at(i).description("en"));
        EXPECT_EQ(de[i], board_->styles().at(i).description("de"));
    }
    // At least one description differs between the two languages, so the language really chooses
    // the names.
    EXPECT_NE(en, de);
}

// A style whose key faces cannot be read: choosing it keeps the style shown
// before, and "-" and "+" pass over it; the user is told once.
TEST_F(VisualSettingsTest, TheStyleButtonsPassOverAStyleThatCannotBeDrawn) {
    // Three style folders go into the application directory: "broken" has a key face that is not a
    // PNG, while "titanium" and "zest" share a valid 16 by 16 face.
    appState().appDir = dir_.path();
    const wxString styles = dir_.path() + "styles/";
    const std::string face = styletest::pngBytes(styletest::solidImage(16, 16, 90, 90, 90));
    styletest::writeBytes(styles + "broken/style.txt", "name=broken\n");
    styletest::writeBytes(styles + "broken/key00.png", "random bytes");
    styletest::writeBytes(styles + "titanium/style.txt", "name=titanium\n");
    styletest::writeBytes(styles + "titanium/key00.png", face);
    styletest::writeBytes(styles + "zest/style.txt", "name=zest\n");
    styletest::writeBytes(styles + "zest/key00.png", face);
    openStore();
    VisualSettings& p = page();
    const KeyboardStyleList& list = board_->styles();
    const int broken = list.styleIndexByName("broken", -1), titanium = list.styleIndexByName("titanium", -1),
              zest = list.styleIndexByName("zest", -1);
    ASSERT_EQ(broken + 1, titanium);  // folders in name order
    ASSERT_EQ(titanium + 1, zest);
    // The page starts on titanium, not on the unreadable style before it.
    ASSERT_EQ(p.styleIndex(), titanium);

    // Selecting the broken style returns true, but the page stays on titanium and one problem is
    // reported.
    EXPECT_TRUE(p.selectStyle(broken));
    EXPECT_EQ(p.styleIndex(), titanium);
    EXPECT_EQ(host_.problems.size(), 1u);
    // From titanium, a step back passes over the broken style to the one before it, and a step
    // forward passes over it again.
    EXPECT_TRUE(p.stepStyle(Step::Minus));
    EXPECT_EQ(p.styleIndex(), broken - 1);
    EXPECT_TRUE(p.stepStyle(Step::Plus));
    EXPECT_EQ(p.styleIndex(), titanium);
    EXPECT_TRUE(p.stepStyle(Step::Plus));
    EXPECT_EQ(p.styleIndex(), zest);
    // Passing over the broken style reports nothing more, so the user is told only once.
    EXPECT_EQ(host_.problems.size(), 1u);
    EXPECT_EQ(board_->profile().styleName, "zest");
}

// The page starts from a ratio of 0.6, rounding of 40, transparency of 0, a key size of 38 and the
// first style. One step each, plus ClearType off, gives the lines below.
TEST_F(VisualSettingsTest, ChangedValuesAreWrittenWithTheProfile) {
    openStore();
    VisualSettings& p = page();
    p.stepScaleRatio(Step::Plus);
    p.stepRounding(Step::Plus);
    p.stepTransparency(Step::Plus);
    p.stepSize(Step::Minus);
    p.stepStyle(Step::Plus);
    p.setClearType(false);

    const std::string text = savedText();
    const auto has = [&text](const std::string& line) {
        // Requiring a newline on both sides matches whole lines only, so "scalex=370" could not
        // pass for "scalex=37".
        return text.find("\n" + line + "\n") != std::string::npos;
    };
    EXPECT_TRUE(has("scale_ratio=0.65")) << text;
    EXPECT_TRUE(has("keyrounding=50"));
    EXPECT_TRUE(has("transparency=10"));
    EXPECT_TRUE(has("scalex=37"));
    EXPECT_TRUE(has("actstyle_name=" + board_->styles().at(1).name.ToStdString()));
    EXPECT_TRUE(has("usecleartype=0"));
}

}  // namespace
