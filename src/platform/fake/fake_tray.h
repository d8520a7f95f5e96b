// Recording tray: a test says whether a panel is there, and reads the icon,
// the menus handed over and chooses entries itself.
#pragma once

#include "platform/tray.h"

namespace klavo {
namespace platform {

class FakeTray : public Tray {
public:
    bool hostPresent = false;
    bool showResult = true;
    bool iconShown = false;
    std::vector<unsigned char> iconPng;
    std::string iconTitle, iconTooltip;
    std::vector<std::vector<TrayItem>> menus;  // every menu handed over
    std::function<void(int)> trayCommand;      // what choosing an entry calls
    std::function<void(bool)> hostWatch;       // the watch's handler, to call as the bus would
    std::function<void()> xembedWatch;         // the same for an XEmbed tray appearing

    void watchStatusNotifierHost(std::function<void(bool)> onChange) override { hostWatch = std::move(onChange); }
    bool statusNotifierHostPresent() override { return hostPresent; }
    void watchXEmbedTray(std::function<void()> onAppeared) override { xembedWatch = std::move(onAppeared); }
    bool showStatusNotifier(const std::vector<unsigned char>& iconPng, const std::string& title,
                            const std::string& tooltip, std::function<void(int)> onCommand) override {
        if (!showResult) return false;
        iconShown = true;
        this->iconPng = iconPng;
        iconTitle = title;
        iconTooltip = tooltip;
        trayCommand = std::move(onCommand);
        return true;
    }
    void setStatusNotifierMenu(const std::vector<TrayItem>& items) override { menus.push_back(items); }
    void removeStatusNotifier() override {
        iconShown = false;
        trayCommand = nullptr;
    }
};

}  // namespace platform
}  // namespace klavo
