// Shared pieces of the keystroke output tests: the recording platform, a
// variant of it that cannot type characters without a key, and readable
// constructors for the expected events.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/input/keystroke_output.h"
#include "platform/fake/fake_platform.h"

namespace klavo {
namespace platform {
inline void PrintTo(const SentKey& k, std::ostream* os) {
    *os << "{vk 0x" << std::hex << k.vk << ", scan 0x" << k.scan << (k.up ? ", up" : ", down") << ", flags 0x"
        << k.flags << std::dec << "}";
}
}  // namespace platform
}  // namespace klavo

namespace outtest {

using klavo::platform::FakePlatform;
using klavo::platform::SentKey;

constexpr unsigned EXT = klavo::platform::KEY_EXTENDED;
constexpr unsigned SCAN = klavo::platform::KEY_SCANCODE;

inline SentKey dn(int vk, int scan, unsigned flags = 0) { return SentKey{vk, scan, false, flags}; }
inline SentKey up(int vk, int scan, unsigned flags = 0) { return SentKey{vk, scan, true, flags}; }

// Modifier events as the output sends them (scan codes of the fake tables).
const SentKey kShiftDn = dn(0x10, 0x2A);
const SentKey kShiftUp = up(0x10, 0x2A);
const SentKey kLCtrlDn = dn(0xA2, 0x1D);
const SentKey kLCtrlUp = up(0xA2, 0x1D);
const SentKey kRCtrlUp = up(0xA3, 0x1D, EXT);
const SentKey kLAltDn = dn(0xA4, 0x38);
const SentKey kLAltUp = up(0xA4, 0x38);
const SentKey kRAltDn = dn(0xA5, 0x38, EXT);
const SentKey kRAltUp = up(0xA5, 0x38, EXT);

// A platform that has no way of typing a character without a key.
class NoUnmappedPlatform : public FakePlatform {
public:
    bool typeUnmappedChar(char32_t ch) override {
        refused.push_back(ch);
        return false;
    }
    std::vector<char32_t> refused;
};

// Latched modifiers as key press processing leaves them: the state says so
// and the key-down table shows the keys the keyboard pressed.
struct Latched {
    bool shift = false;
    bool ctrl = false;       // left Ctrl held by the keyboard
    bool rightCtrl = false;  // right Ctrl held by the user
    bool alt = false;
    bool altGr = false;
    bool capsLock = false;
};

inline void applyLatched(const Latched& l, ModifierState& m, FakePlatform& p) {
    m.shift = l.shift;
    m.ctrl = l.ctrl || l.rightCtrl;
    m.alt = l.alt;
    m.altGr = l.altGr;
    m.capsLock = l.capsLock;
    if (l.shift) p.observer.down[0x10] = true;
    if (l.ctrl) p.observer.down[0xA2] = true;
    if (l.rightCtrl) p.observer.down[0xA3] = true;
    if (l.alt) p.observer.down[0xA4] = true;
    if (l.altGr) p.observer.down[0xA5] = true;
    if (l.capsLock) p.toggled.insert(0x14);
}

}  // namespace outtest
