/*
 * Records each sent key and typed character for tests to read, keeping asyncDown in step with the
 * sent events.
 */
#include "platform/fake/fake_key_injection.h"

#include "platform/fake/fake_input_observer.h"

namespace klavo {
namespace platform {

bool FakeKeyInjection::sendKey(int vk, int scan, bool up, unsigned flags) {
    sent.push_back(SentKey{vk, scan, up, flags});
    if (vk >= 0 && vk < 256) {
        if (up)
            asyncDown.erase(vk);
        else
            asyncDown.insert(vk);
    }
    // The observer's down state and callback see the key as a system report.
    observer_.feed(ObservedKey{vk, scan, up, true});
    return true;
}

bool FakeKeyInjection::typeUnmappedChar(char32_t ch) {
    unmappedTyped.push_back(ch);
    return true;
}

}  // namespace platform
}  // namespace klavo
