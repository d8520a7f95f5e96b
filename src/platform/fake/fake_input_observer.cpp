/*
 * Tests drive the observer with feed: it tracks which keys are down, passes each event to the
 * callback that start stored while running, and reports whether the key is swallowed.
 */
#include "platform/fake/fake_input_observer.h"

#include <algorithm>

namespace klavo {
namespace platform {

bool FakeKeyboardObserver::start(Callback cb) {
    cb_ = std::move(cb);
    running_ = true;
    return true;
}

void FakeKeyboardObserver::stop() {
    running_ = false;
    cb_ = nullptr;
}

bool FakeKeyboardObserver::setSwallowedKeys(const std::vector<int>& vks) {
    swallowed = vks;
    return true;
}

bool FakeKeyboardObserver::isKeyDown(int vk) const { return vk >= 0 && vk < 256 && down[vk]; }

bool FakeKeyboardObserver::feed(const ObservedKey& k) {
    if (k.vk >= 0 && k.vk < 256) down[k.vk] = !k.up;
    if (running_ && cb_) cb_(k);
    // An injected key is never swallowed, even when it is listed.
    return !k.injected && std::find(swallowed.begin(), swallowed.end(), k.vk) != swallowed.end();
}

}  // namespace platform
}  // namespace klavo
