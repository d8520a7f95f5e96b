// Key injection: key events sent into the system as if typed, the keys they
// hold down, and what the system sees of the keys right now.
#pragma once

#include <functional>

#include "platform/platform_types.h"

namespace klavo {
namespace platform {

// What the watcher of startKeyGuard() reports, on the GUI thread.
struct KeyGuardEvent {
    enum Type {
        // The watcher ended while the keyboard runs (killed, crashed); a new
        // one was started in its place.
        Replaced,
        // It ended and no new one could be started (or each new one ended
        // at once): keys held down when the keyboard dies stay down until
        // the next start.
        Lost,
        // The keyboard held keys down and did not answer for a while
        // (stopped, or its main loop hung): the watcher released them.
        // They are up in the system now and are not pressed again.
        Released,
    };
    Type type = Replaced;
    long pid = 0;  // Replaced, Lost: the process that ended (0 when unknown)
    int keys = 0;  // Released: how many keys went up
};

class KeyInjection {
public:
    virtual ~KeyInjection() = default;

    // One key event.  The key is taken from vk; scan (set-1 code, with
    // KEY_EXTENDED for E0 keys) picks the left or right variant of the generic
    // Shift/Ctrl/Alt codes and is used alone when vk is 0 or unknown.  Keys
    // held down by sendKey() are released when the backend is destroyed.
    virtual bool sendKey(int vk, int scan, bool up, unsigned flags) = 0;
    // Types a character that no key of the layout produces.
    virtual bool typeUnmappedChar(char32_t ch) = 0;
    // Down state of a key as the system sees it right now.
    virtual bool asyncKeyDown(int vk) = 0;
    virtual RepeatSettings repeatSettings() = 0;
    virtual void sleepMs(int ms) = 0;

    // Makes sure that keys held down by sendKey() are released even when the
    // process ends through a signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) or a
    // crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT).  Call once at start-up,
    // after any crash reporter has installed its handlers (they are chained).
    virtual bool installEmergencyRelease() { return false; }
    // Releases the keys that injected input still holds down in the system,
    // left there by an earlier run that could not release them (killed, or
    // its connection lost); keys held on a physical keyboard stay.  Returns
    // how many were released, -1 when the system cannot tell.  Call once at
    // start-up, before this run presses anything.
    virtual int releaseStrayKeys() { return -1; }
    // Starts a watcher that outlives this process and releases the keys it
    // holds down when it ends in any way, SIGKILL included, or stops
    // answering while it holds keys.  A watcher that ends meanwhile is
    // replaced.  Call once.
    virtual bool startKeyGuard() { return false; }
    // Where the watcher's reports go (see KeyGuardEvent); an empty handler
    // stops them.
    using KeyGuardHandler = std::function<void(const KeyGuardEvent&)>;
    virtual void setKeyGuardHandler(KeyGuardHandler handler) {}
};

}  // namespace platform
}  // namespace klavo
