// The guard of the held keys for real: the klavo-keyguard program of the
// build against the test's X server, driven through the keyboard's side of
// it (KeyGuardWatch) with a key held down through XTest, as the keyboard's
// injection holds a latched Shift.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <glib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/x11/x11_key_guard.h"
#include "platform/x11/x11_key_guard_watch.h"
#include "x11_test_support.h"

using namespace klavo::platform;
using klavo::platform::x11::KeyGuardWatch;

namespace {

constexpr int kShiftKeycode = 50;  // left Shift on the server's keymaps

// Runs the GLib main loop (as the keyboard's does) until done() or ms pass.
bool runLoopUntil(const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (g_main_context_iteration(nullptr, FALSE)) {}
        usleep(10000);
    }
    return true;
}

class KeyGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!klavo::x11test::haveDisplay()) GTEST_SKIP() << "needs an X display";
        d_ = XOpenDisplay(nullptr);
        ASSERT_NE(d_, nullptr);
        watch_.setHandler([this](const KeyGuardEvent& e) { events_.push_back(e); });
    }
    void TearDown() override {
        if (!d_) return;
        XTestFakeKeyEvent(d_, kShiftKeycode, False, CurrentTime);
        XSync(d_, False);
        XCloseDisplay(d_);
    }
    bool serverDown(int keycode) {
        char keys[32];
        XQueryKeymap(d_, keys);
        return keys[keycode / 8] & (1 << (keycode % 8));
    }
    // Holds Shift down through XTest and tells the guard, as the injection does.
    void holdShift() {
        XTestFakeKeyEvent(d_, kShiftKeycode, True, CurrentTime);
        XSync(d_, False);
        watch_.heldChanged({kShiftKeycode});
    }
    // Starts the build's guard and waits until it says it is ready.
    void startGuard() {
        ASSERT_TRUE(watch_.start(KLAVO_BINARY_DIR "/klavo"));
        ASSERT_TRUE(runLoopUntil([&] { return watch_.guardPid() != 0; }, 5000));
    }

    Display* d_ = nullptr;
    std::vector<std::vector<int>> released_;
    std::vector<KeyGuardEvent> events_;
    KeyGuardWatch watch_{[this](const std::vector<int>& keycodes) { released_.push_back(keycodes); }};
};

TEST(KeyGuardLines, HeldAndReleasedLinesCarryKeyCodes) {
    EXPECT_EQ(x11::keyGuardHeldLine({}), "held");
    EXPECT_EQ(x11::keyGuardHeldLine({50, 108}), "held 50 108");
    std::vector<int> codes;
    EXPECT_TRUE(x11::parseKeyGuardLine("released 50 108", "released", codes));
    EXPECT_EQ(codes, (std::vector<int>{50, 108}));
    EXPECT_TRUE(x11::parseKeyGuardLine("held", "held", codes));
    EXPECT_TRUE(codes.empty());
    // Codes outside the server's range are left out; other lines are not taken.
    EXPECT_TRUE(x11::parseKeyGuardLine("held 3 50 999", "held", codes));
    EXPECT_EQ(codes, std::vector<int>{50});
    for (const char* bad : {"heldx 50", "held 50x", "held  ", "ready 12", ""})
        EXPECT_FALSE(x11::parseKeyGuardLine(bad, "held", codes)) << bad;
}

TEST_F(KeyGuardTest, TheIdleKeyboardRenewsNothingAndAHoldingOneKeepsItsKeys) {
    startGuard();
    EXPECT_FALSE(watch_.beating()) << "nothing held: no timer runs";
    holdShift();
    EXPECT_TRUE(watch_.beating());
    // A keyboard whose main loop runs keeps its key, however long.
    runLoopUntil([] { return false; }, 2 * x11::kKeyGuardStallMs);
    EXPECT_TRUE(serverDown(kShiftKeycode));
    EXPECT_TRUE(events_.empty());
    watch_.heldChanged({});
    EXPECT_FALSE(watch_.beating());
}

TEST_F(KeyGuardTest, AKeyboardThatStopsAnsweringHasItsKeysReleasedAndLearnsSo) {
    startGuard();
    holdShift();
    // The main loop hangs: no renewal reaches the guard.
    usleep((x11::kKeyGuardStallMs + 1000) * 1000);
    EXPECT_FALSE(serverDown(kShiftKeycode)) << "the guard released the held key";
    EXPECT_TRUE(released_.empty()) << "the keyboard hears of it only when it runs again";
    // Running again, it reads what happened; nothing is pressed again.
    watch_.pump();
    EXPECT_EQ(released_, std::vector<std::vector<int>>{{kShiftKeycode}});
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].type, KeyGuardEvent::Released);
    EXPECT_EQ(events_[0].keys, 1);
    EXPECT_FALSE(serverDown(kShiftKeycode));
    EXPECT_FALSE(watch_.beating()) << "nothing is held any more";
}

TEST_F(KeyGuardTest, AKilledGuardIsReplacedAndTheNewOneKnowsTheHeldKeys) {
    startGuard();
    holdShift();
    const long first = watch_.guardPid();
    ASSERT_EQ(kill(first, SIGKILL), 0);
    ASSERT_TRUE(runLoopUntil([&] { return !events_.empty(); }, 5000));
    EXPECT_EQ(events_[0].type, KeyGuardEvent::Replaced);
    EXPECT_EQ(events_[0].pid, first);
    ASSERT_TRUE(runLoopUntil([&] { return watch_.guardPid() != 0; }, 5000));
    EXPECT_NE(watch_.guardPid(), first);
    EXPECT_TRUE(serverDown(kShiftKeycode)) << "the guard's end alone releases nothing";
    // The new guard does the old one's work.
    usleep((x11::kKeyGuardStallMs + 1000) * 1000);
    EXPECT_FALSE(serverDown(kShiftKeycode));
}

TEST_F(KeyGuardTest, AGuardThatCannotRunIsReportedLost) {
    // A program that ends at once stands in for a guard that cannot start.
    ASSERT_TRUE(watch_.start("/bin/true"));
    ASSERT_TRUE(
        runLoopUntil([&] { return !events_.empty() && events_.back().type == KeyGuardEvent::Lost; }, 10000));
    EXPECT_FALSE(watch_.running());
    // It was tried a few times, not in an endless loop.
    EXPECT_LE(events_.size(), 4u);
}

}  // namespace
