// The panel icon of today's desktops: a StatusNotifierItem, shown by the
// panel (the StatusNotifierItem host) that is registered on the session bus,
// with a menu that the panel draws.  The older XEmbed tray is the toolkit's
// business and not part of this role.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace klavo {
namespace platform {

struct TrayItem {
    enum class Kind { Normal, Check, Separator };
    Kind kind = Kind::Normal;
    int id = 0;
    std::string text;  // UTF-8
    bool checked = false;
};

class Tray {
public:
    virtual ~Tray() = default;

    // Follows whether a panel that shows StatusNotifierItems is registered on
    // the session bus, by the bus's own signals on one connection (nothing is
    // polled).  onChange(present) runs on the GUI thread whenever that
    // changes, the first time once it is known (false at once without a
    // session bus).
    virtual void watchStatusNotifierHost(std::function<void(bool present)> onChange) = 0;
    // What the watch knows now: true while such a panel is registered.
    virtual bool statusNotifierHostPresent() = 0;
    // onAppeared runs on the GUI thread when an XEmbed tray (a panel's
    // notification area) takes the screen's tray selection.
    virtual void watchXEmbedTray(std::function<void()> onAppeared) = 0;
    // Shows the icon (the bytes of a PNG picture) with its title and
    // tooltip; a chosen menu entry comes back through onCommand on the GUI
    // thread.  False when no icon can be shown.
    virtual bool showStatusNotifier(const std::vector<unsigned char>& iconPng, const std::string& title,
                                    const std::string& tooltip, std::function<void(int)> onCommand) = 0;
    // Replaces the menu of the shown icon.
    virtual void setStatusNotifierMenu(const std::vector<TrayItem>& items) = 0;
    virtual void removeStatusNotifier() = 0;
};

}  // namespace platform
}  // namespace klavo
