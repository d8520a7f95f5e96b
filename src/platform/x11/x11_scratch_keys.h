// Typing characters that no key of the layout has: spare key codes (codes
// without symbols) are given the wanted keysym for a while.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace klavo {
namespace platform {
namespace x11 {

class ScratchKeys {
public:
    // tap presses and releases a key code; true when both were sent.
    using Tap = std::function<bool(int keycode)>;
    ScratchKeys(Connection& c, Tap tap) : c_(c), tap_(std::move(tap)) {}
    ~ScratchKeys();

    // Types ch on a scratch key code; false when the character has no keysym
    // or no code is free.
    bool type(char32_t ch);
    // Gives the scratch key codes their empty mapping back now.
    void revert();

private:
    int keycodeFor(unsigned long keysym);
    void scheduleRevert();

    Connection& c_;
    Tap tap_;
    std::vector<int> candidates_;
    bool scanned_ = false;
    // When each scratch code last typed a character, and when the last one
    // was given a keysym.
    std::map<int, std::chrono::steady_clock::time_point> used_;
    std::chrono::steady_clock::time_point lastChange_;
    std::map<int, unsigned long> mapped_;
    std::chrono::steady_clock::time_point lastUse_;
    unsigned timer_ = 0;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
