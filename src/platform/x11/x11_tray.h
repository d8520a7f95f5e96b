// The StatusNotifierItem of the X11 backend, through libayatana-appindicator3:
// the icon is exported on the session bus and the panel draws it and its
// menu (exported through dbusmenu).
#pragma once

#include <memory>

#include "platform/tray.h"

namespace klavo {
namespace platform {
namespace x11 {

class X11Tray : public Tray {
public:
    X11Tray();
    ~X11Tray() override;

    void watchStatusNotifierHost(std::function<void(bool present)> onChange) override;
    bool statusNotifierHostPresent() override;
    void watchXEmbedTray(std::function<void()> onAppeared) override;
    bool showStatusNotifier(const std::vector<unsigned char>& iconPng, const std::string& title,
                            const std::string& tooltip, std::function<void(int)> onCommand) override;
    void setStatusNotifierMenu(const std::vector<TrayItem>& items) override;
    void removeStatusNotifier() override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
