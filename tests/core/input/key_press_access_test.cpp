// The keyboard as the access modes see it (keys by index and generation,
// key actions, game-mode events, settings), the keyboard's hooks, and the
// release of every modifier when the keyboard goes away.
#include "key_press_test_support.h"

#include <algorithm>

#include "core/access/access_keyboard.h"
#include "core/input/output_test_support.h"

using namespace kptest;
using outtest::dn;
using outtest::up;

namespace {

// Windows virtual-key codes for the letter A, left Shift and left Ctrl. They serve as table codes
// and as the codes the fake platform records as sent.
constexpr int A = 0x41;
constexpr int kShift = 0xA0, kCtrl = 0xA2;

// A minimal key set: one letter with its shifted label, three modifiers each marked by its KF_
// flag, and one program key. This gives the release test Shift, Ctrl and Win to latch.
std::vector<KeyTemplate> smallTable() {
    return {keyOf(A, 0, L"a", L"A"), keyOf(kShift, KF_SHIFT, L"Shift"), keyOf(kCtrl, KF_CTRL, L"Ctrl"),
            keyOf(0x5B, KF_WIN, L"Win"), keyOf(PK_SETTINGS, KF_PROGRAM, L"@")};
}

// Linear search over the board's current key set. Returns -1 when no key has that code, so callers
// either assert on the result or rely on accessKey rejecting it.
int indexOf(Mirelboard& b, int code) {
    for (int i = 0; i < b.keyCount(); ++i)
        if (b.key(i)->code == code) return i;
    return -1;
}

TEST_F(KeyPressTest, AccessKeysAreTheKeysOfTheCurrentSet) {
    KeyPress& kp = makeOnTable(smallTable());
    AccessKeyboard& access = kp.accessKeyboard();
    ASSERT_EQ(access.keyCount(), board().keyCount());
    // The access key at an index reports the code, flags, layer and visibility of the board key at
    // that same index.
    const int i = indexOf(board(), kShift);
    AccessKey* k = access.accessKey(i);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->keyCode(), kShift);
    EXPECT_EQ(k->keyFlags(), std::uint32_t(KF_SHIFT));
    EXPECT_EQ(k->keyLayer(), 0);
    EXPECT_EQ(k->keyVisible(), board().key(i)->visible);

    // What the access modes set reaches the key the painter draws.
    KeyboardKey& key = *board().key(i);
    // Cleared first so the dirty check below proves markDirty set it, rather than seeing the flag
    // left by building the table.
    key.dirty = false;
    // Each setter writes through to the KeyboardKey itself, which is why both the field and the
    // access getter are checked.
    k->setKeyHover(true);
    k->setKeyPressed(true);
    k->setKeyDwellProgress(128);
    k->markDirty();
    EXPECT_TRUE(key.hover);
    EXPECT_TRUE(k->keyHover());
    EXPECT_TRUE(key.pressed);
    EXPECT_EQ(key.dwellProgress, 128);
    EXPECT_EQ(k->keyDwellProgress(), 128);
    EXPECT_TRUE(key.dirty);

    // Indexes outside 0..keyCount-1 give nullptr at both ends instead of being clamped.
    EXPECT_EQ(access.accessKey(-1), nullptr);
    EXPECT_EQ(access.accessKey(access.keyCount()), nullptr);
    EXPECT_EQ(access.visibleLayerMask(), board().layers().visible);
}

TEST_F(KeyPressTest, EveryRebuildStartsANewKeyGeneration) {
    KeyPress& kp = makeOnTable(smallTable());
    AccessKeyboard& access = kp.accessKeyboard();
    // An access key is fetched before the rebuild so the generation check covers a set that was
    // already in use.
    const std::uint64_t before = access.keyGeneration();
    access.accessKey(0);
    board().rebuildKeys();
    // The generation strictly grows on rebuildKeys. An access key fetched afterwards writes to the
    // new KeyboardKey, as the hover check shows.
    EXPECT_GT(access.keyGeneration(), before);
    // The access keys follow the new set.
    const int i = indexOf(board(), A);
    AccessKey* k = access.accessKey(i);
    ASSERT_NE(k, nullptr);
    k->setKeyHover(true);
    EXPECT_TRUE(board().key(i)->hover);
}

TEST_F(KeyPressTest, KeyActionPressesTheKeyOfThatIndex) {
    KeyPress& kp = makeOnTable(smallTable());
    AccessKeyboard& access = kp.accessKeyboard();
    // Shift then A types "A", and Shift ends up unlatched, so the letter consumed the latched
    // Shift.
    access.keyAction(indexOf(board(), kShift), false);
    access.keyAction(indexOf(board(), A), false);
    // An index past the end is ignored: the typed text stays "A".
    access.keyAction(board().keyCount() + 3, false);  // no such key: nothing
    EXPECT_EQ(replayText(fake().sent, "us"), "A");
    EXPECT_FALSE(board().modifiers().shift);
}

TEST_F(KeyPressTest, GameKeyEventsCarryTheScanCodeFlagInGameMode) {
    KeyPress& kp = makeOnLayout("universal-standard", "us");
    // gameMode is read from the profile at send time, so setting it after makeOnLayout is enough.
    board().profile().gameMode = true;
    const int i = indexOf(board(), A);
    ASSERT_GE(i, 0);
    kp.accessKeyboard().sendGameKey(i, false);
    kp.accessKeyboard().sendGameKey(i, true);
    // Down and up each carry the layout's scan code for A (0x1E) and the SCAN flag.
    EXPECT_EQ(fake().sent, (std::vector<SentKey>{dn(A, 0x1E, outtest::SCAN), up(A, 0x1E, outtest::SCAN)}));
    // No click, no one-shot release: the game path is the key alone.
    EXPECT_TRUE(fake().soundsPlayed.empty());
}

TEST_F(KeyPressTest, AccessSettingsComeFromTheKeyboardAndItsProfile) {
    KeyPress& kp = make();
    // Each global maps onto an AccessSettings field, some under another name: dwellDelayMs to
    // dwellTimeMs, autoClickOnMouseLeave to pressOnLeave, scanAutoDelayMs to scanStepMs.
    GlobalKeyboardSettings& g = board().globals();
    g.clickMode = 1;
    g.dwellDelayMs = 900;
    g.clickDelayMs = 250;
    g.autoRepeat = true;
    g.shiftedOnRightClick = true;
    g.autoClickOnMouseLeave = true;
    g.touchScreen = false;
    g.scanAutoDelayMs = 1500;
    // gameMode comes from the active profile, not from the globals.
    board().profile().gameMode = true;
    AccessSettings s = kp.accessKeyboard().accessSettings();
    EXPECT_EQ(s.clickMode, 1);
    EXPECT_EQ(s.dwellTimeMs, 900);
    EXPECT_EQ(s.clickDelayMs, 250);
    EXPECT_TRUE(s.autoRepeat);
    EXPECT_TRUE(s.shiftedOnRightClick);
    EXPECT_TRUE(s.pressOnLeave);
    EXPECT_FALSE(s.touchScreen);
    EXPECT_TRUE(s.gameMode);
    // logoDrag is false here without being set by the test.
    EXPECT_FALSE(s.logoDrag);
    EXPECT_EQ(s.scanStepMs, 1500);
    // The repeat values come from the board, not from the globals.
    EXPECT_EQ(s.repeatDelayMs, board().repeatDelayMs());
    EXPECT_EQ(s.repeatIntervalMs, board().repeatIntervalMs());

    // The logon screen always has touch-screen mode.
    appState().onLogonScreen = true;
    // The logon screen overrides touchScreen=false from the globals.
    EXPECT_TRUE(kp.accessKeyboard().accessSettings().touchScreen);
}

TEST_F(KeyPressTest, BrokenSystemRepeatValuesAreKeptInRange) {
    // Set before make() so the keyboard reads these values while being built. They are reset right
    // after, so only that first read could see them.
    fake().repeat = klavo::platform::RepeatSettings{100000, 1};
    KeyPress& kp = make();
    fake().repeat = klavo::platform::RepeatSettings{};
    const AccessSettings s = kp.accessKeyboard().accessSettings();
    // A delay of 100000 is clamped down to 5000, and an interval of 1 is raised to 10.
    EXPECT_EQ(s.repeatDelayMs, 5000);
    EXPECT_EQ(s.repeatIntervalMs, 10);
}

// ---- hooks ---------------------------------------------------------------------------

TEST_F(KeyPressTest, WordHooksReceiveTheWordSlotsOnly) {
    std::vector<std::string> calls;
    // RecordingHooks appends the name of each hook that is called to calls.
    boardtest::RecordingHooks words(calls);
    words.language = "sl";
    KeyPressOptions options;
    options.wordHooks = &words;
    make(options);
    auto has = [&](const std::string& name) {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    };
    EXPECT_TRUE(has("createWordServices"));
    EXPECT_TRUE(has("proposalKeysToWordMode"));
    EXPECT_TRUE(has("refillPredictionKeys"));
    // The click sound and the dead keys are the keyboard's own.
    EXPECT_FALSE(has("loadClickSound"));
    EXPECT_FALSE(has("rebuildDeadKeys"));
    // The language key shows the word hooks' dictionary language.
    KeyboardKey* language = board().findKey(PK_LANGSWITCH);
    ASSERT_NE(language, nullptr);
    // The hooks' language "sl" appears upper-cased as "SL".
    EXPECT_EQ(language->label, "SL");
}

TEST_F(KeyPressTest, DeadKeyTableFollowsTheForegroundLayout) {
    fake().setLayout("de");
    KeyPress& kp = make();
    // With "de" in the foreground the dead-key table is non-empty. Its count is kept to compare
    // after the round trip.
    const int german = kp.output().deadKeys().count();
    EXPECT_GT(german, 0);
    fake().setLayout("us");
    board().relabelFromForegroundLayout(false);
    // Relabelling from a "us" foreground rebuilds the table, leaving no dead keys.
    EXPECT_EQ(kp.output().deadKeys().count(), 0);
    fake().setLayout("de");
    board().rebuildKeys();
    // rebuildKeys also rebuilds the table from the foreground layout, restoring the same count as
    // before.
    EXPECT_EQ(kp.output().deadKeys().count(), german);
}

TEST_F(KeyPressTest, CharactersWithoutAKeyUseNoAltCodesWhenSwitchedOff) {
    KeyPressOptions options;
    options.altCodeFallback = false;
    KeyPress& kp = make(options);
    // The option passed at construction reaches the output's settings.
    EXPECT_FALSE(kp.output().settings().altCodeFallback);
}

// ---- going away ----------------------------------------------------------------------

TEST_F(KeyPressTest, DestroyingTheKeyboardReleasesEveryModifier) {
    makeOnTable(smallTable());
    // Shift, Ctrl and Win are latched. clearRecords then drops their presses, so only what
    // destruction sends is compared.
    pressAll({kShift, kCtrl, 0x5B});
    fake().clearRecords();
    keyPress_.reset();
    // Eight key-ups in pairs, left before right: both Win keys, both Shifts, both Ctrls and both
    // Alts. Alt is released even though it was never latched.
    const std::vector<SentKey> expected{up(0x5B, 0x5B, outtest::EXT),
                                        up(0x5C, 0x5C, outtest::EXT),
                                        up(0xA0, 0x2A),
                                        up(0xA1, 0x36),
                                        outtest::kLCtrlUp,
                                        outtest::kRCtrlUp,
                                        outtest::kLAltUp,
                                        outtest::kRAltUp};
    EXPECT_EQ(fake().sent, expected);
}

TEST_F(KeyPressTest, DestroyingTheKeyboardReleasesShiftCtrlAndAltEvenWhenNoneIsLatched) {
    make();
    keyPress_.reset();
    // Six key-ups with nothing latched. Compared with the eight above, only the two Win key-ups
    // are absent.
    ASSERT_EQ(fake().sent.size(), 6u);
    for (const SentKey& k : fake().sent) EXPECT_TRUE(k.up);
}

}  // namespace
