// Recording key injection: every key event and typed character is recorded;
// the down state follows the recorded events.
#pragma once

#include <set>
#include <vector>

#include "platform/key_injection.h"

namespace klavo {
namespace platform {

class FakeKeyboardObserver;

struct SentKey {
    int vk;
    int scan;
    bool up;
    unsigned flags;
    bool operator==(const SentKey& o) const {
        return vk == o.vk && scan == o.scan && up == o.up && flags == o.flags;
    }
};

class FakeKeyInjection : public KeyInjection {
public:
    // Our own events are fed to this observer, as the system reports them.
    explicit FakeKeyInjection(FakeKeyboardObserver& observer) : observer_(observer) {}

    // ---- what tests set ---------------------------------------------------
    std::set<int> asyncDown;  // asyncKeyDown answers
    RepeatSettings repeat;

    // ---- what tests read ----------------------------------------------------
    std::vector<SentKey> sent;
    std::vector<char32_t> unmappedTyped;
    std::vector<int> sleeps;
    bool emergencyReleaseInstalled = false;
    int strayKeyReleases = 0;
    int keyGuardStarts = 0;

    bool sendKey(int vk, int scan, bool up, unsigned flags) override;
    bool typeUnmappedChar(char32_t ch) override;
    bool asyncKeyDown(int vk) override { return asyncDown.count(vk) != 0; }
    RepeatSettings repeatSettings() override { return repeat; }
    void sleepMs(int ms) override { sleeps.push_back(ms); }
    bool installEmergencyRelease() override {
        emergencyReleaseInstalled = true;
        return true;
    }
    int releaseStrayKeys() override {
        ++strayKeyReleases;
        return 0;
    }
    bool startKeyGuard() override {
        ++keyGuardStarts;
        return true;
    }

private:
    FakeKeyboardObserver& observer_;
};

}  // namespace platform
}  // namespace klavo
