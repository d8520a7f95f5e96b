// Key injection of the X11 backend, through XTest on the main connection.
//
// Which key sendKey() presses: X11 knows only key codes, and a virtual-key
// code and a scan code both name one.  The virtual-key code decides when the
// keymap has it (so the keypad's "*" stays the keypad's "*" even when sent
// with the extended flag, whose scan code would be Print Screen); the scan
// code decides for 0 or unknown codes and picks the side of the generic
// Shift, Ctrl and Alt codes; extended Return is the keypad's Enter.  A keypad
// digit types the digit whatever the Num Lock state, as on Windows.  Keys the
// observer swallows are let through for our own press.  sendKey() waits
// briefly for the observer's report of the event it injected, so the
// observer's callback has run when sendKey() returns.
#pragma once

#include <vector>

#include "platform/key_injection.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_key_guard_watch.h"
#include "platform/x11/x11_scratch_keys.h"

namespace klavo {
namespace platform {
namespace x11 {

class X11InputObserver;

class X11KeyInjection : public KeyInjection {
public:
    X11KeyInjection(Connection& c, X11InputObserver& observer);
    // Releases the keys that sendKey() holds down and the scratch key codes.
    ~X11KeyInjection() override;

    bool sendKey(int vk, int scan, bool up, unsigned flags) override;
    bool typeUnmappedChar(char32_t ch) override;
    bool asyncKeyDown(int vk) override;
    RepeatSettings repeatSettings() override;
    void sleepMs(int ms) override;
    bool installEmergencyRelease() override;
    int releaseStrayKeys() override;
    bool startKeyGuard() override;
    void setKeyGuardHandler(KeyGuardHandler handler) override { guard_.setHandler(std::move(handler)); }

    // Key code that sendKey() would use; 0 when none.
    int keycodeFor(int vk, int scan, unsigned flags);
    // Key codes currently held down by sendKey().
    std::vector<int> heldKeycodes() const;
    KeyGuardWatch& keyGuard() { return guard_; }

private:
    bool inject(int keycode, bool up, int vk, int scan);
    void releaseAll();
    // The guard released these while we did not answer: they are up.
    void forgetReleased(const std::vector<int>& keycodes);

    Connection& c_;
    X11InputObserver& observer_;
    ScratchKeys scratch_;
    KeyGuardWatch guard_;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
