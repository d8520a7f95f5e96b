// The panel icon and its menu.  Where a panel shows StatusNotifierItems the
// icon goes there through the platform; otherwise the toolkit's own icon
// (the XEmbed tray) is used.  The menu is one list (core/app/tray_menu.h)
// for both, and its commands run here.
#pragma once

#include <wx/taskbar.h>

#include <vector>

#include "core/app/tray_menu.h"

class mainFrame;
class wxMenu;

class MyTaskBarIcon : public wxTaskBarIcon {
public:
    explicit MyTaskBarIcon(mainFrame* keyboard);
    ~MyTaskBarIcon() override;

    // Shows the icon in whichever panel there is, once the session bus has
    // said whether a StatusNotifierItem panel is registered; then follows
    // panels that come and go (by their signals: nothing is polled).
    void showIcon();
    // True while a panel shows the icon.
    bool iconShown() const { return kind_ != Kind::None; }
    // The menu as it would open now.
    std::vector<TrayMenuEntry> currentMenu() const;
    // Hands the menu to a panel that holds a copy, when it changed (the
    // toolkit's icon builds it on each click instead).
    void refreshMenu();
    // Runs a menu command (ids 10000 to 10012; others do nothing).
    void runCommand(int id);

protected:
    // No ready-made menu: it is built on each click.
    wxMenu* CreatePopupMenu() override { return nullptr; }

private:
    enum class Kind { None, StatusNotifier, XEmbed };
    bool showStatusNotifier();
    bool showXEmbed();
    void hostChanged(bool present);
    void xembedTrayAppeared();
    void onClick(wxTaskBarIconEvent& event);
    void onMenu(wxCommandEvent& event);
    void quit();

    mainFrame* keyboard_;
    Kind kind_ = Kind::None;
    bool watching_ = false;
    bool hostAnswered_ = false;
    std::vector<TrayMenuEntry> exported_;
    bool menuOpen_ = false;
    bool commandPending_ = false;
};
