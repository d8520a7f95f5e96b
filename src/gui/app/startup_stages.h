// Steps of start-up and shutdown that reach into other subsystems.  Where a
// subsystem does not exist yet its step does nothing.
#pragma once

#include <wx/bitmap.h>
#include <wx/confbase.h>
#include <wx/frame.h>
#include <wx/string.h>

#include "core/app/app_state.h"

class MyTaskBarIcon;

namespace startup {

// Hands a command to the instance of this user that already runs (false when
// none took it), by the roads of `klavo --send`.
bool handOverToRunningInstance(const wxString& command);
// Registers the built-in translation files, pictures and icons as "memory:" files.
void registerBuiltInFiles();
wxBitmap loadMemoryBitmap(const wxString& location);
// The restore window, made hidden from its stored geometry at its first
// use (a keyboard that is never minimised never needs it); null before that
// from restoreWindowIfMade().
wxFrame* restoreWindow();
wxFrame* restoreWindowIfMade();
// Puts the window in the lower right corner of the work area.
void placeAtBottomRight(wxFrame* frame);
// The panel icon (not on the log-on screen); it shows itself when a panel
// appears later.
void createTrayIcon();
void destroyTrayIcon();
MyTaskBarIcon* trayIcon();
// True while a panel shows the icon: the way back to a minimised keyboard.
bool trayIconShown();
// The remote command channels of the keyboard window and the command service.
void startCommandServer();
void stopCommandServer();
// The exit action after shutdown: backup, restore, update or a plain restart.
void runExitAction(const AppState& state);

}  // namespace startup
