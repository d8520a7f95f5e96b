// Key look-ups of the recording platform, answered from the built-in US and
// German tables (fake_keyboard_tables.h) with the same rules as the X11
// backend: VkKeyScanW-like charToKey, ToUnicode-like keyToText with a pending
// dead key, MapVirtualKeyW-like scan code mapping.
#pragma once

#include <map>
#include <string>

#include "platform/fake/fake_keyboard_tables.h"
#include "platform/platform_types.h"

namespace klavo {
namespace platform {

class FakeKeyboard {
public:
    FakeKeyboard();
    // Switches to the layout of that name ("us", "de"); false (and no
    // change) for a name the tables do not have.
    bool setLayout(const std::string& name);
    const fake::FakeLayout& layout() const { return *layout_; }

    KeyScan charToKey(char32_t ch) const;
    KeyText keyToText(int vk, int scan, const KeyState& state);
    int scanToVk(int scan) const;
    int vkToScan(int vk) const;
    bool isDeadKey(int vk, int shiftState) const;
    void clearDeadKey() { pendingDead_ = 0; }

private:
    struct Mods {
        bool shift = false, ctrl = false, alt = false, caps = false, num = false;
    };
    const fake::FakeKey* byVk(int vk) const;
    const fake::FakeKey* byScan(int scan) const;
    char32_t produce(const fake::FakeKey& k, const Mods& m, bool* dead) const;
    const char32_t* composed(char32_t dead, char32_t next, bool nextDead) const;
    void buildCharTable();

    const fake::FakeLayout* layout_;
    std::map<char32_t, KeyScan> chars_;
    char32_t pendingDead_ = 0;
};

}  // namespace platform
}  // namespace klavo
