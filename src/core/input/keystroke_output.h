// Keystroke output: everything the keyboard types reaches the focused
// application as synthesized key events through the platform's sendKey().
//
// KeystrokeOutput sends single key events with their scan code and flags,
// brings Shift, Ctrl and Alt into the state a character needs and back,
// types Unicode text in the current keyboard layout (a key of the layout, a
// dead key followed by a key, or a character no key produces), and sends
// fixed shortcuts and key sequences.
//
// It works on a ModifierState that its owner (Mirelboard) keeps; the
// keyboard observer updates the same state when it sees modifier keys go
// down and up (syncModifiers()).  When this class sends a modifier event it
// also sets the field to the value the event gives, so the state is right
// whether or not the observer reports the event before sendKey() returns.
//
// No window is involved; every system call goes through the platform.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "core/input/dead_key_table.h"
#include "common/key_codes.h"
#include "core/keyboard/modifier_state.h"

namespace klavo {
namespace platform {
class Platform;
}
}  // namespace klavo

// Settings that shape the events.
struct KeystrokeSettings {
    // "/keyboardevent_delay_ms": pause after every key event (0: none).
    int keyboardEventDelayMs = 0;
    // "game_mode" of the profile: events carry the scan-code flag.
    bool gameMode = false;
    // "alternative_keyhook": the physical key state comes from the keyboard
    // observer's key-down table; off: from the system's asynchronous state.
    bool alternativeKeyhook = true;
    // A character that neither a key nor a dead key types goes to the
    // platform's typeUnmappedChar() first.  Where the platform cannot type it,
    // it is entered as Alt plus its decimal number on the keypad when this is
    // on; when it is off the character is not typed (on X11 the Alt+keypad
    // keys are ordinary shortcuts, not a way to enter characters).
    bool altCodeFallback = true;
};

// How a character that no key of the layout types was typed.
enum class UnmappedPath {
    Platform,  // the platform's typeUnmappedChar() typed it
    AltCode,   // Alt held, the decimal number on the keypad
    None,      // not typed
};

class KeystrokeOutput {
public:
    // state is kept by the owner and must outlive this object.  With no
    // platform given, klavo::platform::get() is used at every call.
    explicit KeystrokeOutput(ModifierState& state, klavo::platform::Platform* platform = nullptr);

    ModifierState& state() { return state_; }
    const ModifierState& state() const { return state_; }
    KeystrokeSettings& settings() { return settings_; }
    const KeystrokeSettings& settings() const { return settings_; }
    const DeadKeyTable& deadKeys() const { return deadKeys_; }

    // Whether the code is sent with the extended-key flag by itself.
    static bool isExtendedKey(int code);

    // One key event.  scan 0 takes the platform's scan code for the key;
    // extended adds the extended-key flag (keypad Enter) to the keys that
    // have it anyway.  A letter key with capitalizeNext set comes out in
    // upper case.  false when the code is no virtual-key code (1..255) or the
    // platform refused the event.
    bool sendKeyEvent(int code, bool up, int scan = 0, bool extended = false);

    // Shift, Ctrl and Alt down or up so that they match bits (MOD_SHIFT,
    // MOD_CTRL, MOD_ALT).
    void setModifiers(int bits);
    // Ctrl down or up; a right Ctrl held by the user is released when Ctrl is
    // not wanted.
    void setCtrl(bool wanted);
    void saveModifiers();
    void restoreModifiers();

    // Brings the modifiers into the state a looked-up key (combined form)
    // needs.  With releaseOthers, Ctrl and Alt that the key does not need are
    // released.
    void applyCharModifiers(int key, bool releaseOthers);

    // Types a text in the current keyboard layout, one UTF-16 unit after the
    // other; the modifiers are back in their former state afterwards.  false
    // when a character could not be typed (the rest is typed all the same).
    bool typeText(const std::u16string& text);
    bool typeText(const wxString& text);
    // Types one character of a fixed layout; Ctrl and Alt latched by the
    // user stay in effect.  false when it could not be typed.
    bool typeChar(char32_t ch);

    // Presses the key of ch with the modifiers bits (Ctrl+C: 'c', MOD_CTRL).
    // Only for a character whose key needs no modifier of its own; false (and
    // nothing sent) otherwise.
    bool sendShortcut(char16_t ch, int bits);
    // Presses and releases a key with no modifier down.
    bool sendPlainKey(int code);
    // Sends the steps up to the first with key 0; the modifiers are brought
    // back afterwards.
    void sendSequence(const std::vector<KeySequenceStep>& steps);
    void sendSequence(const KeySequenceStep* steps);

    // Reads the dead keys of the current layout again (start-up, rebuild and
    // relabelling of the keyboard).
    void rebuildDeadKeys();

    // Whether the user holds the key down: the observer's key-down table with
    // alternativeKeyhook, else the system's asynchronous state.  Codes outside
    // 0..255 are never down.
    bool isPhysicallyDown(int code);

    // shift, ctrl, alt and capsLock from the key state (the keyboard observer
    // calls this after every modifier event).  altGr and win are the
    // keyboard's own and stay as they are.
    void syncModifiers();

    // Key-up events for left and right Shift, Ctrl and Alt, so that no
    // modifier stays down in the system (the keyboard is going away).
    void releaseAllModifiers();

    // A character that no key or dead key types: the platform types it, or,
    // when it cannot and altCodeFallback is on, Alt plus the keypad digits of
    // each UTF-16 unit.  Modifiers are not touched.
    UnmappedPath typeUnmapped(char32_t ch);

private:
    klavo::platform::Platform& platform();
    void emit(int vk, int scan, bool up, unsigned flags);
    // The pause of settings.keyboardEventDelayMs after an injected event.
    void pauseBetweenEvents();
    unsigned flagsFor(int code, int scan, bool extended) const;
    // Modifier events that also record the state they give.
    void shiftKey(bool down);
    void leftCtrlKey(bool down);
    void rightCtrlUp();
    void leftAltKey(bool down);
    void rightAltKey(bool down);
    // Whether Caps Lock changes what the key types in the key's own state.
    bool capsAffects(int key);
    // Alt held, the decimal digits of one UTF-16 unit on the keypad.
    void altCodeEntry(char16_t unit);
    // Ctrl, Alt and AltGr out of the way of a character typed without a key.
    void prepareUnmapped(bool releaseOthers);

    ModifierState& state_;
    klavo::platform::Platform* platform_;
    KeystrokeSettings settings_;
    DeadKeyTable deadKeys_;
};
