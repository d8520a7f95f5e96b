/*
 * Copies the platform's repeat delay and interval into a RepeatTiming, clamped to fixed ranges.
 */
#include "core/access/access_keyboard.h"

#include <algorithm>

RepeatTiming repeatTimingFromSystem(const klavo::platform::RepeatSettings& s) {
    RepeatTiming t;
    t.delayMs = std::clamp(s.delayMs, 1, 5000);
    // For example, an interval of 0 becomes 10 ms, and 2000 becomes 1000.
    t.intervalMs = std::clamp(s.intervalMs, 10, 1000);
    return t;
}
