// Single key events and the modifier primitives: scan codes and flags,
// automatic capitalization, the pause after events, Ctrl handling with keys
// the user holds, shortcuts, sequences, releasing and syncing modifiers.
#include <cctype>
#include <set>
#include <string>

#include "output_test_support.h"

using namespace outtest;

namespace {

// One fake platform recording the events and pauses sent, one modifier state, and a
// KeystrokeOutput over both. Members are initialized in declaration order, so out is built after
// the two objects it refers to.
class KeyEventsTest : public ::testing::Test {
protected:
    FakePlatform fake;
    ModifierState mods;
    KeystrokeOutput out{mods, &fake};
};

// Parameter names given to gtest may hold only letters, digits and underscores, so every other
// character becomes '_': "arrow is extended" becomes "arrow_is_extended".
std::string testName(const char* name) {
    std::string n;
    for (const char* p = name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

// ---- scan codes and flags ----------------------------------------------------------------

struct FlagCase {
    const char* name;
    bool gameMode;
    // Virtual-key code passed to sendKeyEvent.
    int code;
    // 0 means the scan code is taken from the layout; any other value is sent as given.
    int scan;
    // Extended flag supplied by the caller, for keys the code alone cannot mark, such as keypad
    // Enter.
    bool extended;
    // The single key-down event expected on the fake platform.
    SentKey sent;
};

// Prints only the case name in gtest messages, instead of the raw bytes of the struct.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

// Game mode adds the SCAN flag only when a scan code is known: 0xE9 has none in the layout, so it
// goes out with scan 0 and no flag. Arrow keys get EXT on their own; Enter gets it only from the
// caller.
const FlagCase kFlagCases[] = {
    {"scan code from the layout", false, 0x41, 0, false, dn(0x41, 0x1E)},
    {"game mode sets the scan-code flag", true, 0x41, 0, false, dn(0x41, 0x1E, SCAN)},
    {"given scan code is used", true, 0x41, 0x30, false, dn(0x41, 0x30, SCAN)},
    {"game mode without a known scan code", true, 0xE9, 0, false, dn(0xE9, 0)},
    {"arrow is extended", false, 0x25, 0, false, dn(0x25, 0x4B, EXT)},
    {"arrow in game mode", true, 0x25, 0, false, dn(0x25, 0x4B, SCAN | EXT)},
    {"keypad Enter: the caller adds the flag", false, 0x0D, 0, true, dn(0x0D, 0x1C, EXT)},
    {"main Enter is not extended", false, 0x0D, 0, false, dn(0x0D, 0x1C)},
};

class FlagTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagTest, EventCarriesScanCodeAndFlags) {
    const FlagCase& c = GetParam();
    FakePlatform fake;
    ModifierState mods;
    KeystrokeOutput out(mods, &fake);
    out.settings().gameMode = c.gameMode;
    // The second argument false asks for a key-down event.
    EXPECT_TRUE(out.sendKeyEvent(c.code, false, c.scan, c.extended));
    EXPECT_EQ(fake.sent, std::vector<SentKey>{c.sent});
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagTest, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<FlagCase>& i) { return testName(i.param.name); });

TEST_F(KeyEventsTest, ExtendedSetIsExactlyTheNavigationAndRightHandKeys) {
    const std::set<int> extended = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2C,
                                    0x2D, 0x2E, 0x5B, 0x5C, 0x6A, 0x6F, 0x90, 0xA3, 0xA5};
    // Every code from 1 to 255 is sent as one key-up event, and EXT must be set exactly for the
    // codes in the set above.
    for (int code = 1; code <= 255; ++code) {
        fake.sent.clear();
        out.sendKeyEvent(code, true);
        ASSERT_EQ(fake.sent.size(), 1u) << code;
        EXPECT_EQ((fake.sent[0].flags & EXT) != 0, extended.count(code) != 0) << "code " << code;
        EXPECT_TRUE(fake.sent[0].up);
    }
}

TEST_F(KeyEventsTest, CodesOutsideTheVirtualKeyRangeAreNotSent) {
    // 0, negative codes and codes above 0xFF are refused, and none of them reaches the platform.
    for (int code : {0, -1, 0x100, 0x401, 0x452}) EXPECT_FALSE(out.sendKeyEvent(code, false));
    EXPECT_TRUE(fake.sent.empty());
}

// ---- capitalizeNext --------------------------------------------------------------------------

struct CapCase {
    const char* name;
    Latched latched;
    int code;
    // Expected events for the key's down event followed by its up event.
    std::vector<SentKey> sent;  // for the key's down and up event
    // Expected value of capitalizeNext after the key, true where the key did not use it up.
    bool stillPending;          // capitalizeNext after the key
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

// Latched states with a single modifier, used to build the cases below.
Latched latchedShift() {
    Latched l;
    l.shift = true;
    return l;
}
Latched latchedCaps() {
    Latched l;
    l.capsLock = true;
    return l;
}
Latched latchedCtrl() {
    Latched l;
    l.ctrl = true;
    return l;
}

// A lower-case letter gets Shift pressed before its down event and released before its up event.
// Any latched state that already gives upper case, or that makes the key a shortcut or an AltGr
// character, sends the letter as it is. Only a letter in the plain state uses up capitalizeNext;
// Ctrl, AltGr, digits and space leave it pending.
const CapCase kCapCases[] = {
    {"lower case letter gets Shift", {}, 0x41, {kShiftDn, dn(0x41, 0x1E), kShiftUp, up(0x41, 0x1E)}, false},
    {"Caps Lock already makes it upper case", latchedCaps(), 0x41, {dn(0x41, 0x1E), up(0x41, 0x1E)}, false},
    {"Shift already makes it upper case", latchedShift(), 0x41, {dn(0x41, 0x1E), up(0x41, 0x1E)}, false},
    // Shift and Caps Lock cancel out: Shift is lifted for the letter.
    {"Shift with Caps Lock",
     [] {
         Latched l;
         l.shift = true;
         l.capsLock = true;
         return l;
     }(),
     0x41,
     {kShiftUp, dn(0x41, 0x1E), kShiftDn, up(0x41, 0x1E)},
     false},
    {"Ctrl shortcut is left alone", latchedCtrl(), 0x41, {dn(0x41, 0x1E), up(0x41, 0x1E)}, true},
    {"AltGr character on a letter key",
     [] {
         Latched l;
         l.altGr = true;
         return l;
     }(),
     0x51,
     {dn(0x51, 0x10), up(0x51, 0x10)},
     true},
    {"digit is no letter", {}, 0x31, {dn(0x31, 0x02), up(0x31, 0x02)}, true},
    {"space is no letter", {}, 0x20, {dn(0x20, 0x39), up(0x20, 0x39)}, true},
};

class CapitalizeTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapitalizeTest, NextLetterComesOutInUpperCase) {
    const CapCase& c = GetParam();
    FakePlatform fake;
    ModifierState mods;
    // Sets the latched modifiers both in mods and in the fake keyboard state.
    applyLatched(c.latched, mods, fake);
    // Set after applyLatched, so the latched state cannot reset it.
    mods.capitalizeNext = true;
    KeystrokeOutput out(mods, &fake);
    out.sendKeyEvent(c.code, false);
    out.sendKeyEvent(c.code, true);
    EXPECT_EQ(fake.sent, c.sent);
    EXPECT_EQ(mods.capitalizeNext, c.stillPending);
    // A latched Shift that was lifted or put back for the letter ends as it began.
    EXPECT_EQ(mods.shift, c.latched.shift);
}

INSTANTIATE_TEST_SUITE_P(Cases, CapitalizeTest, ::testing::ValuesIn(kCapCases),
                         [](const ::testing::TestParamInfo<CapCase>& i) { return testName(i.param.name); });

TEST_F(KeyEventsTest, CapitalizeNextAppliesToTheFirstLetterOfAText) {
    mods.capitalizeNext = true;
    // Only the first letter gets Shift; capitalizeNext is used up there, so 'i' goes out plain.
    out.typeText(u"hi");
    const std::vector<SentKey> want = {kShiftDn,       dn(0x48, 0x23), kShiftUp,
                                       up(0x48, 0x23), dn(0x49, 0x17), up(0x49, 0x17)};
    EXPECT_EQ(fake.sent, want);
    EXPECT_FALSE(mods.capitalizeNext);
}

TEST_F(KeyEventsTest, CapitalizeNextSkipsAnAltGrCharacterInAText) {
    // On the German layout '@' is AltGr on the Q key (0x51). That character passes capitalizeNext
    // on, and the following 'a' gets Shift.
    ASSERT_TRUE(fake.setLayout("de"));
    mods.capitalizeNext = true;
    out.typeText(u"@a");
    const std::vector<SentKey> want = {kRAltDn,  dn(0x51, 0x10), up(0x51, 0x10), kRAltUp,
                                       kShiftDn, dn(0x41, 0x1E), kShiftUp,       up(0x41, 0x1E)};
    EXPECT_EQ(fake.sent, want);
    EXPECT_FALSE(mods.capitalizeNext);
}

TEST_F(KeyEventsTest, CapitalizeNextWaitsForALetterInAText) {
    mods.capitalizeNext = true;
    // A period and a space are no letters, so Shift is held back until the 'h'.
    out.typeText(u". h");
    const std::vector<SentKey> want = {dn(0xBE, 0x34), up(0xBE, 0x34), dn(0x20, 0x39), up(0x20, 0x39),
                                       kShiftDn,       dn(0x48, 0x23), kShiftUp,       up(0x48, 0x23)};
    EXPECT_EQ(fake.sent, want);
    EXPECT_FALSE(mods.capitalizeNext);
}

// ---- pause after events ----------------------------------------------------------------------

TEST_F(KeyEventsTest, DelayPausesOncePerEventThroughThePlatform) {
    // With 20 ms, one pause follows each event: two letters give four events and four pauses.
    out.settings().keyboardEventDelayMs = 20;
    out.typeText(u"ab");
    EXPECT_EQ(fake.sent.size(), 4u);
    EXPECT_EQ(fake.sleeps, (std::vector<int>{20, 20, 20, 20}));

    fake.clearRecords();
    // releaseAllModifiers sends six key-ups, hence six pauses.
    out.releaseAllModifiers();
    EXPECT_EQ(fake.sleeps, std::vector<int>(6, 20));
}

TEST_F(KeyEventsTest, APauseNeverExceedsTheLongestOneOfferedWhateverTheCallerSet) {
    // The pause is clamped to the longest entry of the keyboard-event list, 50 ms, as happens when
    // the value is read from the file.
    out.settings().keyboardEventDelayMs = 100000;
    out.typeText(u"a");
    EXPECT_EQ(fake.sleeps, (std::vector<int>{50, 50}));
}

TEST_F(KeyEventsTest, NoDelayNoPause) {
    // The default delay is 0, so neither typing nor a shortcut pauses.
    out.typeText(u"ab");
    out.sendShortcut(u'c', MOD_CTRL);
    EXPECT_TRUE(fake.sleeps.empty());
}

// ---- physical key state and Ctrl ---------------------------------------------------------------

TEST_F(KeyEventsTest, PhysicalStateComesFromTheObserverOrTheSystem) {
    // With the alternative key hook on, the physical state comes from the observer's table, and
    // the system's asynchronous state is ignored.
    fake.observer.down[0xA2] = true;
    fake.asyncDown = {0xA3, 0x141};
    EXPECT_TRUE(out.isPhysicallyDown(0xA2));
    EXPECT_FALSE(out.isPhysicallyDown(0xA3));

    // Turned off, the system's asynchronous state is used instead.
    out.settings().alternativeKeyhook = false;
    EXPECT_FALSE(out.isPhysicallyDown(0xA2));
    EXPECT_TRUE(out.isPhysicallyDown(0xA3));
    // Codes above 255 are never down, whatever the system says.
    EXPECT_FALSE(out.isPhysicallyDown(0x141));
    EXPECT_FALSE(out.isPhysicallyDown(-1));
}

struct CtrlCase {
    const char* name;
    // Whether the observer's table or the system state decides which keys are physically down.
    bool keyhook;            // alternative_keyhook
    bool ctrl;               // state before
    std::set<int> observed;  // observer's key-down table
    std::set<int> async;     // system's asynchronous state
    // Argument passed to setCtrl.
    bool wanted;
    // Exact events expected, in order.
    std::vector<SentKey> sent;
    bool ctrlAfter;
};

void PrintTo(const CtrlCase& c, std::ostream* os) { *os << c.name; }

// Releasing Ctrl sends a key-up for each Ctrl key found physically down, right before left, and
// for neither when none is found, as with the observer table while the hook option is off.
// Pressing sends left Ctrl down, except when the user already holds left Ctrl, where nothing is
// sent and mods.ctrl stays false.
const CtrlCase kCtrlCases[] = {
    {"right Ctrl held by the user is released", true, true, {0xA3}, {}, false, {kRCtrlUp}, false},
    {"both Ctrl keys released", true, true, {0xA2, 0xA3}, {}, false, {kRCtrlUp, kLCtrlUp}, false},
    {"left Ctrl released", true, true, {0xA2}, {}, false, {kLCtrlUp}, false},
    {"system state without the observer table", false, true, {}, {0xA3}, false, {kRCtrlUp}, false},
    {"observer table ignored without the option", false, true, {0xA3}, {}, false, {}, true},
    {"Ctrl wanted", true, false, {}, {}, true, {kLCtrlDn}, true},
    {"left Ctrl already held", true, false, {0xA2}, {}, true, {}, false},
    {"already as wanted", true, true, {0xA2}, {}, true, {}, true},
};

class SetCtrlTest : public ::testing::TestWithParam<CtrlCase> {};

TEST_P(SetCtrlTest, SendsTheCtrlEvents) {
    const CtrlCase& c = GetParam();
    FakePlatform fake;
    for (int k : c.observed) fake.observer.down[k] = true;
    fake.asyncDown = c.async;
    ModifierState mods;
    mods.ctrl = c.ctrl;
    KeystrokeOutput out(mods, &fake);
    out.settings().alternativeKeyhook = c.keyhook;
    out.setCtrl(c.wanted);
    EXPECT_EQ(fake.sent, c.sent);
    EXPECT_EQ(mods.ctrl, c.ctrlAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetCtrlTest, ::testing::ValuesIn(kCtrlCases),
                         [](const ::testing::TestParamInfo<CtrlCase>& i) { return testName(i.param.name); });

// ---- setModifiers, save and restore ------------------------------------------------------------

TEST_F(KeyEventsTest, SetModifiersAndRestoreThem) {
    // Saves the empty state, sets all three modifiers, narrows to Ctrl, then restores, which
    // releases Ctrl last.
    out.saveModifiers();
    out.setModifiers(MOD_SHIFT | MOD_CTRL | MOD_ALT);
    EXPECT_TRUE(mods.shift && mods.ctrl && mods.alt);
    out.setModifiers(MOD_CTRL);
    out.restoreModifiers();
    const std::vector<SentKey> want = {kShiftDn, kLCtrlDn, kLAltDn,  // all three
                                       kShiftUp, kLAltUp,            // Ctrl only
                                       kLCtrlUp};                    // back to none
    EXPECT_EQ(fake.sent, want);
    EXPECT_FALSE(mods.shift || mods.ctrl || mods.alt);
}

// ---- shortcuts and sequences -----------------------------------------------------------------

TEST_F(KeyEventsTest, ShortcutCtrlC) {
    // 'c' maps to 0x43 with no modifier of its own, so only Ctrl goes around it and is released
    // afterwards.
    EXPECT_TRUE(out.sendShortcut(u'c', MOD_CTRL));
    const std::vector<SentKey> want = {kLCtrlDn, dn(0x43, 0x2E), up(0x43, 0x2E), kLCtrlUp};
    EXPECT_EQ(fake.sent, want);
    EXPECT_FALSE(mods.ctrl);
}

TEST_F(KeyEventsTest, ShortcutLiftsLatchedShiftAndPutsItBack) {
    applyLatched(latchedShift(), mods, fake);
    // The latched Shift is lifted before Ctrl goes down and put back after the key, before Ctrl is
    // released, so the shortcut is plain Ctrl+V.
    EXPECT_TRUE(out.sendShortcut(u'v', MOD_CTRL));
    const std::vector<SentKey> want = {kShiftUp,       kLCtrlDn, dn(0x56, 0x2F),
                                       up(0x56, 0x2F), kShiftDn, kLCtrlUp};
    EXPECT_EQ(fake.sent, want);
    EXPECT_TRUE(mods.shift);
    EXPECT_FALSE(mods.ctrl);
}

TEST_F(KeyEventsTest, ShortcutForACharacterThatNeedsModifiersSendsNothing) {
    // 'C' would need Shift and '€' would need AltGr, so both shortcuts are refused and nothing at
    // all is sent.
    EXPECT_FALSE(out.sendShortcut(u'C', MOD_CTRL));
    EXPECT_FALSE(out.sendShortcut(u'\u20AC', MOD_CTRL));
    EXPECT_TRUE(fake.sent.empty());
}

TEST_F(KeyEventsTest, PlainKeyWithLatchedShiftAndCtrl) {
    Latched l;
    l.shift = true;
    l.ctrl = true;
    applyLatched(l, mods, fake);
    // Home is sent without the latched Shift and Ctrl, which are lifted around it and then put
    // back in the same order.
    EXPECT_TRUE(out.sendPlainKey(0x24));  // Home
    const std::vector<SentKey> want = {kShiftUp, kLCtrlUp, dn(0x24, 0x47, EXT), up(0x24, 0x47, EXT),
                                       kShiftDn, kLCtrlDn};
    EXPECT_EQ(fake.sent, want);
    EXPECT_TRUE(mods.shift && mods.ctrl);
}

TEST_F(KeyEventsTest, DeleteWordSequence) {
    // Ctrl+Left moves to the start of the word, Ctrl+Shift+Right selects it, and Delete removes
    // the selection; Shift is released before Ctrl.
    out.sendSequence(deleteWordSequence());
    const std::vector<SentKey> want = {kLCtrlDn,
                                       dn(0x25, 0x4B, EXT),
                                       up(0x25, 0x4B, EXT),
                                       dn(0xA0, 0x2A),
                                       dn(0x27, 0x4D, EXT),
                                       up(0x27, 0x4D, EXT),
                                       up(0xA0, 0x2A),
                                       kLCtrlUp,
                                       dn(0x2E, 0x53, EXT),
                                       up(0x2E, 0x53, EXT)};
    EXPECT_EQ(fake.sent, want);
    // The pointer form stops at the end marker as well.
    fake.clearRecords();
    // The same sequence passed as a bare pointer must end at the table's end marker and give the
    // same events.
    out.sendSequence(deleteWordSequence().data());
    EXPECT_EQ(fake.sent, want);
}

// ---- releasing and syncing modifiers -----------------------------------------------------------

TEST_F(KeyEventsTest, ReleaseAllModifiersSendsSixKeyUps) {
    Latched l;
    l.shift = l.ctrl = l.alt = l.altGr = true;
    applyLatched(l, mods, fake);
    // Key-ups go out for both Shift, both Ctrl and both Alt keys, in that order, and every latched
    // flag is cleared.
    out.releaseAllModifiers();
    const std::vector<SentKey> want = {up(0xA0, 0x2A), up(0xA1, 0x36), kLCtrlUp, kRCtrlUp, kLAltUp, kRAltUp};
    EXPECT_EQ(fake.sent, want);
    EXPECT_FALSE(mods.shift || mods.ctrl || mods.alt || mods.altGr);
}

struct SyncCase {
    const char* name;
    bool keyhook;
    std::set<int> observed;
    // Keys the system reports down, used only when the hook option is off.
    std::set<int> async;
    // Whether Caps Lock (0x14) is toggled on the fake keyboard.
    bool capsToggled;
    bool shift, ctrl, alt, capsLock;
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

// Left and generic Shift both count as Shift, and right Alt counts as AltGr rather than Alt. Caps
// Lock follows its toggle state, not a held key. With the hook off, the system's generic 0x10 and
// 0x12 give Shift and Alt, while the observer's left Ctrl is ignored.
const SyncCase kSyncCases[] = {
    {"nothing down", true, {}, {}, false, false, false, false, false},
    {"left Shift", true, {0xA0}, {}, false, true, false, false, false},
    {"generic Shift", true, {0x10}, {}, false, true, false, false, false},
    {"right Ctrl and Caps Lock", true, {0xA3}, {}, true, false, true, false, true},
    {"left Alt", true, {0xA4}, {}, false, false, false, true, false},
    {"right Alt is AltGr, not Alt", true, {0xA5}, {}, false, false, false, false, false},
    {"system state", false, {0xA0, 0xA2}, {0x10, 0x12}, false, true, false, true, false},
};

class SyncTest : public ::testing::TestWithParam<SyncCase> {};

TEST_P(SyncTest, ModifiersFollowTheKeys) {
    const SyncCase& c = GetParam();
    FakePlatform fake;
    for (int k : c.observed) fake.observer.down[k] = true;
    fake.asyncDown = c.async;
    if (c.capsToggled) fake.toggled.insert(0x14);
    ModifierState mods;
    // Every flag starts true, so each false expected in a case is a change syncModifiers made.
    mods.shift = mods.ctrl = mods.alt = mods.capsLock = true;
    mods.altGr = mods.win = true;
    KeystrokeOutput out(mods, &fake);
    out.settings().alternativeKeyhook = c.keyhook;
    out.syncModifiers();
    EXPECT_EQ(mods.shift, c.shift);
    EXPECT_EQ(mods.ctrl, c.ctrl);
    EXPECT_EQ(mods.alt, c.alt);
    EXPECT_EQ(mods.capsLock, c.capsLock);
    // The keyboard's own AltGr and Windows states are not the observer's.
    EXPECT_TRUE(mods.altGr && mods.win);
    // Syncing only updates the flags and sends no events.
    EXPECT_TRUE(fake.sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncTest, ::testing::ValuesIn(kSyncCases),
                         [](const ::testing::TestParamInfo<SyncCase>& i) { return testName(i.param.name); });

}  // namespace
