// The panel icon and its menu.  Where a panel shows StatusNotifierItems the
// icon goes there through the platform; otherwise the toolkit's own icon
// (the XEmbed tray) is used.  The menu is one list (core/app/tray_menu.h)
// for both, and its commands run here.
#pragma once

#include <wx/taskbar.h>
#include <wx/timer.h>

#include <vector>

#include "core/app/tray_menu.h"

class mainFrame;
class wxMenu;

class MyTaskBarIcon : public wxTaskBarIcon {
public:
    explicit MyTaskBarIcon(mainFrame* keyboard);
    ~MyTaskBarIcon() override;

    // Shows the icon in whichever panel there is; false when there is none
    // (it keeps looking, and shows itself when a panel appears).
    bool showIcon();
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
    void onClick(wxTaskBarIconEvent& event);
    void onMenu(wxCommandEvent& event);
    void onTimer(wxTimerEvent& event);
    void quit();

    mainFrame* keyboard_;
    Kind kind_ = Kind::None;
    // Keeps the menu a panel holds in step with the keyboard, and looks for
    // a panel while there is none.
    wxTimer timer_;
    std::vector<TrayMenuEntry> exported_;
    bool menuOpen_ = false;
    bool commandPending_ = false;
};
