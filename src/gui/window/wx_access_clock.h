// The access modes' clock and timers on the toolkit's timers.
#pragma once

#include "core/access/access_clock.h"

class WxAccessClock : public AccessClock {
public:
    std::int64_t nowMs() const override { return monotonicMs(); }
    std::unique_ptr<AccessTimer> createTimer(int id, std::function<void()> onTick) override;
};
