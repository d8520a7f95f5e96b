// Time for the access modes: a clock that tells the time in milliseconds and
// makes the timers that drive dwell, auto-repeat and scanning.
//
// The keyboard window implements AccessClock with toolkit timers (ids 2048
// dwell, 2049 repeat, 2050 scanning); tests use SteppedClock, whose time only
// moves when the test steps it, firing the due timers in order on the way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Timer ids of the keyboard window.
enum AccessTimerId : int {
    DwellTimerId = 2048,
    RepeatTimerId = 2049,
    ScanTimerId = 2050,
};

// One timer.  Its tick callback (given when it was made) runs on the GUI
// thread, never inside start() or stop().
class AccessTimer {
public:
    virtual ~AccessTimer() = default;
    // Starts the timer, or starts it again from now when it runs: the first
    // tick comes intervalMs later; a repeating timer then ticks every
    // intervalMs until stopped, a one-shot timer stops after its tick.
    virtual void start(int intervalMs, bool repeating) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

class AccessClock {
public:
    virtual ~AccessClock() = default;
    // Monotonic time in milliseconds.
    virtual std::int64_t nowMs() const = 0;
    // A new, stopped timer that calls onTick on every tick.  Destroying it
    // stops it; a tick never arrives after that.
    virtual std::unique_ptr<AccessTimer> createTimer(int id, std::function<void()> onTick) = 0;
};

// Milliseconds of a monotonic system clock (for the window's nowMs()).
std::int64_t monotonicMs();

// A clock whose time moves only through advance().  Timers made by it fire
// during advance() at their due times, earliest first (timers due at the
// same moment in the order they were started); the clock reads the due time
// while a tick runs, so a tick sees the time it was meant for.  Timers may
// be started, stopped or destroyed from inside ticks.  Timers may outlive
// the clock (they then never fire).
class SteppedClock : public AccessClock {
public:
    explicit SteppedClock(std::int64_t startMs = 0);
    ~SteppedClock() override;

    std::int64_t nowMs() const override;
    std::unique_ptr<AccessTimer> createTimer(int id, std::function<void()> onTick) override;

    // Moves the time forward by ms, firing every timer that falls due.
    void advance(std::int64_t ms);
    void advanceTo(std::int64_t timeMs);

    // ---- inspection for tests -------------------------------------------
    // Whether a timer with this id exists / runs; its last interval and its
    // next due time (-1 when no such timer runs).
    bool timerExists(int id) const;
    bool timerRunning(int id) const;
    int timerInterval(int id) const;
    std::int64_t timerDue(int id) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};
