/*
 * Tests how GlobalKeyboardSettings reads, snaps and writes the keyboard options through a
 * ConfigStore backed by an INI file in a temporary directory. Most tests write a text to the file,
 * open a store on it through readFrom and check the fields that come out. The round trip writes
 * with one store inside a scope and reads with a second store opened after the first is destroyed.
 * Timing keys are checked against their value lists through snapToList, switches against the
 * exactly-1 rule, and window geometry against the per-window keys and defaults in the group UI.
 */
#include <gtest/gtest.h>

#include <string>

#include "config_test_support.h"
#include "core/config/config_store.h"
#include "core/config/global_settings.h"

namespace {

// Opens a store on a file holding text and reads the keyboard keys from it.
GlobalKeyboardSettings readFrom(const TempDir& dir, const std::string& text) {
    // The caller owns dir, so the file outlives the store made here; writing it before the store
    // is created means the store is opened on this text.
    const wxString path = dir / "Klavo.ini";
    writeFile(path, text);
    ConfigStore store("Klavo", "Norvex", path);
    GlobalKeyboardSettings settings;
    // Fields whose keys are missing from the text keep the values a default-constructed
    // GlobalKeyboardSettings has.
    settings.read(store.config());
    return settings;
}

}  // namespace

// ---- snapping of the four timing keys ------------------------------------------------

struct SnapCase {
    // The INI key, written at the start of a one-line file.
    const char* key;
    // The raw text after "=", kept as text so junk and numbers beyond the range of long can be
    // stored.
    const char* stored;
    // Expected milliseconds after snapping, always an entry of the key's list.
    int value;
    // Expected position of that entry in the key's list.
    int index;
};

class TimingSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(TimingSnap, StoredValueIsSnappedIntoItsList) {
    const SnapCase& c = GetParam();
    TempDir dir;
    // Builds a one-line file such as "dwelldelayms=101\n".
    const GlobalKeyboardSettings s = readFrom(dir, std::string(c.key) + "=" + c.stored + "\n");
    const std::string key = c.key;
    int value = 0, index = 0;
    // Picks the millisecond field and its index by key. A key matching none of the four leaves
    // both at 0.
    if (key == "dwelldelayms") value = s.dwellDelayMs, index = s.dwellDelayIndex;
    if (key == "clickdelayms") value = s.clickDelayMs, index = s.clickDelayIndex;
    if (key == "keyboardevent_delay_ms") value = s.keyboardEventDelayMs, index = s.keyboardEventDelayIndex;
    if (key == "scanautodelayms") value = s.scanAutoDelayMs, index = s.scanAutoDelayIndex;
    // Values between entries go up to the next entry: for dwelldelayms, 101 becomes 150 at index 1
    // and 650 becomes 700 at index 8. Values past the last entry become the last entry (5001 gives
    // 5000 at index 19). Text beyond the range of long, negative numbers and junk give the default
    // (700 at index 8).
    EXPECT_EQ(value, c.value) << c.key << "=" << c.stored;
    EXPECT_EQ(index, c.index) << c.key << "=" << c.stored;
}

// Below, on, between and above each list, the largest numbers, negative
// numbers and junk.  Above the list: the last entry (a raw 100000 ms pause
// between key events froze the keyboard with a key held down); negative or
// junk: the default.
INSTANTIATE_TEST_SUITE_P(
    Lists, TimingSnap,
    ::testing::Values(
        SnapCase{"dwelldelayms", "0", 100, 0}, SnapCase{"dwelldelayms", "101", 150, 1},
        SnapCase{"dwelldelayms", "650", 700, 8}, SnapCase{"dwelldelayms", "1001", 1500, 12},
        SnapCase{"dwelldelayms", "5000", 5000, 19}, SnapCase{"dwelldelayms", "5001", 5000, 19},
        SnapCase{"dwelldelayms", "10000", 5000, 19}, SnapCase{"dwelldelayms", "2147483647", 5000, 19},
        SnapCase{"dwelldelayms", "99999999999", 700, 8}, SnapCase{"dwelldelayms", "-30", 700, 8},
        SnapCase{"dwelldelayms", "nan", 700, 8}, SnapCase{"dwelldelayms", "1e9", 700, 8},
        SnapCase{"dwelldelayms", "abc", 700, 8}, SnapCase{"clickdelayms", "0", 0, 0},
        SnapCase{"clickdelayms", "1", 100, 1}, SnapCase{"clickdelayms", "2500", 3000, 7},
        SnapCase{"clickdelayms", "3001", 3000, 7}, SnapCase{"clickdelayms", "2147483647", 3000, 7},
        SnapCase{"clickdelayms", "-1", 0, 0}, SnapCase{"clickdelayms", "NaN", 0, 0},
        SnapCase{"clickdelayms", "x", 0, 0}, SnapCase{"keyboardevent_delay_ms", "0", 0, 0},
        SnapCase{"keyboardevent_delay_ms", "3", 5, 3}, SnapCase{"keyboardevent_delay_ms", "50", 50, 6},
        SnapCase{"keyboardevent_delay_ms", "51", 50, 6}, SnapCase{"keyboardevent_delay_ms", "100000", 50, 6},
        SnapCase{"keyboardevent_delay_ms", "2147483647", 50, 6},
        SnapCase{"keyboardevent_delay_ms", "-2147483648", 0, 0},
        SnapCase{"keyboardevent_delay_ms", "nan", 0, 0}, SnapCase{"keyboardevent_delay_ms", "", 0, 0},
        SnapCase{"scanautodelayms", "299", 300, 0}, SnapCase{"scanautodelayms", "1001", 1200, 6},
        SnapCase{"scanautodelayms", "2000", 2000, 10}, SnapCase{"scanautodelayms", "2001", 2000, 10},
        SnapCase{"scanautodelayms", "2147483647", 2000, 10}, SnapCase{"scanautodelayms", "-5", 1000, 5},
        SnapCase{"scanautodelayms", "inf", 1000, 5}, SnapCase{"scanautodelayms", "1 000", 1000, 5}));

// For each of the four lists, snapping any value from 0 up to the largest 32-bit int, with the
// first entry as fallback, must give a valid index whose entry equals the snapped value and never
// lies past the last entry.
TEST(TimingSnap, EveryListHasAnEntryForEveryValue) {
    for (const std::vector<long>* list :
         {&keyboardEventDelayList(), &dwellDelayList(), &clickDelayList(), &scanAutoDelayList()}) {
        // Probes both ends of the range and the values around the last entry, where snapping
        // switches from rounding up to clamping.
        for (long value : {0L, 1L, list->back() - 1, list->back(), list->back() + 1, 0x7FFFFFFFL}) {
            const SnappedValue s = snapToList(value, *list, list->front());
            ASSERT_GE(s.index, 0);
            EXPECT_EQ(s.value, (*list)[s.index]);
            EXPECT_LE(s.value, list->back());
        }
    }
}

TEST(TimingSnap, DefaultsSitOnTheirListEntries) {
    GlobalKeyboardSettings s;
    // Copy taken before snapping, so the comparison shows whether snapTimings moved any index.
    const GlobalKeyboardSettings before = s;
    s.snapTimings();
    EXPECT_EQ(s.dwellDelayIndex, before.dwellDelayIndex);
    EXPECT_EQ(s.scanAutoDelayIndex, before.scanAutoDelayIndex);
    EXPECT_EQ(s.clickDelayIndex, before.clickDelayIndex);
    EXPECT_EQ(s.keyboardEventDelayIndex, before.keyboardEventDelayIndex);
    // These defaults match what junk produced above: 700 at index 8 for dwell and 1000 at index 5
    // for scan.
    EXPECT_EQ(dwellDelayList()[s.dwellDelayIndex], 700);
    EXPECT_EQ(scanAutoDelayList()[s.scanAutoDelayIndex], 1000);
}

// ---- switches: true only when stored as exactly 1 -----------------------------------

struct FlagCase {
    // Text stored under both "autorepeat" and "autospace".
    const char* stored;
    // Expected autoRepeat, whose default is false.
    bool whenDefaultFalse;
    // Expected autoSpace, whose default is true; it differs from the column before only where the
    // text is not read as a number.
    bool whenDefaultTrue;
};

class StoredFlag : public ::testing::TestWithParam<FlagCase> {};

TEST_P(StoredFlag, IsTrueOnlyForExactlyOneAndTakesTheDefaultForNonNumbers) {
    const FlagCase& c = GetParam();
    TempDir dir;
    // "/autorepeat" defaults to 0, "/autospace" to 1.
    const GlobalKeyboardSettings s =
        readFrom(dir, std::string("autorepeat=") + c.stored + "\nautospace=" + c.stored + "\n");
    // "01" and " 1 " still count as 1. "2" and "-1" are numbers other than 1, so they give false
    // even for the key whose default is true. "true", "abc", "" and "1.0" are no numbers, so each
    // key keeps its default.
    EXPECT_EQ(s.autoRepeat, c.whenDefaultFalse) << "'" << c.stored << "'";
    EXPECT_EQ(s.autoSpace, c.whenDefaultTrue) << "'" << c.stored << "'";
}

INSTANTIATE_TEST_SUITE_P(Values, StoredFlag,
                         ::testing::Values(FlagCase{"1", true, true}, FlagCase{"0", false, false},
                                           FlagCase{"2", false, false}, FlagCase{"-1", false, false},
                                           FlagCase{"01", true, true}, FlagCase{" 1 ", true, true},
                                           FlagCase{"true", false, true}, FlagCase{"abc", false, true},
                                           FlagCase{"", false, true}, FlagCase{"1.0", false, true}));

// ---- other values ------------------------------------------------------------------

TEST(GlobalKeyboardSettings, ValuesThatAreNoNumbersOrOutOfRangeGiveTheDefault) {
    TempDir dir;
    // Each key falls back on its own. act_profile 5 and clickmode 9 are out of range and give 0,
    // "x1" gives clickSoundMode 1, "12x" is not read as 12 and gives 122, and a number beyond the
    // range of long gives 123.
    const GlobalKeyboardSettings s =
        readFrom(dir,
                 "act_profile=5\nclickmode=9\ndwelldelayms=abc\nclicksoundmode=x1\n"
                 "scancode_action=12x\nscancode_advance=99999999999\n");
    EXPECT_EQ(s.actProfile, 0);
    EXPECT_EQ(s.clickMode, 0);
    EXPECT_EQ(s.dwellDelayMs, 700);
    EXPECT_EQ(s.dwellDelayIndex, 8);
    EXPECT_EQ(s.clickSoundMode, 1);
    EXPECT_EQ(s.scancodeAction, 122);
    EXPECT_EQ(s.scancodeAdvance, 123);
}

TEST(GlobalKeyboardSettings, StoredValuesRoundTrip) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    GlobalKeyboardSettings written;
    written.actProfile = 1;
    written.clickMode = 3;
    written.keyboardEventDelayMs = 20;
    written.dwellDelayMs = 2500;
    written.clickDelayMs = 750;
    written.scanAutoDelayMs = 1800;
    written.scancodeAction = 32;
    written.scancodeAdvance = 13;
    written.autoRepeat = written.shiftedOnRightClick = written.autoClickOnMouseLeave = true;
    written.obeyCapitalMacroKey = false;
    written.playSound = true;
    written.clickSoundMode = 0;
    // A non-ASCII character in the path checks that the text survives writing and reading as
    // UTF-8.
    written.clickSoundPathname = wxString::FromUTF8("/home/zoë/klik.wav");
    written.displayLogo = false;
    written.touchScreen = written.visualizeKeyPresses = written.alternativeDeleteWord = true;
    written.useClearType = written.autoSpace = written.autoSpaceRemove = written.autoCapitalize = false;
    {
        // This store lives only inside the braces, so it is destroyed before the second store
        // opens the same file; write returns true when a configuration is present.
        ConfigStore store("Klavo", "Norvex", path);
        ASSERT_TRUE(written.write(store.config()));
    }
    ConfigStore store("Klavo", "Norvex", path);
    GlobalKeyboardSettings read;
    read.read(store.config());
    EXPECT_EQ(read.actProfile, 1);
    EXPECT_EQ(read.clickMode, 3);
    EXPECT_EQ(read.keyboardEventDelayMs, 20);
    // The index is derived again on reading: 20 ms is entry 5 of the keyboard-event list, which
    // lies between 5 ms at index 3 and 50 ms at index 6.
    EXPECT_EQ(read.keyboardEventDelayIndex, 5);
    EXPECT_EQ(read.dwellDelayMs, 2500);
    EXPECT_EQ(read.clickDelayMs, 750);
    EXPECT_EQ(read.scanAutoDelayMs, 1800);
    EXPECT_EQ(read.scancodeAction, 32);
    EXPECT_EQ(read.scancodeAdvance, 13);
    EXPECT_TRUE(read.autoRepeat && read.shiftedOnRightClick && read.autoClickOnMouseLeave && read.playSound);
    EXPECT_TRUE(read.touchScreen && read.visualizeKeyPresses && read.alternativeDeleteWord);
    EXPECT_FALSE(read.obeyCapitalMacroKey || read.displayLogo || read.useClearType || read.autoSpace ||
                 read.autoSpaceRemove || read.autoCapitalize);
    EXPECT_EQ(read.clickSoundMode, 0);
    EXPECT_EQ(read.clickSoundPathname, wxString::FromUTF8("/home/zoë/klik.wav"));
    // displayLogo is stored under "/logosettings". The fallback -1 shows the key was actually
    // written, with the value 0.
    EXPECT_EQ(readNumber(store.config(), "/logosettings", -1), 0);
}

// With no configuration, read leaves every field as it was and write returns false.
TEST(GlobalKeyboardSettings, NothingChangesWithoutConfiguration) {
    GlobalKeyboardSettings s;
    s.dwellDelayMs = 123;
    s.read(nullptr);
    EXPECT_EQ(s.dwellDelayMs, 123);
    EXPECT_FALSE(s.write(nullptr));
}

// ---- window geometry ----------------------------------------------------------------

TEST(WindowGeometry, DefaultsAndKeysOfTheFourWindows) {
    // For each window: its key set, the expected names of its x and h keys, and the geometry read
    // when nothing is stored.
    const struct {
        const WindowGeometryKeys* keys;
        const char* x;
        const char* h;
        WindowGeometry defaults;
    } cases[] = {
        {&kMainWindowGeometry, "/UI/mainx", "/UI/mainh", {-1, -1, 600, 300}},
        {&kMinimizeWindowGeometry, "/UI/minimize_x", "/UI/minimize_h", {-1, -1, 112, 80}},
        {&kSettingsWindowGeometry, "/UI/settingsx", "/UI/settingsh", {-1, -1, 620, 375}},
        {&kSettingsExWindowGeometry, "/UI/settings_ex_x", "/UI/settings_ex_h", {-1, -1, 200, 200}},
    };
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    {
        ConfigStore store("Klavo", "Norvex", path);
        // The file does not exist yet, so every read gives the defaults: -1 for the position and a
        // fixed size for each window. Each window then gets 10, 20, 30, 40 written.
        for (const auto& c : cases) {
            const WindowGeometry g = readWindowGeometry(store.config(), *c.keys);
            EXPECT_EQ(g.x, c.defaults.x);
            EXPECT_EQ(g.y, c.defaults.y);
            EXPECT_EQ(g.w, c.defaults.w);
            EXPECT_EQ(g.h, c.defaults.h);
            EXPECT_STREQ(c.keys->x, c.x);
            EXPECT_STREQ(c.keys->h, c.h);
            EXPECT_TRUE(writeWindowGeometry(store.config(), *c.keys, {10, 20, 30, 40}));
        }
    }
    // Read as raw text after the store has been destroyed.
    const std::string text = readFile(path);
    // No geometry key may sit before the first group header; every one belongs under [UI].
    EXPECT_TRUE(rootKeys(text).empty()) << "geometry lives in the group UI";
    EXPECT_TRUE(hasLine(text, "[UI]"));
    // The width key follows the same naming as the x and h keys checked above.
    EXPECT_TRUE(hasLine(text, "settings_ex_w=30"));
    ConfigStore store("Klavo", "Norvex", path);
    // A fresh store on the written file reads back what was written for the minimize window.
    const WindowGeometry g = readWindowGeometry(store.config(), kMinimizeWindowGeometry);
    EXPECT_EQ(g.x, 10);
    EXPECT_EQ(g.h, 40);
}
