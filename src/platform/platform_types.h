// Value types shared by the platform roles (see platform.h).
#pragma once

#include <cstdint>
#include <string>

namespace klavo {
namespace platform {

// Opaque handle of a native top-level window (on GTK the GtkWidget* of the
// frame, as returned by wxWindow::GetHandle()).
using NativeWindow = void*;
// Identifier of a foreign top-level window (an X11 Window id).
using WindowId = std::uint64_t;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Flags of sendKey().
enum KeyFlags : unsigned {
    KEY_EXTENDED = 0x1,  // extended key (E0 prefix on PC keyboards)
    KEY_SCANCODE = 0x8,  // the scan code is authoritative (game mode)
};

// Result of charToKey(): the combined form of a character look-up: low byte
// virtual-key code, high byte 0x1 Shift, 0x2 Ctrl, 0x4 Alt (0x6 = AltGr).
// -1 when the current layout has no key for the character.
//
// Virtual-key codes of the character keys follow the current layout: a key
// whose unshifted character is a Latin letter has that letter's code
// (0x41..0x5A), the digit row has 0x30..0x39, and the other keys of the main
// block have the code of the key at the same place on a US keyboard
// (VK_OEM_1 0xBA, VK_OEM_PLUS 0xBB, ... VK_OEM_102 0xE2).  So on a German
// layout the key with scan code 0x15 is 0x5A ("z") and "-" is 0xBF.
using KeyScan = int;

// Keyboard state handed to keyToText(): down/toggle bits per virtual key,
// with the meaning of the Windows key-state array (0x80 down, 0x01 toggled).
struct KeyState {
    std::uint8_t keys[256] = {};
};

// Result of keyToText().  The translation keeps a pending dead key between
// calls, as a keyboard driver does:
//   - a dead key with nothing pending becomes pending; text is its spacing
//     form ("^", "\u00B4", "`") and dead is true;
//   - the next key that produces characters is combined with the pending dead
//     key: text is the composed character when the pair composes (dead
//     acute + "e" = "\u00E9", dead acute twice = "\u00B4"), otherwise the
//     dead key's spacing form followed by the key's own text; nothing is
//     pending afterwards;
//   - keys that produce nothing (modifiers, function keys) leave a pending
//     dead key alone.
// clearDeadKeyState() drops a pending dead key.
struct KeyText {
    std::u16string text;  // characters produced (empty when none)
    bool dead = false;    // the key is a dead key in this state
};

// Keyboard repeat settings of the desktop.
struct RepeatSettings {
    int delayMs = 500;    // before the first repeat
    int intervalMs = 33;  // between repeats
};

// The feature level of the system in the program's numbering (5.0 the oldest
// it runs on, 6 and above the newer desktops); not a kernel version.
struct OsVersion {
    int major = 0;
    int minor = 0;
};

}  // namespace platform
}  // namespace klavo
