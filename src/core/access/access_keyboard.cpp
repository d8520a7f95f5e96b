#include "core/access/access_keyboard.h"

#include <algorithm>

RepeatTiming repeatTimingFromSteps(int delayStep, int speedStep) {
    delayStep = std::clamp(delayStep, 0, 3);
    speedStep = std::clamp(speedStep, 0, 31);
    RepeatTiming t;
    t.delayMs = (delayStep + 1) * 250;
    // 400 - step * 11.8, truncated; in tenths to stay exact.
    t.intervalMs = (4000 - speedStep * 118) / 10;
    return t;
}

RepeatTiming repeatTimingFromSystem(const klavo::platform::RepeatSettings& s) {
    RepeatTiming t;
    t.delayMs = std::clamp(s.delayMs, 1, 5000);
    t.intervalMs = std::clamp(s.intervalMs, 10, 1000);
    return t;
}
