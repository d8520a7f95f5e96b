// Click, dwell, auto-repeat, click delay, shifted right click, press on
// leaving, touch-screen and game modes, and the rules for keys of a replaced
// set, driven through a stepped clock.
#include "access_fakes.h"

namespace {

// The keys sit at indexes 0 to 6 as added, in the order a, b, shift, settings, move, logo, c.
// mode(0) is the standard click.
class PointerAccess : public AccessFixture {
protected:
    PointerAccess() {
        a = keyboard.add({"a", VK_A});
        b = keyboard.add({"b", VK_B});
        shift = keyboard.add({"shift", VK_LSHIFT, KF_SHIFT});
        settingsKey = keyboard.add({"settings", PK_SETTINGS, KF_PROGRAM});
        moveKey = keyboard.add({"move", PK_MOVE, KF_PROGRAM});
        logo = keyboard.add({"logo", PK_LOGO, KF_PROGRAM});
        c = keyboard.add({"c", VK_C});
        mode(0);
    }
    int a, b, shift, settingsKey, moveKey, logo, c;
};

// ---- standard click --------------------------------------------------------

TEST_F(PointerAccess, ClickPressesOnReleaseAndShowsThePressedKey) {
    // Button down only shows the key pressed; the action waits for the release.
    access.onPointerDown(ref(a));
    EXPECT_TRUE(keyboard.log.empty());
    EXPECT_TRUE(keyboard.key(a).pressed);
    EXPECT_EQ(access.pressedKey(), ref(a));
    access.onPointerUp(ref(a), false);
    EXPECT_EQ(keyboard.log, Log{"a"});
    EXPECT_FALSE(keyboard.key(a).pressed);
    EXPECT_EQ(access.pressedState(), AccessModes::Pressed::None);
    EXPECT_GT(keyboard.key(a).dirty, 0);
    EXPECT_FALSE(window.repaints.empty());
}

TEST_F(PointerAccess, ReleaseOverAnotherKeyPressesNothing) {
    // With the button held, the pressed look follows the pointer to b, but the release over b
    // differs from the key the button went down on, so nothing is typed.
    access.onPointerDown(ref(a));
    moveTo(a, b, true);
    EXPECT_TRUE(keyboard.key(b).pressed);  // sliding on with the button held
    access.onPointerUp(ref(b), false);
    EXPECT_TRUE(keyboard.log.empty());
    EXPECT_FALSE(keyboard.key(b).pressed);
}

TEST_F(PointerAccess, AButtonThatWentDownOutsideTheKeysPressesTheKeyItIsReleasedOver) {
    // No button went down on a key, so the pressed state is None and the release alone types b.
    access.onPointerUp(ref(b), false);
    EXPECT_EQ(keyboard.log, Log{"b"});
}

TEST_F(PointerAccess, RightButtonReleasePassesTheRightButtonOn) {
    click(a, true);
    EXPECT_EQ(keyboard.log, Log{"a/R"});
}

// ---- dwell -----------------------------------------------------------------

TEST_F(PointerAccess, DwellFillsTheProgressAndPressesOnTheEighthTick) {
    // With the 700 ms dwell used here (the same value as the 700 case below), the progress rises
    // every 100 ms by 256/7, rounded down: 36, 73, 109 and so on up to 256 at 700. The press comes
    // on the eighth tick at 800, after which the progress drops to 0.
    mode(1);
    moveTo(-1, a);
    EXPECT_EQ(keyboard.key(a).progress, 0);
    EXPECT_TRUE(keyboard.key(a).hover);
    const int expected[] = {36, 73, 109, 146, 182, 219, 256};
    for (int p : expected) {
        clock.advance(100);
        EXPECT_EQ(keyboard.key(a).progress, p) << "at " << clock.nowMs();
        EXPECT_TRUE(keyboard.log.empty());
    }
    clock.advance(100);
    EXPECT_EQ(keyboard.log, Log{"a"});
    EXPECT_EQ(keyboard.logTimes, std::vector<std::int64_t>{800});
    EXPECT_EQ(keyboard.key(a).progress, 0);
    // Resting on the key presses it once.
    clock.advance(5000);
    EXPECT_EQ(keyboard.log, Log{"a"});
    EXPECT_FALSE(clock.timerRunning(DwellTimerId));
}

TEST_F(PointerAccess, DwellPressTickFollowsTheDwellTime) {
    struct Case {
        int dwellMs;
        std::int64_t pressAt;
    };
    // Each case uses its own clock from 0. The press lands on the first 100 ms tick strictly after
    // the dwell time, so 250 presses at 300 while 300 presses at 400.
    const Case cases[] = {{300, 400}, {700, 800}, {1000, 1100}, {250, 300}, {2000, 2100}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.dwellMs);
        SteppedClock clk;
        FakeKeyboard kb(clk);
        FakeWindow win;
        AccessModes acc(kb, win, clk);
        kb.access = &acc;
        int k = kb.add({"k", VK_A});
        kb.settings.clickMode = 1;
        kb.settings.dwellTimeMs = tc.dwellMs;
        acc.configureTimers(1);
        acc.onPointerEnter(acc.keyRef(k), false);
        // Stepping to one millisecond before the press and then one more pins the exact press
        // time.
        clk.advance(tc.pressAt - 1);
        EXPECT_TRUE(kb.log.empty());
        clk.advance(1);
        EXPECT_EQ(kb.logTimes, std::vector<std::int64_t>{tc.pressAt});
    }
}

TEST_F(PointerAccess, LeavingAKeyResetsTheDwellAndPressesNothing) {
    mode(1);
    moveTo(-1, a);
    // Five ticks give 256*5/7 = 182, rounded down; leaving returns the progress to 0 and clears
    // the candidate.
    clock.advance(500);
    EXPECT_EQ(keyboard.key(a).progress, 182);
    moveTo(a, -1);
    EXPECT_EQ(keyboard.key(a).progress, 0);
    EXPECT_FALSE(keyboard.key(a).hover);
    EXPECT_TRUE(access.dwellCandidate().isNull());
    clock.advance(2000);
    EXPECT_TRUE(keyboard.log.empty());
}

TEST_F(PointerAccess, EnteringAnotherKeyStartsItsDwellAfresh) {
    mode(1);
    moveTo(-1, a);
    clock.advance(600);
    // The time spent on a does not carry over: b needs its own full 800 ms from the move.
    moveTo(a, b);
    EXPECT_EQ(keyboard.key(a).progress, 0);
    clock.advance(700);
    EXPECT_TRUE(keyboard.log.empty());
    clock.advance(100);
    EXPECT_EQ(keyboard.log, Log{"b"});
}

TEST_F(PointerAccess, ClickDuringADwellPressesOnce) {
    mode(1);
    moveTo(-1, a);
    clock.advance(300);
    // A click in the middle of the dwell types a, and the dwell does not type it a second time.
    click(a);
    clock.advance(3000);
    EXPECT_EQ(keyboard.log, Log{"a"});
    EXPECT_EQ(keyboard.key(a).progress, 0);
}

TEST_F(PointerAccess, NoDwellOutsideDwellMode) {
    // Modes 0, 2 and 3 never start a dwell, so the progress stays at the key's initial -1.
    for (int m : {0, 2, 3}) {
        mode(m);
        moveTo(-1, a);
        clock.advance(2000);
        moveTo(a, -1);
    }
    EXPECT_TRUE(keyboard.log.empty());
    EXPECT_EQ(keyboard.key(a).progress, -1);
}

TEST_F(PointerAccess, DwellOnTheMoveKeyPressesItAgainAfterThreeSeconds) {
    mode(1);
    // The move key is pressed again by the dwell 3100 ms after its first press, at 800 + 3000 +
    // 100 = 3900, and then no more until the pointer leaves and comes back.
    moveTo(-1, moveKey);
    clock.advance(800);
    EXPECT_EQ(keyboard.log, Log{"move"});
    clock.advance(3000);
    EXPECT_EQ(keyboard.log, Log{"move"});
    clock.advance(100);
    EXPECT_EQ(keyboard.log, (Log{"move", "move"}));
    EXPECT_EQ(keyboard.logTimes, (std::vector<std::int64_t>{800, 3900}));
    // The second press dropped the window; resting on longer does not pick
    // it up again.
    clock.advance(10000);
    EXPECT_EQ(keyboard.log.size(), 2u);
    EXPECT_EQ(keyboard.key(moveKey).progress, 0);
    // A new visit starts over.
    moveTo(moveKey, a);
    moveTo(a, moveKey);
    clock.advance(800);
    EXPECT_EQ(keyboard.log.size(), 3u);
    clock.advance(3100);
    EXPECT_EQ(keyboard.log.size(), 4u);
}

TEST_F(PointerAccess, LeavingDwellModeStopsARunningDwell) {
    // Switching to mode 0 removes the dwell timer outright and resets the progress of the key
    // being dwelt on.
    mode(1);
    moveTo(-1, a);
    clock.advance(400);
    mode(0);
    EXPECT_FALSE(clock.timerExists(DwellTimerId));
    EXPECT_EQ(keyboard.key(a).progress, 0);
    clock.advance(2000);
    EXPECT_TRUE(keyboard.log.empty());
}

// ---- auto-repeat -----------------------------------------------------------

TEST_F(PointerAccess, RepeatAfterTheDelayThenEveryIntervalAndOnceMoreOnRelease) {
    struct Case {
        int delay, interval, holdMs;
        std::vector<std::int64_t> pressTimes;
    };
    // Times are taken relative to t0 because the fixture clock runs on across cases. With 500/100
    // held for 750, repeats come at 500, 600 and 700, plus one at the release at 750. Holding for
    // 900 against a 1000 ms delay gives only the release press.
    const Case cases[] = {
        {500, 100, 750, {500, 600, 700, 750}},
        {250, 34, 350, {250, 284, 318, 350}},
        {1000, 400, 900, {900}},  // released before the first repeat
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.delay);
        keyboard.log.clear();
        keyboard.logTimes.clear();
        keyboard.settings.autoRepeat = true;
        keyboard.settings.repeatDelayMs = tc.delay;
        keyboard.settings.repeatIntervalMs = tc.interval;
        const std::int64_t t0 = clock.nowMs();
        access.onPointerDown(ref(a));
        clock.advance(tc.holdMs);
        access.onPointerUp(ref(a), false);
        clock.advance(3000);
        std::vector<std::int64_t> rel;
        for (auto t : keyboard.logTimes) rel.push_back(t - t0);
        EXPECT_EQ(rel, tc.pressTimes);
        EXPECT_FALSE(access.repeatRunning());
    }
}

// Held for 2000 ms past a 250 ms delay, each gives just its one press at release.
TEST_F(PointerAccess, ModifiersAndProgramKeysDoNotRepeat) {
    keyboard.settings.autoRepeat = true;
    keyboard.settings.repeatDelayMs = 250;
    keyboard.settings.repeatIntervalMs = 50;
    for (int k : {shift, settingsKey}) {
        access.onPointerDown(ref(k));
        clock.advance(2000);
        access.onPointerUp(ref(k), false);
    }
    EXPECT_EQ(keyboard.log, (Log{"shift", "settings"}));
}

TEST_F(PointerAccess, LeavingTheKeyStopsTheRepeat) {
    keyboard.settings.autoRepeat = true;
    keyboard.settings.repeatDelayMs = 250;
    keyboard.settings.repeatIntervalMs = 50;
    // With a 250 ms delay and 50 ms interval, a 320 ms hold repeats at 250 and 300.
    access.onPointerDown(ref(a));
    clock.advance(320);
    moveTo(a, b, true);
    clock.advance(2000);
    EXPECT_EQ(keyboard.log, (Log{"a", "a"}));  // at 250 and 300, none after leaving
    // Every repeat is a press by release, which leaves no key pressed; so the
    // release over b acts like one of a button that went down elsewhere.
    access.onPointerUp(ref(b), false);
    EXPECT_EQ(keyboard.log, (Log{"a", "a", "b"}));
}

// ---- click delay -----------------------------------------------------------

struct Release {
    char key;  // 'a' or 'b'
    std::int64_t atMs;
};
struct DelayCase {
    const char* name;
    int delayMs;
    std::vector<Release> releases;
    std::string pressed;  // keys pressed, in order
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class ClickDelay : public AccessFixture, public ::testing::WithParamInterface<DelayCase> {};

// The keys go onto the bare fixture, so a is index 0 and b is 1. Release times are absolute, from
// clock 0.
TEST_P(ClickDelay, RepeatedReleasesOfOneKeyWithinTheDelayAreIgnored) {
    const DelayCase& tc = GetParam();
    const int a = keyboard.add({"a", VK_A});
    const int b = keyboard.add({"b", VK_B});
    keyboard.settings.clickDelayMs = tc.delayMs;
    for (const Release& r : tc.releases) {
        clock.advanceTo(r.atMs);
        click(r.key == 'a' ? a : b);
    }
    std::string pressed;
    for (const auto& s : keyboard.log) pressed += s;
    EXPECT_EQ(pressed, tc.pressed);
}

// In exactlyTheDelay the release at exactly 250 ms still counts as within the delay and renews the
// time to 250, so the release at 501, 251 ms later, types. Other-key and back-and-forth cases show
// that the delay applies only to a repeated release of one key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickDelay,
    ::testing::Values(DelayCase{"off", 0, {{'a', 0}, {'a', 10}, {'a', 20}}, "aaa"},
                      // The ignored second release renews the time, so the third, 200 ms
                      // after it, is ignored too; the fourth waits long enough.
                      DelayCase{"renewal", 250, {{'a', 0}, {'a', 100}, {'a', 300}, {'a', 600}}, "aa"},
                      DelayCase{"sameKey500", 500, {{'a', 0}, {'a', 300}}, "a"},
                      DelayCase{"otherKey500", 500, {{'a', 0}, {'b', 300}}, "ab"},
                      DelayCase{"backAndForth", 500, {{'a', 0}, {'b', 100}, {'a', 200}, {'b', 300}}, "abab"},
                      DelayCase{"exactlyTheDelay", 250, {{'a', 0}, {'a', 250}, {'a', 501}}, "aa"}),
    [](const ::testing::TestParamInfo<DelayCase>& i) { return std::string(i.param.name); });

TEST_F(PointerAccess, AnIgnoredReleaseStillEndsTheRepeatAndThePressedLook) {
    // The repeat delay of 500 lies well inside the 2000 ms wait, so any repeat left running would
    // show in the log.
    keyboard.settings.clickDelayMs = 250;
    keyboard.settings.autoRepeat = true;
    keyboard.settings.repeatDelayMs = 500;
    keyboard.settings.repeatIntervalMs = 50;
    click(a);
    clock.advance(100);
    access.onPointerDown(ref(a));
    // The release lands 100 ms after the first, inside the 250 ms delay.
    access.onPointerUp(ref(a), false);  // ignored by the delay
    EXPECT_FALSE(keyboard.key(a).pressed);
    clock.advance(2000);
    EXPECT_EQ(keyboard.log, Log{"a"});
}

// ---- press on leaving --------------------------------------------------------

TEST_F(PointerAccess, PressOnLeavingPressesWhenLeavingAndNothingOnRelease) {
    // Leaving a with the button down types a at once and sets the pressed state to Ignore, so the
    // release over b types nothing.
    keyboard.settings.pressOnLeave = true;
    moveTo(-1, a);
    access.onPointerDown(ref(a));
    moveTo(a, b, true);
    EXPECT_EQ(keyboard.log, Log{"a"});
    EXPECT_EQ(access.pressedState(), AccessModes::Pressed::Ignore);
    access.onPointerUp(ref(b), false);
    EXPECT_EQ(keyboard.log, Log{"a"});
    // The next click is an ordinary one.
    click(b);
    EXPECT_EQ(keyboard.log, (Log{"a", "b"}));
}

TEST_F(PointerAccess, PressOnLeavingNeedsThePressedKey) {
    keyboard.settings.pressOnLeave = true;
    moveTo(-1, a);
    // Leaving a with no button down types nothing, and after b's click has typed b, leaving b does
    // not type it again.
    moveTo(a, b);  // no button down
    click(b);
    moveTo(b, c);  // b was released already
    EXPECT_EQ(keyboard.log, Log{"b"});
}

TEST_F(PointerAccess, PressOnLeavingWithARightButtonTakesTheShift) {
    // With the right button and shifted right click, leaving a types shift and then a, and no
    // shift is left pending afterwards.
    keyboard.settings.pressOnLeave = true;
    keyboard.settings.shiftedOnRightClick = true;
    moveTo(-1, a);
    access.onRightPointerDown(ref(a));
    moveTo(a, b, true);
    access.onPointerUp(ref(b), true);
    EXPECT_EQ(keyboard.log, (Log{"shift", "a"}));
    EXPECT_FALSE(access.shiftPending());
}

// ---- shifted right click ---------------------------------------------------

TEST_F(PointerAccess, ShiftedRightClick) {
    struct Case {
        const char* what;
        bool setting;
        int key;
        Log expected;
    };
    // Only ordinary keys get the shift: modifiers and program keys pass just the right button on.
    const Case cases[] = {
        {"letter", true, a, {"shift", "a/R"}},
        {"letter, setting off", false, a, {"a/R"}},
        {"modifier", true, shift, {"shift/R"}},
        {"program key", true, settingsKey, {"settings/R"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        keyboard.log.clear();
        keyboard.settings.shiftedOnRightClick = tc.setting;
        click(tc.key, true);
        EXPECT_EQ(keyboard.log, tc.expected);
        EXPECT_FALSE(access.shiftPending());
    }
}

TEST_F(PointerAccess, ShiftedRightClickWithoutAShiftKeyTypesThePlainKey) {
    // The new set has no shift key, so a right click on a, now at index 0, types the plain
    // right-button press.
    keyboard.rebuild({{"a", VK_A}, {"b", VK_B}});
    keyboard.settings.shiftedOnRightClick = true;
    click(0, true);
    EXPECT_EQ(keyboard.log, Log{"a/R"});
}

TEST_F(PointerAccess, APendingShiftThatPressedNothingDoesNotReachTheNextKey) {
    keyboard.settings.shiftedOnRightClick = true;
    // Right button down on a, released over b: nothing pressed.
    access.onRightPointerDown(ref(a));
    moveTo(a, b, true);
    access.onPointerUp(ref(b), true);
    // Right click ignored by the click delay.
    keyboard.settings.clickDelayMs = 500;
    click(c);
    access.onRightPointerDown(ref(c));
    access.onPointerUp(ref(c), true);
    clock.advance(1000);
    click(a);
    EXPECT_EQ(keyboard.log, (Log{"c", "a"}));
}

// ---- touch screen ------------------------------------------------------------

TEST_F(PointerAccess, TouchScreenKeysShowNoHoverAndNeverDwell) {
    // On a touch screen even dwell mode shows no hover and no progress, yet a click still types.
    keyboard.settings.touchScreen = true;
    mode(1);
    moveTo(-1, a);
    EXPECT_FALSE(keyboard.key(a).hover);
    EXPECT_EQ(keyboard.key(a).progress, -1);
    clock.advance(3000);
    EXPECT_TRUE(keyboard.log.empty());
    click(a);
    EXPECT_EQ(keyboard.log, Log{"a"});
}

TEST_F(PointerAccess, TouchScreenMoveKeyDragsTheWindowAndPressesNothing) {
    keyboard.settings.touchScreen = true;
    // Each move code is rebuilt as the only key, at index 0. Its click switches the window's move
    // mode on and then off and types nothing.
    for (int code : {int(PK_MOVE), int(PK_QUICK_MOVE), int(PK_MOVE_COMPACT), int(PK_MOVE_OVERLAY)}) {
        SCOPED_TRACE(code);
        window.calls.clear();
        keyboard.rebuild({{"move", code, KF_PROGRAM}});
        click(0);
        EXPECT_EQ(window.calls, (Log{"move on", "move off"}));
        EXPECT_TRUE(keyboard.log.empty());
    }
}

TEST_F(PointerAccess, TouchScreenResizeHandlesResizeFromTheirCorner) {
    keyboard.settings.touchScreen = true;
    // Each resize handle passes the window the edges value paired with it here, then turns
    // resizing off on release.
    const std::pair<int, int> handles[] = {
        {PK_RESIZE_UL, 5}, {PK_RESIZE_UR, 9}, {PK_RESIZE_BL, 6}, {PK_RESIZE_BR, 10}};
    for (auto [code, edges] : handles) {
        SCOPED_TRACE(code);
        window.calls.clear();
        keyboard.rebuild({{"handle", code, KF_PROGRAM}});
        click(0);
        EXPECT_EQ(window.calls, (Log{"resize on " + std::to_string(edges), "resize off"}));
        EXPECT_TRUE(keyboard.log.empty());
    }
}

TEST_F(PointerAccess, WithoutTouchScreenTheMoveKeyIsAnOrdinaryKey) {
    // Without the touch-screen setting the move key is logged like any other key, and the window's
    // move mode is never called.
    click(moveKey);
    EXPECT_EQ(keyboard.log, Log{"move"});
    EXPECT_TRUE(window.calls.empty());
}

// ---- logo drag -----------------------------------------------------------------

TEST_F(PointerAccess, LogoKeyDragsTheWindowOnlyWithTheSwitch) {
    // With the logo-drag switch, a button down on the logo key starts moving the window and shows
    // no pressed look; without the switch the logo key types normally.
    keyboard.settings.logoDrag = true;
    access.onPointerDown(ref(logo));
    EXPECT_EQ(window.calls, Log{"move on"});
    EXPECT_FALSE(keyboard.key(logo).pressed);
    window.calls.clear();
    keyboard.settings.logoDrag = false;
    click(logo);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(keyboard.log, Log{"logo"});
}

// ---- game mode -----------------------------------------------------------------

TEST_F(PointerAccess, GameModeHoldsAPlainKeyForAsLongAsTheButton) {
    // A plain key goes down on button down and up on release, with no auto-repeat between, so the
    // log times are 0 and 2000.
    keyboard.settings.gameMode = true;
    access.onPointerDown(ref(a));
    clock.advance(2000);
    access.onPointerUp(ref(a), false);
    EXPECT_EQ(keyboard.log, (Log{"a+down", "a+up"}));
    EXPECT_EQ(keyboard.logTimes, (std::vector<std::int64_t>{0, 2000}));
    // Modifiers and program keys take the ordinary path.
    keyboard.log.clear();
    click(shift);
    click(settingsKey);
    EXPECT_EQ(keyboard.log, (Log{"shift", "settings"}));
}

TEST_F(PointerAccess, GameModeKeyComesUpEvenWhenTheClickDelayIgnoresTheRelease) {
    // The second click is 100 ms after the first, inside the 500 ms delay, yet it still sends both
    // its down and its up.
    keyboard.settings.gameMode = true;
    keyboard.settings.clickDelayMs = 500;
    click(a);
    clock.advance(100);
    click(a);
    EXPECT_EQ(keyboard.log, (Log{"a+down", "a+up", "a+down", "a+up"}));
}

// ---- inert keys ----------------------------------------------------------------

TEST_F(PointerAccess, InertKeysIgnoreEnterAndLeave) {
    // The inert flag makes a ignore the pointer: no hover, no dwell press in dwell mode, and no
    // press when the pointer leaves with the button held.
    keyboard.key(a).flags |= KF_INERT;
    mode(1);
    keyboard.settings.pressOnLeave = true;
    moveTo(-1, a);
    EXPECT_FALSE(keyboard.key(a).hover);
    clock.advance(2000);
    access.onPointerDown(ref(a));
    moveTo(a, b, true);
    EXPECT_TRUE(keyboard.log.empty());
}

// ---- keys of a replaced set ------------------------------------------------------

const std::vector<KeySpec> kNewSet = {{"x", 0x58}, {"y", 0x59}, {"z", 0x5A}};

TEST_F(PointerAccess, ARunningDwellNeverReachesAReplacedKey) {
    // The rebuild comes halfway through a dwell on a. The dwell timer must stop and both dwell
    // references clear; touching the retired a would also fail the test through FakeKey.
    mode(1);
    moveTo(-1, a);
    clock.advance(500);
    keyboard.rebuild(kNewSet);
    clock.advance(3000);
    EXPECT_TRUE(keyboard.log.empty());
    EXPECT_FALSE(clock.timerRunning(DwellTimerId));
    EXPECT_TRUE(access.dwellKey().isNull());
    EXPECT_TRUE(access.dwellCandidate().isNull());
}

TEST_F(PointerAccess, ARunningRepeatNeverPressesAReplacedKey) {
    // The first repeat at 250 has typed a; the rebuild at 260 must stop the repeat before its next
    // tick at 300.
    keyboard.settings.autoRepeat = true;
    keyboard.settings.repeatDelayMs = 250;
    keyboard.settings.repeatIntervalMs = 50;
    access.onPointerDown(ref(a));
    clock.advance(260);
    keyboard.rebuild(kNewSet);
    clock.advance(2000);
    EXPECT_EQ(keyboard.log, Log{"a"});
    EXPECT_FALSE(access.repeatRunning());
}

TEST_F(PointerAccess, EventsNamingAReplacedKeyDoNothing) {
    keyboard.settings.pressOnLeave = true;
    // The reference to a is taken before the rebuild, so it carries the old generation; every
    // event made with it afterwards must be ignored.
    const KeyRef oldA = ref(a);
    moveTo(-1, a);
    access.onPointerDown(oldA);
    keyboard.rebuild(kNewSet);
    // The old index 0 is "x" now; the old reference must not reach it.
    access.onPointerLeave(oldA);
    access.onPointerUp(oldA, false);
    access.onPointerEnter(oldA, false);
    access.onRightPointerDown(oldA);
    EXPECT_TRUE(keyboard.log.empty());
    EXPECT_FALSE(keyboard.key(0).hover);
    EXPECT_FALSE(keyboard.key(0).pressed);
    // A dirty count of 0 shows that the new key at the old index was never marked by the stale
    // events.
    EXPECT_EQ(keyboard.key(0).dirty, 0);
    // The pressed key was forgotten: a release over a new key presses it.
    access.onPointerUp(ref(0), false);
    EXPECT_EQ(keyboard.log, Log{"x"});
}

TEST_F(PointerAccess, ClickDelayMemoryDoesNotMatchAKeyOfTheNewSet) {
    // The click delay remembers the pressed key together with its set, so index 0 of the new set
    // is typed even 100 ms later.
    keyboard.settings.clickDelayMs = 500;
    click(a);
    keyboard.rebuild(kNewSet);
    clock.advance(100);
    click(0);  // same index, new key
    EXPECT_EQ(keyboard.log, (Log{"a", "x"}));
}

TEST_F(PointerAccess, AKeyActionThatRebuildsTheKeysDoesNotTouchTheOldKeys) {
    mode(1);
    // The action rebuilds the keys once and clears itself. After the dwell presses the move key,
    // its usual second press must not reach the retired key.
    keyboard.afterAction = [&](int) {
        keyboard.afterAction = nullptr;
        keyboard.rebuild(kNewSet);
    };
    moveTo(-1, moveKey);  // the dwell restarts on the move key after its press
    clock.advance(800);
    EXPECT_EQ(keyboard.log, Log{"move"});
    clock.advance(5000);
    EXPECT_EQ(keyboard.log, Log{"move"});
    // And on release.
    keyboard.afterAction = [&](int) {
        keyboard.afterAction = nullptr;
        keyboard.rebuild(kNewSet);
    };
    // The release types y at index 1 and rebuilds the set inside that same action.
    click(1);
    EXPECT_EQ(keyboard.log, (Log{"move", "y"}));
}

TEST_F(PointerAccess, PointerEventsWhileTheKeysAreRebuiltAreDropped) {
    // Between keysRebuilding and keysRebuilt, clicks and hovering are dropped; after keysRebuilt a
    // click types again.
    access.keysRebuilding();
    click(a);
    moveTo(-1, b);
    EXPECT_TRUE(keyboard.log.empty());
    EXPECT_FALSE(keyboard.key(b).hover);
    access.keysRebuilt();
    click(a);
    EXPECT_EQ(keyboard.log, Log{"a"});
}

// ---- a key action that changes the click mode from inside a tick -------------

TEST_F(PointerAccess, ADwellPressThatLeavesDwellModeDeletesTheTimerSafely) {
    // The dwell press itself switches to mode 0, so the dwell timer is deleted from inside its own
    // tick. A later dwell on b must still start afresh and press at 800.
    mode(1);
    keyboard.afterAction = [&](int) { mode(0); };
    moveTo(-1, a);
    clock.advance(800);
    EXPECT_EQ(keyboard.log, Log{"a"});
    EXPECT_FALSE(clock.timerRunning(DwellTimerId));
    clock.advance(2000);
    keyboard.afterAction = nullptr;
    mode(1);
    moveTo(a, b);
    clock.advance(800);
    EXPECT_EQ(keyboard.log, (Log{"a", "b"}));
}

}  // namespace
