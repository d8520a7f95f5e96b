// The stepped clock that drives the access-mode timers in tests, and the
// repeat timing taken from the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/access/access_clock.h"
#include "core/access/access_keyboard.h"

namespace {

// The clock starts at 1000 ms. Repeating a fires at 1300, 1600 and 1900, and is next due at 2200.
// One-shot b fires once at 1500 and one-shot c once at 1300. A stopped timer reports a due time of
// -1.
TEST(SteppedClock, TimersFireAtTheirDueTimesInOrder) {
    SteppedClock clock(1000);
    std::vector<std::string> fired;
    auto a = clock.createTimer(1, [&] { fired.push_back("a@" + std::to_string(clock.nowMs())); });
    auto b = clock.createTimer(2, [&] { fired.push_back("b@" + std::to_string(clock.nowMs())); });
    auto c = clock.createTimer(3, [&] { fired.push_back("c@" + std::to_string(clock.nowMs())); });
    a->start(300, true);
    b->start(500, false);
    c->start(300, false);  // due with a; started later, so it fires after a
    clock.advance(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@1300", "c@1300", "b@1500", "a@1600", "a@1900"}));
    EXPECT_EQ(clock.nowMs(), 2000);
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_FALSE(c->isRunning());
    EXPECT_EQ(clock.timerDue(1), 2200);
    EXPECT_EQ(clock.timerDue(2), -1);
}

// Restarting at 400 moves the due time from 500 to 900. By 800 nothing has fired, and the tick
// comes at 900, not 500.
TEST(SteppedClock, StartingARunningTimerCountsFromNow) {
    SteppedClock clock;
    int ticks = 0;
    auto t = clock.createTimer(7, [&] { ++ticks; });
    t->start(500, true);
    clock.advance(400);
    t->start(500, true);
    clock.advance(400);
    EXPECT_EQ(ticks, 0);
    clock.advance(100);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock.timerInterval(7), 500);
}

// Its first tick at 1000 restarts self with 250, so ticks follow at 1250 and 1500. The third tick
// destroys both timers from inside the callback, so other, due at 1600, never fires, and the rest
// of the 5000 ms passes quietly.
TEST(SteppedClock, ATickMayRestartStopOrDestroyTimers) {
    SteppedClock clock;
    std::vector<std::int64_t> ticks;
    std::unique_ptr<AccessTimer> other;
    std::unique_ptr<AccessTimer> self;
    self = clock.createTimer(1, [&] {
        ticks.push_back(clock.nowMs());
        if (ticks.size() == 1) self->start(250, true);  // first delay, then the interval
        if (ticks.size() == 3) {
            other.reset();
            self.reset();
        }
    });
    other = clock.createTimer(2, [&] { ADD_FAILURE() << "destroyed timer fired"; });
    self->start(1000, true);
    other->start(1600, false);
    clock.advance(5000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1000, 1250, 1500}));
    EXPECT_FALSE(clock.timerExists(1));
    EXPECT_FALSE(clock.timerExists(2));
}

TEST(SteppedClock, StoppedAndDestroyedTimersStaySilent) {
    SteppedClock clock;
    int ticks = 0;
    auto t = clock.createTimer(1, [&] { ++ticks; });
    // Within 250 ms a 100 ms timer ticks at 100 and 200, hence the two ticks; after the stop
    // nothing more arrives.
    t->start(100, true);
    clock.advance(250);
    t->stop();
    clock.advance(1000);
    EXPECT_EQ(ticks, 2);
    // Started and then destroyed before any time passes, the timer must not fire.
    t->start(100, false);
    t.reset();
    clock.advance(1000);
    EXPECT_EQ(ticks, 2);
}

// Once the clock is gone, the timer reports not running, and stop and destruction still work
// without it.
TEST(SteppedClock, TimersMayOutliveTheClock) {
    std::unique_ptr<AccessTimer> t;
    {
        SteppedClock clock;
        t = clock.createTimer(1, [] {});
        t->start(100, true);
    }
    EXPECT_FALSE(t->isRunning());
    t->stop();
    t.reset();
}

TEST(MonotonicClock, NeverGoesBack) {
    const std::int64_t a = monotonicMs();
    const std::int64_t b = monotonicMs();
    EXPECT_LE(a, b);
}

TEST(RepeatTiming, FromThePlatformWithinSaneLimits) {
    struct Case {
        int delayIn, intervalIn;
        int delayMs, intervalMs;
    };
    // The cases pin the limits: 660/40 pass unchanged, zero and negative give a 1 ms delay and 10
    // ms interval, and 60000/5000 become 5000/1000.
    const Case cases[] = {{660, 40, 660, 40}, {0, 0, 1, 10}, {60000, 5000, 5000, 1000}, {-3, -3, 1, 10}};
    for (const Case& tc : cases) {
        klavo::platform::RepeatSettings s;
        s.delayMs = tc.delayIn;
        s.intervalMs = tc.intervalIn;
        const RepeatTiming t = repeatTimingFromSystem(s);
        EXPECT_EQ(t.delayMs, tc.delayMs);
        EXPECT_EQ(t.intervalMs, tc.intervalMs);
    }
}

}  // namespace
