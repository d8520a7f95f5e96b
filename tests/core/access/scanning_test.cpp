// Switch scanning with one switch (automatic steps) and two switches, the
// highlight over the participating keys, and switch events around a rebuild
// of the keys.
#include <algorithm>
#include <set>

#include "access_fakes.h"

namespace {

// Groups 0, 1 and 3 have visible keys; group 2 only a key on a hidden layer;
// group 1 also holds a hidden key.  Visible layers: 0, 1 and 7.
const std::vector<KeySpec> kScanKeys = {
    {"q", 0x51, 0, 0, 0},              // 0
    {"w", 0x57, 0, 0, 0},              // 1
    {"e", 0x45, 0, 1, 0},              // 2
    {"r", 0x52, 0, 1, 0},              // 3
    {"t", 0x54, 0, 3, 0},              // 4
    {"hidden", 0x48, 0, 1, 0, false},  // 5
    {"keypad", 0x61, 0, 2, 3},         // 6: layer 3 is not shown
    {"nav", 0x25, 0, 0, 1},            // 7: layer 1
    {"u", 0x55, 0, 1, 0},              // 8
};
using Keys = std::vector<int>;
const Keys kGroup0 = {0, 1, 7};
const Keys kGroup1 = {2, 3, 8};
const Keys kGroup3 = {4};
const Keys kNone = {};

class Scanning : public AccessFixture {
protected:
    Scanning() {
        keyboard.setKeys(kScanKeys);
        keyboard.settings.scanStepMs = 1000;
    }
    void select() { access.switchEvent(SwitchEvent::Select); }
    void advance() { access.switchEvent(SwitchEvent::Advance); }
};

// ---- scripted timelines ------------------------------------------------------

struct ScanStep {
    std::int64_t atMs;
    const char* event;  // "select", "advance" or "" (only look)
    Keys highlight;
};
struct ScanCase {
    const char* name;
    int mode;
    std::vector<ScanStep> steps;
    std::vector<std::string> presses;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanScript : public Scanning, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanScript, HighlightAndPressesFollowTheSwitches) {
    const ScanCase& tc = GetParam();
    mode(tc.mode);
    for (const ScanStep& s : tc.steps) {
        clock.advanceTo(s.atMs);
        const std::string ev = s.event;
        if (ev == "select") select();
        if (ev == "advance") advance();
        EXPECT_EQ(keyboard.highlighted(), s.highlight) << "at " << s.atMs << " after '" << ev << "'";
    }
    EXPECT_EQ(keyboard.log, tc.presses);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanScript,
    ::testing::Values(
        // The first select highlights group 0 for 2 s, then each group for
        // 1 s (group 2 has no shown key); after the last group nothing.
        ScanCase{"oneSwitchGroups",
                 2,
                 {{0, "select", kGroup0},
                  {1999, "", kGroup0},
                  {2000, "", kGroup1},
                  {2999, "", kGroup1},
                  {3000, "", kGroup3},
                  {3999, "", kGroup3},
                  {4000, "", kNone},
                  {20000, "", kNone}},
                 {}},
        // A select on a group highlights its first key for 2 s, the next keys
        // follow at 1 s each, then the next group as a whole.
        ScanCase{"oneSwitchKeysOfAGroup",
                 2,
                 {{0, "select", kGroup0},
                  {500, "select", {0}},
                  {2499, "", {0}},
                  {2500, "", {1}},
                  {3500, "", {7}},
                  {4500, "", kGroup1},
                  {5500, "", kGroup3},
                  {6500, "", kNone}},
                 {}},
        // A select on a key presses it and shows group 0 again for 2 s.
        ScanCase{"oneSwitchPress",
                 2,
                 {{0, "select", kGroup0},
                  {2000, "", kGroup1},
                  {2500, "select", {2}},
                  {4500, "", {3}},
                  {4800, "select", kGroup0},
                  {6799, "", kGroup0},
                  {6800, "", kGroup1}},
                 {"r"}},
        // After the end a select starts again from group 0.
        ScanCase{"oneSwitchRestart",
                 2,
                 {{0, "select", kGroup0}, {4000, "", kNone}, {7000, "select", kGroup0}, {9000, "", kGroup1}},
                 {}},
        // Two switches: nothing moves without a switch; after the last group
        // nothing is highlighted and the next advance starts at group 0.
        ScanCase{"twoSwitches",
                 3,
                 {{0, "advance", kGroup0},
                  {10000, "", kGroup0},
                  {10000, "advance", kGroup1},
                  {10000, "advance", kGroup3},
                  {10000, "advance", kNone},
                  {10000, "advance", kGroup0},
                  {10000, "advance", kGroup1},
                  {10000, "select", {2}},
                  {20000, "", {2}},
                  {20000, "advance", {3}},
                  {20000, "advance", {8}},
                  {20000, "select", kGroup0},
                  {20000, "advance", kGroup1},
                  {20000, "select", {2}},
                  {20000, "advance", {3}},
                  {20000, "advance", {8}},
                  {20000, "advance", kGroup3}},
                 {"u"}},
        // Standard and dwell modes: select acts only on a highlight, advance
        // does nothing.
        ScanCase{"standardMode", 0, {{0, "advance", kNone}, {0, "select", kNone}, {5000, "", kNone}}, {}},
        ScanCase{"dwellMode", 1, {{0, "advance", kNone}, {0, "select", kNone}}, {}},
        // One switch ignores the advance switch.
        ScanCase{"oneSwitchAdvance", 2, {{0, "advance", kNone}, {5000, "", kNone}}, {}}),
    [](const ::testing::TestParamInfo<ScanCase>& i) { return std::string(i.param.name); });

// ---- one switch: the timer ---------------------------------------------------

TEST_F(Scanning, OneSwitchTimerStopsAfterTheLastGroup) {
    mode(2);
    EXPECT_TRUE(clock.timerExists(ScanTimerId));
    EXPECT_FALSE(clock.timerRunning(ScanTimerId));
    select();
    EXPECT_EQ(clock.timerDue(ScanTimerId), 2000);
    clock.advance(2000);
    EXPECT_EQ(clock.timerDue(ScanTimerId), 3000);
    clock.advanceTo(4000);
    EXPECT_FALSE(clock.timerRunning(ScanTimerId));
    EXPECT_EQ(access.activeScanGroup(), -1);
}

TEST_F(Scanning, AChangedStepTimeTakesEffectAtTheNextStartFromIdle) {
    mode(2);
    select();
    clock.advanceTo(100);
    keyboard.settings.scanStepMs = 500;
    clock.advanceTo(2000);
    EXPECT_EQ(keyboard.highlighted(), kGroup1);
    clock.advanceTo(2999);
    EXPECT_EQ(keyboard.highlighted(), kGroup1);
    clock.advanceTo(4000);
    EXPECT_EQ(keyboard.highlighted(), kNone);
    clock.advanceTo(5000);
    select();
    clock.advanceTo(6000);
    EXPECT_EQ(keyboard.highlighted(), kGroup1);
    clock.advanceTo(6500);
    EXPECT_EQ(keyboard.highlighted(), kGroup3);
}

TEST_F(Scanning, GroupZeroComesFirstEvenWhenNoKeyHasIt) {
    keyboard.setKeys({{"a", 0x41, 0, 2}, {"b", 0x42, 0, 5}});
    mode(2);
    select();
    EXPECT_EQ(access.activeScanGroup(), 0);
    EXPECT_EQ(keyboard.highlighted(), kNone);
    EXPECT_TRUE(clock.timerRunning(ScanTimerId));
    // A select on an empty group keeps nothing highlighted.
    select();
    EXPECT_EQ(access.scanIndex(), -1);
    clock.advance(2000);
    EXPECT_EQ(keyboard.highlighted(), Keys{0});
    clock.advance(1000);
    EXPECT_EQ(keyboard.highlighted(), Keys{1});
}

// ---- the highlight ---------------------------------------------------------------

TEST_F(Scanning, HiddenKeysAndKeysOfHiddenLayersAreNeverHighlighted) {
    mode(3);
    std::set<int> seen;
    std::set<int> groupsEntered;
    for (int i = 0; i < 80; ++i) {
        const int g = access.activeScanGroup();
        if (g != -1 && access.scanIndex() == -1 && !groupsEntered.count(g)) {
            groupsEntered.insert(g);
            select();
        } else {
            advance();
        }
        for (int k : keyboard.highlighted()) seen.insert(k);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(groupsEntered, (std::set<int>{0, 1, 3}));
}

TEST_F(Scanning, ShownLayersDecideWhichKeysTakePart) {
    keyboard.layers = LAYER_MASK_KEYPAD;  // layers 0, 3 and 7
    mode(3);
    std::vector<Keys> steps;
    for (int i = 0; i < 5; ++i) {
        advance();
        steps.push_back(keyboard.highlighted());
    }
    EXPECT_EQ(steps, (std::vector<Keys>{{0, 1}, {2, 3, 8}, {6}, {4}, {}}));
}

TEST_F(Scanning, OnlyKeysWhoseHighlightChangesAreRepainted) {
    mode(3);
    advance();
    window.repaints.clear();
    advance();
    std::vector<int> repainted = window.repaints;
    std::sort(repainted.begin(), repainted.end());
    EXPECT_EQ(repainted, (std::vector<int>{0, 1, 2, 3, 7, 8}));
}

TEST_F(Scanning, AModeChangeEndsTheHighlight) {
    mode(3);
    advance();
    EXPECT_EQ(keyboard.highlighted(), kGroup0);
    mode(0);
    EXPECT_EQ(keyboard.highlighted(), kNone);
    select();
    EXPECT_TRUE(keyboard.log.empty());
}

TEST_F(Scanning, TimersFollowTheClickMode) {
    struct Case {
        int mode;
        bool dwell, scan;
    };
    const Case cases[] = {{0, false, false}, {1, true, false},  {2, false, true},
                          {3, false, false}, {7, false, false}, {-2, false, false}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.mode);
        access.configureTimers(tc.mode);
        EXPECT_EQ(access.dwellTimerExists(), tc.dwell);
        EXPECT_EQ(access.scanTimerExists(), tc.scan);
        EXPECT_EQ(clock.timerExists(DwellTimerId), tc.dwell);
        EXPECT_EQ(clock.timerExists(ScanTimerId), tc.scan);
        EXPECT_FALSE(clock.timerRunning(ScanTimerId));
    }
}

TEST_F(Scanning, LeavingOneSwitchModeStopsTheSteps) {
    mode(2);
    select();
    clock.advance(500);
    mode(3);
    EXPECT_EQ(keyboard.highlighted(), kNone);
    clock.advance(10000);
    EXPECT_EQ(keyboard.highlighted(), kNone);
}

// ---- switch events and a rebuild of the keys ------------------------------------

const std::vector<KeySpec> kNewKeys = {{"x", 0x58, 0, 0}, {"y", 0x59, 0, 0}, {"z", 0x5A, 0, 1}};

TEST_F(Scanning, ASwitchEventDuringARebuildRunsAgainstTheNewKeys) {
    mode(3);
    advance();
    select();
    EXPECT_EQ(keyboard.highlighted(), Keys{0});
    access.keysRebuilding();
    select();
    EXPECT_TRUE(keyboard.log.empty());
    keyboard.rebuild(kNewKeys);
    EXPECT_EQ(keyboard.log, std::vector<std::string>{"x"});
    EXPECT_EQ(keyboard.highlighted(), (Keys{0, 1}));
}

TEST_F(Scanning, AnIndexThatNamesNoKeyAfterARebuildPressesNothing) {
    mode(3);
    advance();
    select();
    advance();
    advance();
    EXPECT_EQ(access.scanIndex(), 7);
    keyboard.rebuild(kNewKeys);
    select();
    EXPECT_TRUE(keyboard.log.empty());
    EXPECT_EQ(access.activeScanGroup(), 0);
    EXPECT_EQ(keyboard.highlighted(), (Keys{0, 1}));
}

TEST_F(Scanning, TheHighlightMovesToTheNewKeys) {
    mode(3);
    advance();
    advance();
    EXPECT_EQ(keyboard.highlighted(), kGroup1);
    keyboard.rebuild(kNewKeys);
    EXPECT_EQ(keyboard.highlighted(), Keys{2});
}

TEST_F(Scanning, OneSwitchScanningGoesOnOverARebuild) {
    mode(2);
    select();
    clock.advance(2000);
    access.keysRebuilding();
    select();  // waits
    keyboard.rebuild(kNewKeys);
    // The select found group 1 highlighted and highlighted its first key.
    EXPECT_EQ(keyboard.highlighted(), Keys{2});
    clock.advance(2000);
    EXPECT_EQ(keyboard.highlighted(), kNone);
    EXPECT_FALSE(clock.timerRunning(ScanTimerId));
}

}  // namespace
