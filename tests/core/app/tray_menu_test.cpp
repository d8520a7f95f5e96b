// The tray menu without a panel: entries, separators, check marks and the
// texts of the current language.
#include <gtest/gtest.h>

#include "core/app/tray_menu.h"
#include "support/scoped_texts.h"

namespace {

using Kind = TrayMenuEntry::Kind;

// The menu written as one line: ids, "-" for separators, "*" after a
// checked entry.
std::string shape(const std::vector<TrayMenuEntry>& menu) {
    // The one-line picture lets a whole menu be compared with a single string, for example "10002*
    // 10003 - 10000 ...".
    std::string s;
    for (const TrayMenuEntry& e : menu) {
        // A space goes only between items, never before the first.
        if (!s.empty()) s += ' ';
        if (e.kind == Kind::Separator) {
            s += '-';
            continue;
        }
        s += std::to_string(e.id);
        if (e.checked) s += '*';
    }
    return s;
}

// A profile index and inside flag passed to buildTrayMenu, and the shape the menu must have.
struct MenuCase {
    int profile;
    bool inside;
    const char* shape;
};

class TrayMenuShapeTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(TrayMenuShapeTest, EntriesSeparatorsAndCheckMarks) {
    ScopedTexts texts("en");
    const MenuCase& c = GetParam();
    // Entry 10005 appears only when inside is false, which makes 8 entries instead of 7; the three
    // separators never change.
    const auto menu = buildTrayMenu({c.profile, c.inside});
    EXPECT_EQ(shape(menu), c.shape);
    int separators = 0, entries = 0;
    // One pass counts both kinds by choosing which counter to increment.
    for (const auto& e : menu) (e.kind == Kind::Separator ? separators : entries)++;
    EXPECT_EQ(separators, 3);
    EXPECT_EQ(entries, c.inside ? 7 : 8);
}

// Profile 0 checks 10002 and profile 1 checks 10003.
INSTANTIATE_TEST_SUITE_P(
    States, TrayMenuShapeTest,
    ::testing::Values(MenuCase{0, true, "10002* 10003 - 10000 10001 - 10004 10011 - 10012"},
                      MenuCase{1, true, "10002 10003* - 10000 10001 - 10004 10011 - 10012"},
                      MenuCase{1, false, "10002 10003* - 10000 10001 - 10005 10004 10011 - 10012"},
                      // A profile index the menu does not know checks neither.
                      MenuCase{5, true, "10002 10003 - 10000 10001 - 10004 10011 - 10012"}));

TEST(TrayMenuTest, TextsFollowTheLanguage) {
    {
        ScopedTexts texts("en");
        // With inside false the order is 10002, 10003, -, 10000, 10001, -, 10005, 10004, 10011, -,
        // 10012, so index 6 is 10005 and index 8 is 10011.
        const auto menu = buildTrayMenu({0, false});
        EXPECT_EQ(menu[0].text, "Profile 1");
        EXPECT_EQ(menu[3].text, "Settings");
        EXPECT_EQ(menu[4].text, "Settings (extended)");
        EXPECT_EQ(menu[6].text, "Reset window position");
        EXPECT_EQ(menu[8].text, "Show help");
        EXPECT_EQ(menu.back().text, "Quit Klavo");
    }
    {
        ScopedTexts texts("de");
        // With inside true 10005 is gone, but it comes after index 3, so menu[3] is still the
        // settings entry.
        const auto menu = buildTrayMenu({0, true});
        EXPECT_EQ(menu[3].text, "Einstellungen");
        EXPECT_EQ(menu.back().text, "Klavo beenden");
    }
}

TEST(TrayMenuTest, ChangedStateChangesTheMenu) {
    ScopedTexts texts("en");
    // Menus compare by value, so an equal state must build an equal menu and a changed profile or
    // flag a different one.
    EXPECT_EQ(buildTrayMenu({0, true}), buildTrayMenu({0, true}));
    EXPECT_NE(buildTrayMenu({0, true}), buildTrayMenu({1, true}));
    EXPECT_NE(buildTrayMenu({0, true}), buildTrayMenu({0, false}));
}

TEST(TrayMenuTest, TooltipAndCommandRange) {
    EXPECT_EQ(trayTooltip("1.2.3.4"), "Klavo V1.2.3.4");
    // The boundaries 9999 and 10013 fail and 10000 and 10012 pass, so tray commands run from 10000
    // through 10012.
    for (int id : {10000, 10005, 10006, 10010, 10012}) EXPECT_TRUE(isTrayCommand(id)) << id;
    for (int id : {0, 9999, 10013}) EXPECT_FALSE(isTrayCommand(id)) << id;
}

}  // namespace
