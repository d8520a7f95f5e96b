// Input observation: the global keyboard observer and the pointer filter.
#pragma once

#include <functional>
#include <vector>

namespace klavo {
namespace platform {

// Observed key event from the global keyboard observer.  Keys of the
// keyboard carry the left/right distinguishing code of their key (0xA0 for
// the left Shift); our own events carry the code given to sendKey().
struct ObservedKey {
    int vk = 0;             // virtual-key code (0..255)
    int scan = 0;           // scan code
    bool up = false;        // key released
    bool injected = false;  // produced by our own sendKey()
};

// Global keyboard observer (the low-level keyboard hook).  The callback runs
// on the GUI thread.  Keys registered with setSwallowedKeys() never reach
// other applications while the observer runs; their events are still
// reported.  Events caused by our own sendKey() are reported (injected set)
// before sendKey() returns, as far as the system delivers them in time.
class KeyboardObserver {
public:
    using Callback = std::function<void(const ObservedKey&)>;
    virtual ~KeyboardObserver() = default;
    virtual bool start(Callback cb) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
    // Virtual-key codes to take away from other applications, whatever the
    // modifiers; our own sendKey() of such a key still reaches the
    // application.  false when a key could not be taken (another program
    // holds it, or the layout has no such key).
    virtual bool setSwallowedKeys(const std::vector<int>& vks) = 0;
    // Down state as last seen by the observer (0..255; others false).
    virtual bool isKeyDown(int vk) const = 0;
};

class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual KeyboardObserver& keyboardObserver() = 0;
    virtual bool setPointerFilter(bool on) = 0;
    virtual bool pointerFilterOn() = 0;
};

}  // namespace platform
}  // namespace klavo
