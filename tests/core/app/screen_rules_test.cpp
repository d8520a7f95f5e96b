#include <gtest/gtest.h>

#include "core/app/app_state.h"
#include "core/app/screen_rules.h"
#include "platform/fake/fake_platform.h"

using klavo::platform::Rect;

TEST(VirtualScreen, EnclosesAllDisplays) {
    EXPECT_EQ(computeVirtualScreen({}, 800, 600), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(computeVirtualScreen({{0, 0, 1920, 1080}}, 800, 600), (Rect{0, 0, 1920, 1080}));
    // A second screen left of and above the primary one.
    EXPECT_EQ(computeVirtualScreen({{0, 0, 1920, 1080}, {-1280, -200, 1280, 1024}}, 1920, 1080),
              (Rect{-1280, -200, 3200, 1280}));
}

struct KeepCase {
    Rect before;
    Rect after;
    bool moved;
};

TEST(KeepOnPrimaryScreen, PullsWindowsBack) {
    const KeepCase cases[] = {
        {{100, 100, 200, 100}, {100, 100, 200, 100}, false},
        {{900, 700, 200, 100}, {824, 668, 200, 100}, true},
        {{-50, -10, 200, 100}, {0, 0, 200, 100}, true},
        // wider than the screen: the left edge wins
        {{10, 10, 1200, 100}, {0, 10, 1200, 100}, true},
    };
    for (const KeepCase& c : cases) {
        Rect r = c.before;
        EXPECT_EQ(keepOnPrimaryScreen(r, 1024, 768), c.moved);
        EXPECT_EQ(r, c.after);
    }
}

// A virtual screen of two displays, the second left of the first.
TEST(KeepInsideArea, PullsWindowsIntoAnAreaAwayFromTheOrigin) {
    const Rect area{-1280, 0, 3200, 1200};
    const KeepCase cases[] = {
        {{-1000, 100, 200, 100}, {-1000, 100, 200, 100}, false},
        {{-1400, 100, 200, 100}, {-1280, 100, 200, 100}, true},
        {{1900, 1150, 200, 100}, {1720, 1100, 200, 100}, true},
        // larger than the area: the top-left corner wins
        {{0, -20, 4000, 1300}, {-1280, 0, 4000, 1300}, true},
    };
    for (const KeepCase& c : cases) {
        Rect r = c.before;
        EXPECT_EQ(keepInsideArea(r, area), c.moved);
        EXPECT_EQ(r, c.after);
    }
}

TEST(WindowInsideScreen, BottomRightPixelDecides) {
    const Rect screen{0, 0, 1024, 768};
    EXPECT_TRUE(checkWindowInsideScreenRect({824, 668, 200, 100}, screen, false));
    // one pixel further right: the bottom-right pixel is outside
    EXPECT_FALSE(checkWindowInsideScreenRect({825, 668, 200, 100}, screen, false));
    EXPECT_FALSE(checkWindowInsideScreenRect({-1, 0, 200, 100}, screen, false));
    // allowed off screen: up to a whole window width beyond each edge
    EXPECT_TRUE(checkWindowInsideScreenRect({-200, 0, 200, 100}, screen, true));
    EXPECT_FALSE(checkWindowInsideScreenRect({-201, 0, 200, 100}, screen, true));
    EXPECT_TRUE(checkWindowInsideScreenRect({1024, 768, 200, 100}, screen, true));
}

TEST(PositionForCode, SixCornersOfTheWorkArea) {
    // A work area with a 40-pixel panel at the left and 30 at the bottom.
    const Rect work{40, 0, 984, 738};
    const struct {
        int code;
        int x, y;
    } cases[] = {
        {1034, 40, 0},
        {1035, 40 + (984 - 300) / 2, 0},
        {1036, 724, 0},
        {1037, 40, 638},
        {1038, 40 + (984 - 300) / 2, 638},
        {1039, 724, 638},
        {1040, 0, 0},
        {-1, 0, 0},
    };
    for (const auto& c : cases) {
        Rect r = positionForCode(c.code, work, 300, 100);
        EXPECT_EQ(r.x, c.x) << c.code;
        EXPECT_EQ(r.y, c.y) << c.code;
    }
}

// The screen went from 1600x1200 to 1024x768 (work area: a 32-pixel panel
// at the bottom): where the keyboard of 600x300 goes.
TEST(PlaceAfterDisplayChange, DockedToTheNewWorkAreaFreeIntoTheScreens) {
    const Rect work{0, 0, 1024, 736};
    const Rect screen{0, 0, 1024, 768};
    const struct {
        const char* what;
        Rect before;
        int lock;
        bool allowOffscreen;
        Rect after;
        bool moved;
    } cases[] = {
        {"docked bottom right", {1000, 900, 600, 300}, 1039, false, {424, 436, 600, 300}, true},
        {"docked top centre", {500, 0, 600, 300}, 1035, false, {212, 0, 600, 300}, true},
        {"docked and already there", {424, 436, 600, 300}, 1039, false, {424, 436, 600, 300}, false},
        {"free, left on the lost part", {1000, 900, 600, 300}, -1, false, {424, 468, 600, 300}, true},
        {"free, still inside", {100, 100, 600, 300}, -1, false, {100, 100, 600, 300}, false},
        {"off screen allowed, partly on it", {800, 600, 600, 300}, -1, true, {800, 600, 600, 300}, false},
        {"off screen allowed, wholly off", {1000, 900, 600, 300}, -1, true, {424, 468, 600, 300}, true},
    };
    for (const auto& c : cases) {
        Rect r = c.before;
        EXPECT_EQ(placeAfterDisplayChange(r, c.lock, work, screen, c.allowOffscreen), c.moved) << c.what;
        EXPECT_EQ(r, c.after) << c.what;
    }
}

TEST(UpdateVirtualScreen, TakesTheScreensTheSystemHasNow) {
    auto& fake = static_cast<klavo::platform::FakePlatform&>(klavo::platform::get());
    const auto screensBefore = fake.screens;
    fake.screens = {{0, 0, 1600, 1200}, {1600, 0, 1280, 1024}};
    updateVirtualScreen(1600, 1200);
    EXPECT_EQ(appState().virtualScreen, (Rect{0, 0, 2880, 1200}));
    // The second monitor unplugged.
    fake.screens = {{0, 0, 1600, 1200}};
    updateVirtualScreen(1600, 1200);
    EXPECT_EQ(appState().virtualScreen, (Rect{0, 0, 1600, 1200}));
    fake.screens = screensBefore;
}
