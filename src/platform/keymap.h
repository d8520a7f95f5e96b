// Keymap: what the keys of the current keyboard layout produce, the layout
// itself, and notifications when the layout or the lock state changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform_types.h"

namespace klavo {
namespace platform {

class Keymap {
public:
    virtual ~Keymap() = default;

    // ---- look-ups -------------------------------------------------------
    // VkKeyScanW: the key and modifiers that type ch in the current layout.
    virtual KeyScan charToKey(char16_t ch) = 0;
    // ToUnicode: characters the key produces in the given state (Shift,
    // Ctrl, Alt down bits; Caps Lock and Num Lock toggle bits; Ctrl+Alt means
    // AltGr).  vk selects the key; scan is used when vk is 0.  See KeyText.
    virtual KeyText keyToText(int vk, int scan, const KeyState& state) = 0;
    // MapVirtualKeyW: scan code (0xE0 in the high byte for extended keys) to
    // the left/right distinguishing virtual-key code; 0 when unknown.
    virtual int scanToVk(int scan) = 0;
    // MapVirtualKeyW: virtual-key code to its scan code without the E0 prefix
    // (the extended flag is the caller's); 0 when unknown.
    virtual int vkToScan(int vk) = 0;
    // Whether the key produces a dead key with shiftState (charToKey's high
    // byte: 1 Shift, 2 Ctrl, 4 Alt, 6 AltGr).
    virtual bool isDeadKey(int vk, int shiftState) = 0;
    // Whether holding the right Alt key selects the AltGr characters in the
    // current keymap.  Where it does not (a US keymap on X11), right Alt is a
    // plain Alt, and holding it would turn the next pointer click into an
    // Alt+click, which window managers take for themselves.
    virtual bool rightAltIsAltGr() { return true; }
    // Drops a dead key left pending by keyToText().
    virtual void clearDeadKeyState() {}

    // ---- lock state -------------------------------------------------------
    // Toggle state (Caps Lock, Num Lock) as the system reports it.
    virtual bool keyToggled(int vk) = 0;
    // Called (on the GUI thread) when the locked modifiers (Caps Lock, Num
    // Lock) change, whoever changed them.  An empty handler stops the
    // notifications.
    virtual void setLockStateChangeHandler(std::function<void()> handler) = 0;

    // ---- keyboard layout of the foreground application -----------------
    // Identifier of the active layout: the low word is the Windows language
    // identifier of its language where known (0x0407 for "de"), the high word
    // the same for the plain layout and another value for a variant (so "de"
    // is 0x04070407).  0 when unknown.  On X11 the layout is the keyboard
    // group, which is the same for every application.
    virtual std::uint32_t currentLayoutId() = 0;
    virtual std::string currentLayoutName() = 0;  // e.g. "de", "us"
    // Called (on the GUI thread) when the foreground layout changes.
    virtual void setLayoutChangeHandler(std::function<void()> handler) = 0;
};

}  // namespace platform
}  // namespace klavo
