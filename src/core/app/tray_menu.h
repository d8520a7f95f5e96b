// The tray icon's menu: which entries it has, in which order, with which
// check marks, and the tooltip.  The panel icon (the toolkit's icon or a
// StatusNotifierItem) only shows this list and hands the chosen id back.
#pragma once

#include <vector>

#include <wx/string.h>

enum TrayCommand {
    TRAY_SETTINGS = 10000,
    TRAY_SETTINGS_EX = 10001,
    TRAY_PROFILE1 = 10002,
    TRAY_PROFILE2 = 10003,
    TRAY_UPDATE = 10004,
    TRAY_RESTORE_WINDOW = 10005,
    TRAY_HELP = 10011,
    TRAY_QUIT = 10012,
};

struct TrayMenuEntry {
    enum class Kind { Normal, Check, Separator };
    Kind kind = Kind::Normal;
    int id = 0;  // 0 for a separator
    wxString text;
    bool checked = false;

    bool operator==(const TrayMenuEntry& o) const {
        return kind == o.kind && id == o.id && text == o.text && checked == o.checked;
    }
    bool operator!=(const TrayMenuEntry& o) const { return !(*this == o); }
};

// What the menu depends on at the moment it is opened.
struct TrayMenuState {
    int profileIndex = 0;            // the keyboard's current profile (0 or 1)
    bool windowInsideScreen = true;  // the keyboard window lies inside the screens
};

// The menu from top to bottom; the texts are looked up now, so they follow
// the current language.
std::vector<TrayMenuEntry> buildTrayMenu(const TrayMenuState& state);

// The tooltip: product name, a blank, "V" and the version.
wxString trayTooltip(const wxString& version);

// True for the ids the menu handles (10000 to 10012); ids in the range that
// name no entry do nothing.
bool isTrayCommand(int id);
