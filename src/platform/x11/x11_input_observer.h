// Input observation of the X11 backend: the global keyboard observer reads
// XInput2 raw key events of the root window; swallowed keys are passively
// grabbed on a connection of their own.
//
// Our own injected events are told apart from the keyboard's: the injection
// announces each event before it sends it (expectInjected()), and the raw
// event of the XTEST device that matches it is reported as injected.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "platform/input_observer.h"
#include "platform/x11/x11_connection.h"

namespace klavo {
namespace platform {
namespace x11 {

class X11InputObserver : public InputObserver, private Connection::Listener {
public:
    explicit X11InputObserver(Connection& c);
    ~X11InputObserver() override;

    KeyboardObserver& keyboardObserver() override;
    bool setPointerFilter(bool on) override;
    bool pointerFilterOn() override { return pointerFilter_; }

    // ---- for the key injection -------------------------------------------------
    bool running() const { return running_; }
    bool grabbed(int keycode) const { return grabbed_.count(keycode) != 0; }
    bool grabKey(int keycode);
    void ungrabKey(int keycode);
    // Announces an event that the injection is about to send; returns its
    // number for waitForInjection(), 0 when the observer is not running.
    std::uint64_t expectInjected(int keycode, bool up, int vk, int scan);
    // Waits briefly until the observer has reported that event.
    void waitForInjection(std::uint64_t id);
    // The key is up, though no event said so yet (another client released
    // what we held); its own event, when it comes, changes nothing.
    void forgetKey(int keycode);

private:
    class Observer;
    friend class Observer;
    struct Pending {
        std::uint64_t id;
        int keycode;
        bool up;
        int vk;
        int scan;
        std::chrono::steady_clock::time_point when;
    };

    void rawKey(const void* rawEvent, bool up) override;
    void changed(const Changes& c) override;

    bool start(KeyboardObserver::Callback cb);
    void stop();
    bool setSwallowed(const std::vector<int>& vks);
    bool keyDown(int vk) const;
    bool applyGrabs();

    Connection& c_;
    std::unique_ptr<Observer> observer_;
    bool pointerFilter_ = false;
    bool running_ = false;
    KeyboardObserver::Callback callback_;
    bool down_[256] = {};
    std::vector<int> swallowVks_;
    std::set<int> grabbed_;
    std::deque<Pending> pending_;
    std::uint64_t nextPendingId_ = 1;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
