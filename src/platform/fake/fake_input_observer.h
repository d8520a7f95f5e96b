// Recording input observation: a keyboard observer that tests feed, and the
// pointer filter's state.
#pragma once

#include <vector>

#include "platform/input_observer.h"

namespace klavo {
namespace platform {

class FakeKeyboardObserver : public KeyboardObserver {
public:
    bool start(Callback cb) override;
    void stop() override;
    bool running() const override { return running_; }
    bool setSwallowedKeys(const std::vector<int>& vks) override;
    bool isKeyDown(int vk) const override;
    // Feeds an event as if the system had reported it.  Returns true when the
    // key was swallowed.
    bool feed(const ObservedKey& k);

    std::vector<int> swallowed;
    bool down[256] = {};

private:
    Callback cb_;
    bool running_ = false;
};

class FakeInputObserver : public InputObserver {
public:
    FakeKeyboardObserver observer;
    bool pointerFilter = false;

    KeyboardObserver& keyboardObserver() override { return observer; }
    bool setPointerFilter(bool on) override {
        pointerFilter = on;
        return true;
    }
    bool pointerFilterOn() override { return pointerFilter; }
};

}  // namespace platform
}  // namespace klavo
