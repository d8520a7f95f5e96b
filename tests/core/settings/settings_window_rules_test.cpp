/*
 * Checks the settings-window rules without opening any window. settingsPages gives the page list
 * with and without the debug page, along with each page's refresh bit and whether it refreshes
 * when selected. settingsWindowGeometry turns a stored position and size into a usable window on a
 * given screen. wrappedIndex steps an index around a list of a given length.
 */
#include "core/settings/settings_window_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsPages, VisualComesFirstAndDiagnosisOnlyWithDebug) {
    const auto plain = settingsPages(false);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.front().id, SettingsPageId::Visual);
    for (const auto& page : plain) EXPECT_NE(page.id, SettingsPageId::Diagnosis);

    const auto debug = settingsPages(true);
    // Debug mode adds exactly one page and puts Diagnosis in front of Visual, so Visual moves to
    // the second place.
    ASSERT_EQ(debug.size(), plain.size() + 1);
    EXPECT_EQ(debug.front().id, SettingsPageId::Diagnosis);
    EXPECT_EQ(debug[1].id, SettingsPageId::Visual);
}

TEST(SettingsPages, KeepTheirOrderAndRefreshBits) {
    const auto pages = settingsPages(true);
    // The fixed order: each page comes after the ones before it in the enum.
    for (size_t i = 1; i < pages.size(); ++i) EXPECT_LT(int(pages[i - 1].id), int(pages[i].id));
    for (const auto& page : pages) {
        switch (page.id) {
        case SettingsPageId::Visual: EXPECT_EQ(page.refreshBit, kRefreshVisual); break;
        case SettingsPageId::Layout: EXPECT_EQ(page.refreshBit, kRefreshLayout); break;
        case SettingsPageId::ClickMode:
            EXPECT_EQ(page.refreshBit, kRefreshClickMode);
            EXPECT_TRUE(page.refreshOnSelect);
            break;
        case SettingsPageId::Dictionary:
            EXPECT_EQ(page.refreshBit, kRefreshDictionary);
            EXPECT_TRUE(page.refreshOnSelect);
            break;
        // The word options may change by other ways; unsaved macro edits
        // stay when the user goes to another page and back.
        case SettingsPageId::WordPrediction: EXPECT_TRUE(page.refreshOnSelect); break;
        case SettingsPageId::TextMacros: EXPECT_FALSE(page.refreshOnSelect); break;
        case SettingsPageId::Misc:
            EXPECT_EQ(page.refreshBit, kRefreshMisc);
            EXPECT_TRUE(page.refreshOnSelect);
            break;
        case SettingsPageId::Diagnosis:
            EXPECT_EQ(page.refreshBit, kRefreshDiagnosis);
            EXPECT_TRUE(page.refreshOnSelect);
            break;
        default: break;
        }
    }
}

struct GeometryCase {
    const char* name;
    StoredWindowGeometry stored;
    StoredWindowGeometry expected;
};

// The screen is 1024 by 768, the default size 620 by 375, and the last two arguments give 200 by
// 150. A size that is negative, smaller than that, or far beyond the screen is replaced by the
// default size rather than clamped. The window is then moved fully onto the screen: x 5000 becomes
// 1024 - 620 = 404, and y 3000 becomes 768 - 375 = 393. A stored -1, -1 is kept as it is, but a y
// of -1 next to a stored x is clamped to 0.
TEST(SettingsWindowGeometry, OpensOnTheScreenAtAUsableSize) {
    const klavo::platform::Rect screen{0, 0, 1024, 768};
    const StoredWindowGeometry defaults{-1, -1, 620, 375};
    const GeometryCase cases[] = {
        {"fresh configuration", {-1, -1, 620, 375}, {-1, -1, 620, 375}},
        {"stored and inside", {100, 50, 700, 400}, {100, 50, 700, 400}},
        {"right of the screen", {5000, 100, 620, 375}, {404, 100, 620, 375}},
        {"above and left", {-900, -900, 620, 375}, {0, 0, 620, 375}},
        {"absurdly large", {10, 10, 40000, 30000}, {10, 10, 620, 375}},
        {"too small to use", {10, 10, 3, 2}, {10, 10, 620, 375}},
        {"negative size", {10, 10, -5, 200}, {10, 10, 620, 375}},
        {"large and off-screen", {3000, 3000, 99999, 99999}, {404, 393, 620, 375}},
        {"only x stored", {2000, -1, 620, 375}, {404, 0, 620, 375}},
    };
    for (const auto& c : cases) {
        const StoredWindowGeometry g = settingsWindowGeometry(c.stored, defaults, screen, 200, 150);
        // The case name is streamed into each failure message so the broken case can be told
        // apart.
        EXPECT_EQ(g.x, c.expected.x) << c.name;
        EXPECT_EQ(g.y, c.expected.y) << c.name;
        EXPECT_EQ(g.width, c.expected.width) << c.name;
        EXPECT_EQ(g.height, c.expected.height) << c.name;
    }
}

// A zero stored size takes the 620 by 375 default, which does not fit a 480 by 320 screen and so
// is cut to exactly the screen's size.
TEST(SettingsWindowGeometry, DefaultSizeShrinksToASmallScreen) {
    const StoredWindowGeometry g =
        settingsWindowGeometry({-1, -1, 0, 0}, {-1, -1, 620, 375}, {0, 0, 480, 320}, 200, 150);
    EXPECT_EQ(g.width, 480);
    EXPECT_EQ(g.height, 320);
}

// With three entries, stepping forward from the last index lands on 0 and stepping back from 0
// lands on 2. A list of one stays at 0, and an empty list gives 0 even from start 5.
TEST(WrappedIndex, WrapsAtBothEnds) {
    EXPECT_EQ(wrappedIndex(2, 1, 3), 0);
    EXPECT_EQ(wrappedIndex(0, -1, 3), 2);
    EXPECT_EQ(wrappedIndex(1, 1, 3), 2);
    EXPECT_EQ(wrappedIndex(0, 1, 1), 0);
    EXPECT_EQ(wrappedIndex(5, 1, 0), 0);
}

}  // namespace
