/*
 * Implements the stepped clock used by tests. Each SteppedTimer keeps its own TimerRecord and
 * lists a raw pointer to it in the State, which the clock and all its timers share through
 * shared_ptr; a timer's destructor takes its pointer off that list. advanceTo repeatedly scans the
 * list for the earliest due running record and fires it. Because the State is shared, a timer that
 * outlives the clock can still unlist itself, and the clock's destructor stops every record first.
 */
#include "core/access/access_clock.h"

#include <algorithm>
#include <chrono>

std::int64_t monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

struct TimerRecord {
    int id = 0;
    std::function<void()> onTick;
    bool running = false;
    bool repeating = false;
    int interval = 0;
    std::int64_t due = 0;
    std::uint64_t startOrder = 0;  // tie-break for timers due at the same time
};

}  // namespace

struct SteppedClock::State {
    std::int64_t now = 0;
    std::uint64_t starts = 0;
    std::vector<TimerRecord*> timers;  // owned by the SteppedTimer objects

    // When several records share an id, a running one wins over a stopped one; otherwise the first
    // listed wins. Returns null if no record has the id.
    const TimerRecord* find(int id) const {
        const TimerRecord* found = nullptr;
        for (const TimerRecord* t : timers)
            if (t->id == id && (!found || (t->running && !found->running))) found = t;
        return found;
    }
};

namespace {

class SteppedTimer : public AccessTimer {
public:
    SteppedTimer(std::shared_ptr<SteppedClock::State> state, int id, std::function<void()> onTick)
        : state_(std::move(state)) {
        rec_.id = id;
        rec_.onTick = std::move(onTick);
        state_->timers.push_back(&rec_);
    }
    ~SteppedTimer() override {
        auto& v = state_->timers;
        v.erase(std::remove(v.begin(), v.end(), &rec_), v.end());
    }
    void start(int intervalMs, bool repeating) override {
        // Intervals below 1 become 1, so a repeating timer's due time always moves forward and
        // advanceTo cannot spin at one moment.
        rec_.interval = std::max(1, intervalMs);
        rec_.repeating = repeating;
        rec_.running = true;
        rec_.due = state_->now + rec_.interval;
        // Each start gets a fresh number, so a restarted timer ties after timers started before
        // it.
        rec_.startOrder = ++state_->starts;
    }
    void stop() override { rec_.running = false; }
    bool isRunning() const override { return rec_.running; }

private:
    std::shared_ptr<SteppedClock::State> state_;
    TimerRecord rec_;
};

}  // namespace

SteppedClock::SteppedClock(std::int64_t startMs) : state_(std::make_shared<State>()) {
    state_->now = startMs;
}

SteppedClock::~SteppedClock() {
    // Timers that outlive the clock keep the state but never fire again.
    for (TimerRecord* t : state_->timers) t->running = false;
}

std::int64_t SteppedClock::nowMs() const { return state_->now; }

std::unique_ptr<AccessTimer> SteppedClock::createTimer(int id, std::function<void()> onTick) {
    return std::make_unique<SteppedTimer>(state_, id, std::move(onTick));
}

void SteppedClock::advance(std::int64_t ms) { advanceTo(state_->now + std::max<std::int64_t>(0, ms)); }

void SteppedClock::advanceTo(std::int64_t timeMs) {
    // Time never goes backwards; an earlier target is ignored.
    if (timeMs < state_->now) return;
    // The list is scanned again after every tick, because a tick may start, stop or destroy
    // timers. Example: a repeating 10 ms timer due at 10, advanceTo(35) fires at 10, 20 and 30,
    // then now is 35 and it is due at 40.
    for (;;) {
        TimerRecord* next = nullptr;
        for (TimerRecord* t : state_->timers) {
            if (!t->running || t->due > timeMs) continue;
            if (!next || t->due < next->due || (t->due == next->due && t->startOrder < next->startOrder))
                next = t;
        }
        if (!next) break;
        state_->now = next->due;
        // The next due time is set before the tick, so a start() inside the tick replaces it.
        if (next->repeating) {
            next->due += next->interval;
        } else {
            next->running = false;
        }
        // The tick may destroy the timer; call a copy of its callback.
        std::function<void()> tick = next->onTick;
        if (tick) tick();
    }
    state_->now = timeMs;
}

bool SteppedClock::timerExists(int id) const { return state_->find(id) != nullptr; }

bool SteppedClock::timerRunning(int id) const {
    const TimerRecord* t = state_->find(id);
    return t && t->running;
}

int SteppedClock::timerInterval(int id) const {
    const TimerRecord* t = state_->find(id);
    return t ? t->interval : -1;
}

std::int64_t SteppedClock::timerDue(int id) const {
    const TimerRecord* t = state_->find(id);
    return t && t->running ? t->due : -1;
}
