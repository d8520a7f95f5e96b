// The recording platform's keyboard: look-ups from its US and German tables
// with the X11 backend's rules, the pending dead key of keyToText, layout
// switching, test overrides, and the records of what was sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

using namespace klavo::platform;

namespace {

// Builds a KeyState from the bit set the cases below use (1 Shift, 2 Ctrl, 4 Alt, 0x10 Caps Lock).
// Each of the three modifier bits marks two key entries with 0x80, while the Caps Lock bit only
// sets 0x01 in one entry. charToKey packs the same bits above a key's low byte, so stateOf(k >> 8)
// rebuilds the state a looked-up key needs.
KeyState stateOf(int bits) {
    KeyState s;
    if (bits & 1) s.keys[0x10] = s.keys[0xA0] = 0x80;
    if (bits & 2) s.keys[0x11] = s.keys[0xA2] = 0x80;
    if (bits & 4) s.keys[0x12] = s.keys[0xA4] = 0x80;
    if (bits & 0x10) s.keys[0x14] = 0x01;
    return s;
}

// Expected answers for one layout. A field of -1 means the character has no key on that layout,
// the same answer charToKey gives for U+00E9 on both.
struct LookupCase {
    const char* layout;
    std::uint32_t id;
    int vkOfScan15;
    int scanOfVkY;
    KeyScan at;
    KeyScan euro;
    KeyScan minus;
    bool acuteKeyDead;
};

class FakeLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FakeLookupTest, AnswersLikeTheX11BackendForThatLayout) {
    const LookupCase& c = GetParam();
    FakePlatform p;
    ASSERT_TRUE(p.setLayout(c.layout));
    EXPECT_EQ(p.keymap().currentLayoutName(), c.layout);
    EXPECT_EQ(p.keymap().currentLayoutId(), c.id);
    // Scan 0x15 and key 0x59 pair differently per layout: us gives 0x59 and 0x15, de gives 0x5A
    // and 0x2C.
    EXPECT_EQ(p.keymap().scanToVk(0x15), c.vkOfScan15);
    EXPECT_EQ(p.keymap().vkToScan(0x59), c.scanOfVkY);
    // charToKey packs modifier bits above the key code. 'y' is 0x59 with no bits, and 'Z' is
    // 0x15A, that is key 0x5A with bit 1 (Shift), on both layouts.
    EXPECT_EQ(p.keymap().charToKey(u'y'), 0x59);
    EXPECT_EQ(p.keymap().charToKey(u'Z'), 0x15A);
    // On de, '@' is 0x651: key 0x51 with bits 6 (Ctrl and Alt). The modifier test below types '@'
    // with exactly that key and state.
    EXPECT_EQ(p.keymap().charToKey(u'@'), c.at);
    EXPECT_EQ(p.keymap().charToKey(u'\u20AC'), c.euro);
    EXPECT_EQ(p.keymap().charToKey(u'-'), c.minus);
    EXPECT_EQ(p.keymap().charToKey(u'\u00E9'), -1);
    EXPECT_EQ(p.keymap().isDeadKey(0xBB, 0), c.acuteKeyDead);
    EXPECT_EQ(p.keymap().charToKey(u'\r'), 0x0D);
    EXPECT_EQ(p.keymap().charToKey(u'\t'), 0x09);
    EXPECT_EQ(p.keymap().charToKey(u' '), 0x20);
    // '\n' is key 0x0D with bit 2 (Ctrl), while '\r' is key 0x0D with no bits.
    EXPECT_EQ(p.keymap().charToKey(u'\n'), 0x20D);
    EXPECT_EQ(p.keymap().charToKey(u'\x19'), 0x259);  // Ctrl+Y wherever Y is
    // These scan and key pairs are expected on both layouts. Extended scan codes keep their 0xE0
    // prefix in the high byte, as in 0xE048.
    EXPECT_EQ(p.keymap().scanToVk(0x2A), 0xA0);
    EXPECT_EQ(p.keymap().scanToVk(0xE01D), 0xA3);
    EXPECT_EQ(p.keymap().scanToVk(0xE038), 0xA5);
    EXPECT_EQ(p.keymap().scanToVk(0xE048), 0x26);
    EXPECT_EQ(p.keymap().vkToScan(0x10), 0x2A);
    EXPECT_EQ(p.keymap().vkToScan(0x25), 0x4B);
    EXPECT_EQ(p.keymap().vkToScan(0x90), 0x45);
    EXPECT_EQ(p.keymap().scanToVk(0x45), 0x90);
}

// The name generator turns each case's layout into the test name, so the instances run as
// Layouts/FakeLookupTest.AnswersLikeTheX11BackendForThatLayout/us and /de.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FakeLookupTest,
    ::testing::Values(LookupCase{"us", 0x04090409u, 0x59, 0x15, 0x132, -1, 0xBD, false},
                      LookupCase{"de", 0x04070407u, 0x5A, 0x2C, 0x651, 0x645, 0xBF, true}),
    [](const ::testing::TestParamInfo<LookupCase>& i) { return std::string(i.param.layout); });

// Round trip: every character that charToKey finds must come back from keyToText. The key is the
// result's low byte and the state is rebuilt from its high bits, and the text must not be marked
// dead.
TEST(FakePlatformKeyboard, EveryLookedUpCharacterIsTypedBackByItsKey) {
    for (const char* layout : {"us", "de"}) {
        FakePlatform p;
        ASSERT_TRUE(p.setLayout(layout));
        const std::u16string text = u"The quick brown fox, 1+2=3; [a]{b} <x> @ \u20AC \u00F6\u00DF\u00B5";
        for (char16_t ch : text) {
            KeyScan k = p.keymap().charToKey(ch);
            if (k < 0) continue;  // not on this layout
            SCOPED_TRACE(testing::Message() << layout << " U+" << std::hex << unsigned(ch));
            // Clearing first stops a dead key left pending by an earlier character from composing
            // with this one.
            p.keymap().clearDeadKeyState();
            KeyText t = p.keymap().keyToText(k & 0xFF, 0, stateOf(k >> 8));
            EXPECT_EQ(t.text, std::u16string(1, ch));
            EXPECT_FALSE(t.dead);
        }
    }
}

TEST(FakePlatformKeyboard, KeyToTextKeepsAPendingDeadKey) {
    FakePlatform p;
    ASSERT_TRUE(p.setLayout("de"));
    KeyState none;
    // On de, key 0xBB is dead: it returns its accent with dead set and keeps the accent pending
    // for the next key.
    KeyText acute = p.keymap().keyToText(0xBB, 0, none);
    EXPECT_TRUE(acute.dead);
    EXPECT_EQ(acute.text, u"\u00B4");
    // The next plain 'e' key composes with the pending acute.
    EXPECT_EQ(p.keymap().keyToText(0x45, 0, none).text, u"\u00E9");
    // Shift+acute key is the grave accent.
    EXPECT_EQ(p.keymap().keyToText(0xBB, 0, stateOf(1)).text, u"`");
    EXPECT_EQ(p.keymap().keyToText(0x41, 0, stateOf(1)).text, u"\u00C0");
    // Twice the dead key: its character once.
    p.keymap().keyToText(0xBB, 0, none);
    // Pressing the dead key again gives its character once and ends the pending state.
    EXPECT_EQ(p.keymap().keyToText(0xBB, 0, none).text, u"\u00B4");
    // Circumflex and a key it does not compose with: both characters.
    p.keymap().keyToText(0xC0, 0, none);
    // With no composition, keyToText returns the accent followed by the key's own character.
    EXPECT_EQ(p.keymap().keyToText(0x58, 0, none).text, u"^x");
    // A composition of two characters.
    p.keymap().keyToText(0xBB, 0, none);
    // This composition yields two UTF-16 units: the base letter and the combining acute U+0301.
    EXPECT_EQ(p.keymap().keyToText(0x4A, 0, none).text, u"j\u0301");
    // The space after a dead key.
    p.keymap().keyToText(0xC0, 0, none);
    EXPECT_EQ(p.keymap().keyToText(0x20, 0, none).text, u"^");
    // Modifiers leave it pending; clearDeadKeyState drops it.
    p.keymap().keyToText(0xBB, 0, none);
    // A modifier key returns empty text and does not use up the pending accent, so the following
    // 'e' still composes.
    EXPECT_TRUE(p.keymap().keyToText(0xA0, 0, none).text.empty());
    EXPECT_EQ(p.keymap().keyToText(0x45, 0, none).text, u"\u00E9");
    p.keymap().keyToText(0xBB, 0, none);
    p.keymap().clearDeadKeyState();
    // After clearDeadKeyState, the same key gives the plain letter.
    EXPECT_EQ(p.keymap().keyToText(0x45, 0, none).text, u"e");
}

TEST(FakePlatformKeyboard, ModifierStatesSelectTheLevels) {
    FakePlatform p;
    ASSERT_TRUE(p.setLayout("de"));
    struct Case {
        int vk;
        int bits;  // 1 Shift, 2 Ctrl, 4 Alt, 0x10 Caps Lock
        std::u16string text;
    };
    // Bits 6 (Ctrl+Alt) select the third level, and 7 adds Shift to it. Caps Lock capitalises
    // letters and umlaut keys but not digits, and Caps Lock with Shift gives lower case again.
    // Ctrl alone gives a control character for a letter and nothing for a digit, and Alt alone
    // leaves the letter as it is.
    const Case cases[] = {
        {0x51, 0, u"q"},      {0x51, 1, u"Q"},    {0x51, 6, u"@"},         {0x51, 7, u"\u03A9"},
        {0x51, 0x10, u"Q"},   {0x51, 0x11, u"q"}, {0xBA, 0x10, u"\u00D6"}, {0xBD, 0x10, u"\u1E9E"},
        {0x31, 0x10, u"1"},   {0x41, 2, u"\x01"}, {0x31, 2, u""},          {0x41, 4, u"a"},
        {0x45, 6, u"\u20AC"}, {0x70, 0, u""},     {0x0D, 0, u"\r"},        {0x6A, 0, u"*"},
        {0x67, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << c.vk << " bits 0x" << c.bits);
        p.keymap().clearDeadKeyState();
        EXPECT_EQ(p.keymap().keyToText(c.vk, 0, stateOf(c.bits)).text, c.text);
    }
    // Only the toggle bit 0x01 of entry 0x90 is set. With it, key 0x67, which gave nothing above,
    // types "7", and 0x6E types a comma on de.
    KeyState num;
    num.keys[0x90] = 0x01;
    EXPECT_EQ(p.keymap().keyToText(0x67, 0, num).text, u"7");
    EXPECT_EQ(p.keymap().keyToText(0x6E, 0, num).text, u",");
    // By scan code when no key code is given.
    EXPECT_EQ(p.keymap().keyToText(0, 0x15, KeyState{}).text, u"z");
    EXPECT_TRUE(p.keymap().isDeadKey(0xDB, 6));  // AltGr+ü: dead diaeresis
    EXPECT_FALSE(p.keymap().isDeadKey(0xDB, 0));
}

TEST(FakePlatformKeyboard, LayoutFollowsTheNameAndReportsChanges) {
    FakePlatform p;
    int changes = 0;
    p.keymap().setLayoutChangeHandler([&] { ++changes; });
    EXPECT_EQ(p.keymap().scanToVk(0x15), 0x59);
    ASSERT_TRUE(p.setLayout("de"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.keymap().currentLayoutId(), 0x04070407u);
    EXPECT_EQ(p.keymap().scanToVk(0x15), 0x5A);
    // An unknown name is refused: no change is reported and the layout stays "de".
    EXPECT_FALSE(p.setLayout("xx"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.keymap().currentLayoutName(), "de");
    // A test that only sets the name gets the tables too.
    p.layoutName = "us";
    EXPECT_EQ(p.keymap().scanToVk(0x15), 0x59);
    EXPECT_EQ(p.keymap().charToKey(u'@'), 0x132);
}

TEST(FakePlatformKeyboard, LockStateChangesAreReported) {
    FakePlatform p;
    int changes = 0;
    p.keymap().setLockStateChangeHandler([&] { ++changes; });
    // The handler runs only when a toggle really changes. Setting Caps twice counts once; the 0x90
    // toggle and switching Caps off bring the count to 3; after the handler is set to nullptr,
    // changes are no longer reported.
    p.setToggled(0x14, true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(p.keymap().keyToggled(0x14));
    p.setToggled(0x14, true);  // no change, no report
    EXPECT_EQ(changes, 1);
    p.setToggled(0x90, true);
    p.setToggled(0x14, false);
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(p.keymap().keyToggled(0x14));
    p.keymap().setLockStateChangeHandler(nullptr);
    p.setToggled(0x14, true);
    EXPECT_EQ(changes, 3);
}

TEST(FakePlatformWindows, ForegroundChangesAreReported) {
    FakePlatform p;
    std::vector<WindowId> seen;
    p.windows().setForegroundChangeHandler([&](WindowId w) {
        EXPECT_EQ(w, p.windows().foregroundWindow());
        seen.push_back(w);
    });
    // A repeat of the current foreground window is not reported, only a change.
    p.setForeground(7);
    p.setForeground(7);
    p.setForeground(9);
    EXPECT_EQ(seen, (std::vector<WindowId>{7, 9}));
    // Our own windows taking the focus are not reported.
    p.ownWindows.insert(5);
    // Window 5 is in ownWindows, so it never reaches the handler. Window 7 is reported again
    // afterwards, so the unreported switch still counts as a change.
    p.setForeground(5);
    EXPECT_EQ(seen.size(), 2u);
    p.setForeground(7);
    EXPECT_EQ(seen, (std::vector<WindowId>{7, 9, 7}));
    p.windows().setForegroundChangeHandler(nullptr);
    p.setForeground(1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(FakePlatformKeyboard, TestOverridesComeFirst) {
    FakePlatform p;
    // charMap and scanOfVk entries are consulted before the layout tables. Characters and keys
    // without an entry fall back to the tables, and an overridden scan also maps back to its key
    // in scanToVk.
    p.charMap[u'\u20AC'] = 0x645;
    p.scanOfVk[0x41] = 0x99;
    EXPECT_EQ(p.keymap().charToKey(u'\u20AC'), 0x645);
    EXPECT_EQ(p.keymap().charToKey(u'a'), 0x41);
    EXPECT_EQ(p.keymap().vkToScan(0x41), 0x99);
    EXPECT_EQ(p.keymap().scanToVk(0x99), 0x41);
    EXPECT_EQ(p.keymap().vkToScan(0x42), 0x30);
}

TEST(FakePlatformRecords, SentKeysReachTheObserverAsInjected) {
    FakePlatform p;
    std::vector<ObservedKey> seen;
    ASSERT_TRUE(p.input().keyboardObserver().start([&](const ObservedKey& k) { seen.push_back(k); }));
    // Swallowing key 0x7A does not hold back injected events: both sent events still reach the
    // observer, marked injected.
    ASSERT_TRUE(p.input().keyboardObserver().setSwallowedKeys({0x7A}));
    ASSERT_TRUE(p.keys().sendKey(0x7A, 0x57, false, 0));
    ASSERT_TRUE(p.keys().sendKey(0x7A, 0x57, true, 0));
    ASSERT_EQ(p.sent.size(), 2u);
    EXPECT_EQ(p.sent[0], (SentKey{0x7A, 0x57, false, 0}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].injected);
    // The same key from the keyboard is swallowed, ours never.
    EXPECT_TRUE(p.observer.feed(ObservedKey{0x7A, 0x57, false, false}));
    EXPECT_TRUE(p.input().keyboardObserver().isKeyDown(0x7A));
    EXPECT_FALSE(p.observer.feed(ObservedKey{0x7A, 0x57, true, true}));
    EXPECT_FALSE(p.input().keyboardObserver().isKeyDown(0x7A));
}

TEST(FakePlatformRecords, CopyCommandsReachTheRegisteredHandler) {
    FakePlatform p;
    int window = 0;
    NativeWindow w = &window;
    std::vector<std::string> got;
    // Delivery fails before a handler is registered and again after it is set to nullptr, so only
    // "show" arrives. Registering for a null window is refused.
    EXPECT_FALSE(p.deliverCopyCommand(w, "show"));
    ASSERT_TRUE(p.windows().setCopyCommandHandler(w, [&](const std::string& t) { got.push_back(t); }));
    EXPECT_TRUE(p.deliverCopyCommand(w, "show"));
    ASSERT_TRUE(p.windows().setCopyCommandHandler(w, nullptr));
    EXPECT_FALSE(p.deliverCopyCommand(w, "hide"));
    EXPECT_EQ(got, std::vector<std::string>{"show"});
    EXPECT_FALSE(p.windows().setCopyCommandHandler(nullptr, [](const std::string&) {}));

    // The fake records installEmergencyRelease in a flag and counts pumpEvents calls in pumps.
    EXPECT_FALSE(p.emergencyReleaseInstalled);
    EXPECT_TRUE(p.keys().installEmergencyRelease());
    EXPECT_TRUE(p.emergencyReleaseInstalled);
    p.pumpEvents();
    EXPECT_EQ(p.pumps, 1);
}

}  // namespace
