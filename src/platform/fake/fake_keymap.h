// Keymap of the recording platform: key look-ups answer from built-in US and
// German tables (the layout named by layoutName) exactly as the X11 backend
// does for those layouts; charMap and scanOfVk entries, when a test sets
// them, take precedence.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/fake/fake_keyboard.h"
#include "platform/keymap.h"

namespace klavo {
namespace platform {

class FakeKeymap : public Keymap {
public:
    // ---- what tests set ---------------------------------------------------
    std::map<char16_t, KeyScan> charMap;  // charToKey answers before the tables
    std::map<int, int> scanOfVk;          // vkToScan/scanToVk answers before the tables
    std::set<int> toggled;                // keyToggled answers
    std::uint32_t layoutId = 0x04090409;
    std::string layoutName = "us";  // "us" or "de" select the key tables

    // Switches the keyboard layout as the system would: name and id change,
    // the tables follow, and the layout-change handler runs.  false for a
    // layout the tables do not have.
    bool setLayout(const std::string& name);
    FakeKeyboard& keyboard();

    KeyScan charToKey(char16_t ch) override;
    KeyText keyToText(int vk, int scan, const KeyState& state) override;
    int scanToVk(int scan) override;
    int vkToScan(int vk) override;
    bool isDeadKey(int vk, int shiftState) override;
    // The German table's right Alt is AltGr, the US table's a plain Alt.
    bool rightAltIsAltGr() override { return layoutName != "us"; }
    void clearDeadKeyState() override { keyboard().clearDeadKey(); }
    bool keyToggled(int vk) override { return toggled.count(vk) != 0; }
    void setLockStateChangeHandler(std::function<void()> handler) override {
        lockStateChanged = std::move(handler);
    }
    std::function<void()> lockStateChanged;
    // Turns a lock key's toggle state on or off as the system would, and
    // runs the lock-state handler when it changed.
    void setToggled(int vk, bool on);

    std::uint32_t currentLayoutId() override { return layoutId; }
    std::string currentLayoutName() override { return layoutName; }
    void setLayoutChangeHandler(std::function<void()> handler) override {
        layoutChanged = std::move(handler);
    }
    std::function<void()> layoutChanged;

private:
    FakeKeyboard keyboard_;
};

}  // namespace platform
}  // namespace klavo
