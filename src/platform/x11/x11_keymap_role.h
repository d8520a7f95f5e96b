// Keymap of the X11 backend: look-ups in the keymap of the active group, the
// lock state, and the layout, which on X11 is the keyboard group.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/keymap.h"
#include "platform/x11/x11_connection.h"

namespace klavo {
namespace platform {
namespace x11 {

class X11Keymap : public platform::Keymap, private Connection::Listener {
public:
    explicit X11Keymap(Connection& c);

    KeyScan charToKey(char16_t ch) override;
    KeyText keyToText(int vk, int scan, const KeyState& state) override;
    int scanToVk(int scan) override;
    int vkToScan(int vk) override;
    bool isDeadKey(int vk, int shiftState) override;
    bool rightAltIsAltGr() override;
    void clearDeadKeyState() override;
    bool keyToggled(int vk) override;
    void setLockStateChangeHandler(std::function<void()> handler) override;
    std::uint32_t currentLayoutId() override;
    std::string currentLayoutName() override;
    void setLayoutChangeHandler(std::function<void()> handler) override;

private:
    void changed(const Changes& c) override;

    Connection& c_;
    std::pair<std::uint32_t, std::string> lastLayout_;
    std::function<void()> layoutHandler_;
    std::function<void()> lockHandler_;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
