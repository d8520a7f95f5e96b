// The keyboard's side of the key guard (x11_key_guard.h): it starts the
// guard, tells it which keys the keyboard holds down, renews that from the
// GLib main loop while keys are held (and only then: the idle keyboard wakes
// for nothing), reads what the guard released while the keyboard did not
// answer, and starts a new guard when the running one ends.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_injection.h"

namespace klavo {
namespace platform {
namespace x11 {

class KeyGuardWatch {
public:
    // Told the key codes the guard released, before the handler hears of it.
    using ReleasedKeys = std::function<void(const std::vector<int>&)>;

    explicit KeyGuardWatch(ReleasedKeys released);
    // Closes the socket: the guard releases what is held and ends.
    ~KeyGuardWatch();
    KeyGuardWatch(const KeyGuardWatch&) = delete;
    KeyGuardWatch& operator=(const KeyGuardWatch&) = delete;

    // Starts the guard programPath names (see startKeyGuard()); false when
    // none could be started.
    bool start(const std::string& programPath);
    void setHandler(KeyInjection::KeyGuardHandler handler) { handler_ = std::move(handler); }
    // The key codes held down now; call after every change.
    void heldChanged(const std::vector<int>& keycodes);

    // Process id of the running guard once it has said it is ready; 0
    // before, and while none runs.
    long guardPid() const { return pid_; }
    bool running() const { return fd_ >= 0; }
    bool beating() const { return beat_ != 0; }
    // Reads and handles what the guard wrote, without the main loop.
    void pump();

private:
    friend struct KeyGuardSources;
    // false when the socket ended.
    bool readLines();
    void handleLine(const std::string& line);
    bool restart();
    void guardEnded();
    void stop();
    void sendHeld();
    void report(const KeyGuardEvent& e);

    std::string programPath_;
    ReleasedKeys released_;
    KeyInjection::KeyGuardHandler handler_;
    int fd_ = -1;
    unsigned watch_ = 0;
    unsigned beat_ = 0;
    std::string input_;
    std::vector<int> held_;
    bool unsent_ = false;  // the last held line did not go out
    long pid_ = 0;
    std::chrono::steady_clock::time_point started_;
    int quickEnds_ = 0;  // guards in a row that ended soon after their start
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
