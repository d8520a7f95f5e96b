// The extended settings' rules: the two timing lists, the pair of right-click
// macro switches that exclude each other, the layout switches and hidden
// keys on a keyboard built on the recording platform, the outer border and
// the user colours reaching the keyboard.
#include "core/settings/extended_settings.h"

#include <gtest/gtest.h>

#include "core/config/global_settings.h"
#include "core/config/sv_manager.h"
#include "core/keyboard/mirelboard_test_support.h"

using namespace boardtest;

namespace {

// ---- timing lists ----------------------------------------------------------------------

TEST(ExTiming, ItemsShowTheListInMilliseconds) {
    // Labels pad values to three characters with leading spaces ("  0 ms", "250 ms"); longer
    // values such as 3000 are simply wider.
    const std::vector<wxString> clicks = exTimingItems(ExTiming::ClickDelay);
    ASSERT_EQ(clicks.size(), 8u);
    EXPECT_EQ(clicks.front(), "  0 ms");
    EXPECT_EQ(clicks[2], "250 ms");
    EXPECT_EQ(clicks.back(), "3000 ms");
    const std::vector<wxString> events = exTimingItems(ExTiming::KeyboardEventDelay);
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[3], "  5 ms");
    EXPECT_EQ(events.back(), " 50 ms");
}

TEST(ExTiming, AnEntryStoresItsPositionAndMillisecondsClampedToTheList) {
    struct Case {
        ExTiming timing;
        int index;     // asked for
        int position;  // stored
        int ms;
    } cases[] = {
        {ExTiming::ClickDelay, 0, 0, 0},          {ExTiming::ClickDelay, 3, 3, 500},
        {ExTiming::ClickDelay, 7, 7, 3000},       {ExTiming::ClickDelay, 8, 7, 3000},
        {ExTiming::ClickDelay, -1, 0, 0},         {ExTiming::KeyboardEventDelay, 4, 4, 10},
        {ExTiming::KeyboardEventDelay, 6, 6, 50}, {ExTiming::KeyboardEventDelay, 99, 6, 50},
    };
    // Indexes outside the list are clamped: ClickDelay 8 stores 7 (3000 ms), -1 stores 0,
    // KeyboardEventDelay 99 stores 6 (50 ms); the returned position, the read-back index and the
    // stored milliseconds must all agree.
    for (const Case& c : cases) {
        // A fresh settings object per case, so no case starts from another's position.
        GlobalKeyboardSettings s;
        EXPECT_EQ(setExTimingIndex(s, c.timing, c.index), c.position) << c.index;
        EXPECT_EQ(exTimingIndex(s, c.timing), c.position);
        // Each timing writes its own field of GlobalKeyboardSettings.
        const int ms = c.timing == ExTiming::ClickDelay ? s.clickDelayMs : s.keyboardEventDelayMs;
        EXPECT_EQ(ms, c.ms) << c.index;
    }
}

TEST(ExTiming, StepsStopAtBothEndsAndLeaveTheOtherTimingAlone) {
    GlobalKeyboardSettings s;
    // Stepping down from index 0 stays at 0; stepping up then gives index 1, which is 100 ms.
    EXPECT_EQ(stepExTiming(s, ExTiming::ClickDelay, -1), 0);  // "-" on the first entry
    EXPECT_EQ(stepExTiming(s, ExTiming::ClickDelay, 1), 1);
    EXPECT_EQ(s.clickDelayMs, 100);
    setExTimingIndex(s, ExTiming::KeyboardEventDelay, 6);
    // From the last index 6, "+" stays at 6 and "-" gives 5, which is 20 ms, while the click delay
    // keeps its 100 ms.
    EXPECT_EQ(stepExTiming(s, ExTiming::KeyboardEventDelay, 1), 6);  // "+" on the last entry
    EXPECT_EQ(stepExTiming(s, ExTiming::KeyboardEventDelay, -1), 5);
    EXPECT_EQ(s.keyboardEventDelayMs, 20);
    EXPECT_EQ(s.clickDelayMs, 100);
}

// ---- registry switches ---------------------------------------------------------------

class RegistrySwitchTest : public ::testing::Test {
protected:
    // Each test starts from a registry freshly built from svTable(), so switches set in one test
    // never reach another.
    void SetUp() override { registry_.init(svTable(), "/", false); }
    SVManager registry_;
};

TEST_F(RegistrySwitchTest, RightClickReturnAndCapitalizeExcludeEachOther) {
    // Switching Return on while Capitalize is on clears Capitalize, and the reverse; the two are
    // never both on.
    ASSERT_TRUE(setRegistrySwitch(registry_, SV_MACRO_RIGHT_CLICK_CAPITALIZE, true));
    ASSERT_TRUE(setRegistrySwitch(registry_, SV_MACRO_RIGHT_CLICK_RETURN, true));
    EXPECT_TRUE(registry_.getBool(SV_MACRO_RIGHT_CLICK_RETURN));
    EXPECT_FALSE(registry_.getBool(SV_MACRO_RIGHT_CLICK_CAPITALIZE));

    ASSERT_TRUE(setRegistrySwitch(registry_, SV_MACRO_RIGHT_CLICK_CAPITALIZE, true));
    EXPECT_TRUE(registry_.getBool(SV_MACRO_RIGHT_CLICK_CAPITALIZE));
    EXPECT_FALSE(registry_.getBool(SV_MACRO_RIGHT_CLICK_RETURN));

    // Unchecking one leaves the other unchecked: both may be off.
    ASSERT_TRUE(setRegistrySwitch(registry_, SV_MACRO_RIGHT_CLICK_CAPITALIZE, false));
    EXPECT_FALSE(registry_.getBool(SV_MACRO_RIGHT_CLICK_CAPITALIZE));
    EXPECT_FALSE(registry_.getBool(SV_MACRO_RIGHT_CLICK_RETURN));
}

TEST_F(RegistrySwitchTest, OtherSwitchesAreIndependentAndUnknownIdsRefused) {
    // Every switch is cleared first, so the checks below do not depend on the table's defaults.
    for (int id : extendedRegistrySwitches()) setRegistrySwitch(registry_, id, false);
    ASSERT_TRUE(setRegistrySwitch(registry_, SV_LOGO_DRAG, true));
    ASSERT_TRUE(setRegistrySwitch(registry_, SV_ALLOW_WINDOW_OFFSCREEN, true));
    ASSERT_TRUE(setRegistrySwitch(registry_, SV_MACRO_RIGHT_CLICK_RETURN, true));
    EXPECT_TRUE(registry_.getBool(SV_LOGO_DRAG));
    EXPECT_TRUE(registry_.getBool(SV_ALLOW_WINDOW_OFFSCREEN));
    // The alternative key hook stays off: setting the other switches leaves it untouched.
    EXPECT_FALSE(registry_.getBool(SV_ALTERNATIVE_KEYHOOK));
    // An id outside extendedRegistrySwitches() is refused with false.
    EXPECT_FALSE(setRegistrySwitch(registry_, 4242, true));
    // The list and its order are fixed; a change in either fails this check.
    EXPECT_EQ(extendedRegistrySwitches(),
              (std::vector<int>{SV_LOGO_DRAG, SV_MACRO_RIGHT_CLICK_RETURN, SV_MACRO_RIGHT_CLICK_CAPITALIZE,
                                SV_ALLOW_WINDOW_OFFSCREEN, SV_ALTERNATIVE_KEYHOOK}));
}

// ---- on a keyboard ---------------------------------------------------------------------

class ExtendedBoardTest : public BoardTest {};

TEST_F(ExtendedBoardTest, LayoutSwitchesSetOnlyTheirBit) {
    Mirelboard& b = makeBoard();
    // The profile may already carry other bits; each switch must change only its own.
    const std::uint32_t before = b.profile().layoutFlags2;
    for (ExLayoutBit bit : {ExLayoutBit::ReplaceCaps, ExLayoutBit::ReplaceTab, ExLayoutBit::CopyPaste,
                            ExLayoutBit::DeleteWordKey, ExLayoutBit::AdditionalReturn}) {
        setExLayoutBit(b, bit, true);
        EXPECT_TRUE(exLayoutBit(b, bit));
        // An ExLayoutBit value is its mask in layoutFlags2, so setting ORs it in and clearing
        // masks it out.
        EXPECT_EQ(b.profile().layoutFlags2, before | std::uint32_t(bit));
        setExLayoutBit(b, bit, false);
        EXPECT_EQ(b.profile().layoutFlags2, before & ~std::uint32_t(bit));
    }
}

TEST_F(ExtendedBoardTest, CopyPasteIsOfferedByTheLayoutsAvailability) {
    Mirelboard& b = makeBoard();
    // Only availableOptions[0] is read: a word carrying 0x800000 offers copy-paste, and a word
    // with only 0x40 does not.
    b.layout().availableOptions[0] = 0x800000;
    EXPECT_TRUE(copyPasteOffered(b));
    b.layout().availableOptions[0] = 0x40;
    EXPECT_FALSE(copyPasteOffered(b));
}

TEST_F(ExtendedBoardTest, HiddenKeysDisappearAtOnce) {
    Mirelboard& b = makeBoard();
    // Three modifier keys, one letter key that no hidden group covers, and the table's end record.
    useTable(b, {keyRec(vk::LControl), keyRec(vk::LMenu), keyRec(vk::LWin), keyRec('A'), endRec()});
    struct Case {
        HiddenKeys keys;
        int code;
    } cases[] = {
        {HiddenKeys::Control, vk::LControl}, {HiddenKeys::Alt, vk::LMenu}, {HiddenKeys::Windows, vk::LWin}};
    for (const Case& c : cases) {
        // Each setting changes the keys' visibility at once, with no rebuild in between; 'A' stays
        // visible throughout.
        setHiddenKeys(b, c.keys, true);
        EXPECT_TRUE(hiddenKeys(b, c.keys));
        ASSERT_NE(b.findKey(c.code), nullptr);
        EXPECT_FALSE(b.findKey(c.code)->visible) << c.code;
        EXPECT_TRUE(b.findKey('A')->visible);
        setHiddenKeys(b, c.keys, false);
        EXPECT_TRUE(b.findKey(c.code)->visible) << c.code;
    }
}

TEST_F(ExtendedBoardTest, OuterBorderStepsByTwoBetweenZeroAndSixteen) {
    Mirelboard& b = makeBoard();
    EXPECT_EQ(b.outerBorder(), 2);
    // From 2, each step adds 2 up to 16; the eighth step stays at 16.
    for (int expected : {4, 6, 8, 10, 12, 14, 16, 16}) EXPECT_EQ(b.stepOuterBorder(1), expected);
    // Eight steps of -2 take 16 down to 0, and a further step stays at 0.
    for (int i = 0; i < 8; ++i) b.stepOuterBorder(-1);
    EXPECT_EQ(b.outerBorder(), 0);
    EXPECT_EQ(b.stepOuterBorder(-1), 0);

    // The next build places the keys and sizes the window with it.
    b.stepOuterBorder(1);
    // 0 to 2 to 4; useTable builds the keys, so 'A' sits 4 pixels in from the edge.
    b.stepOuterBorder(1);  // 4
    useTable(b, {keyRec('A'), endRec()});
    EXPECT_EQ(b.findKey('A')->offsetX, 4);
    const wxSize withFour = b.keyboardClientSize();
    b.stepOuterBorder(-1);  // 2
    // Border 4 to 2 takes 2 pixels off each side: 4 less in width and in height after the rebuild.
    b.rebuildKeys();
    EXPECT_EQ(b.keyboardClientSize(), withFour - wxSize(4, 4));
}

TEST_F(ExtendedBoardTest, AUserColourRepaintsTheKeyboardWhileTheUserSchemeIsActive) {
    Mirelboard& b = makeBoard();
    UserColourScheme scheme;
    b.selectStyle(1);  // "blue"
    const int refreshes = host_.refreshes;
    // The user theme's style always takes the colour, but while style 1 is active the host is
    // neither recoloured nor refreshed.
    setUserColour(b, scheme, UserColourScheme::Background, wxColour(9, 8, 7));
    EXPECT_EQ(b.styles().at(KeyboardStyleList::kUserDefinedTheme).background, wxColour(9, 8, 7));
    EXPECT_EQ(host_.background, b.styles().at(1).background);  // another style shows: no change
    EXPECT_EQ(host_.refreshes, refreshes);

    b.selectStyle(KeyboardStyleList::kUserDefinedTheme);
    // An alpha of 0 is dropped: the scheme keeps only the red, green and blue parts.
    setUserColour(b, scheme, UserColourScheme::KeyBackground, wxColour(1, 2, 3, 0));
    EXPECT_EQ(scheme.keyBackground, wxColour(1, 2, 3));  // alpha is not a colour of the scheme
    EXPECT_EQ(b.styles().active().sets[0].face, wxColour(1, 2, 3));
    // The host now shows the background set earlier, 9,8,7, because the user theme is active.
    EXPECT_EQ(host_.background, wxColour(9, 8, 7));
    EXPECT_GT(host_.refreshes, refreshes);
}

}  // namespace
