/*
 * Builds the tray menu as a plain list of entries, translating each text through tr when the list
 * is built, and supplies the tooltip and the test for menu command ids.
 */
#include "core/app/tray_menu.h"

#include "core/text/text_manager.h"

namespace {

TrayMenuEntry item(int id, const char* key, TrayMenuEntry::Kind kind = TrayMenuEntry::Kind::Normal) {
    TrayMenuEntry e;
    e.kind = kind;
    e.id = id;
    e.text = tr(key);
    return e;
}

TrayMenuEntry separator() {
    TrayMenuEntry e;
    e.kind = TrayMenuEntry::Kind::Separator;
    return e;
}

}  // namespace

std::vector<TrayMenuEntry> buildTrayMenu(const TrayMenuState& state) {
    using Kind = TrayMenuEntry::Kind;
    std::vector<TrayMenuEntry> menu;
    menu.push_back(item(TRAY_PROFILE1, "TI_PROFILE1", Kind::Check));
    // The profile entries are checked by index; an index other than 0 or 1 checks neither.
    menu.back().checked = state.profileIndex == 0;
    menu.push_back(item(TRAY_PROFILE2, "TI_PROFILE2", Kind::Check));
    menu.back().checked = state.profileIndex == 1;
    menu.push_back(separator());
    menu.push_back(item(TRAY_SETTINGS, "TI_SETTINGS"));
    menu.push_back(item(TRAY_SETTINGS_EX, "TI_SETTINGS_EX"));
    menu.push_back(separator());
    // The restore entry appears only while the window lies outside the screens, so the entries
    // below it shift down by one.
    if (!state.windowInsideScreen) menu.push_back(item(TRAY_RESTORE_WINDOW, "TI_RESTORE_WINDOW"));
    menu.push_back(item(TRAY_UPDATE, "TI_UPDATE"));
    menu.push_back(item(TRAY_HELP, "TI_HELP"));
    menu.push_back(separator());
    menu.push_back(item(TRAY_QUIT, "TI_QUIT"));
    return menu;
}

wxString trayTooltip(const wxString& version) { return "Klavo V" + version; }

// The profile ids 10002 and 10003 fall inside this range, so they count as tray commands too.
bool isTrayCommand(int id) { return id >= TRAY_SETTINGS && id <= TRAY_QUIT; }
