/*
 * Adapts the toolkit's timers to the access modes' timer interface: each created timer is a
 * wxTimer whose Notify calls the tick function it was given.
 */
#include "gui/window/wx_access_clock.h"

#include <wx/timer.h>

namespace {

class WxAccessTimer : public AccessTimer, private wxTimer {
public:
    WxAccessTimer(int id, std::function<void()> onTick) : onTick_(std::move(onTick)) {
        (void)id;  // the toolkit's timer ids only matter for event tables
    }
    // Stopped before destruction so no tick reaches a half-destroyed object.
    ~WxAccessTimer() override { wxTimer::Stop(); }

    void start(int intervalMs, bool repeating) override {
        // A repeating timer fires every interval; otherwise it fires once.
        wxTimer::Start(intervalMs, repeating ? wxTIMER_CONTINUOUS : wxTIMER_ONE_SHOT);
    }
    void stop() override { wxTimer::Stop(); }
    bool isRunning() const override { return wxTimer::IsRunning(); }

private:
    void Notify() override {
        if (onTick_) onTick_();
    }
    std::function<void()> onTick_;
};

}  // namespace

std::unique_ptr<AccessTimer> WxAccessClock::createTimer(int id, std::function<void()> onTick) {
    return std::make_unique<WxAccessTimer>(id, std::move(onTick));
}
