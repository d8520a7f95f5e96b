// The Misc page's switch "Start Klavo when I log in", without a window.  The
// desktop session starts the entries of the user's autostart folder; the
// switch is on exactly when that folder holds klavo.desktop and the entry is
// not hidden (Hidden=true is how session settings switch an entry off).  The
// program keeps no copy of it.
#pragma once

#include <wx/string.h>

// The desktop entry the program is installed with (built in).
wxString shippedDesktopEntry();

// The Exec value that starts the program at programPath: "klavo" for the
// program installed in /usr/bin or /usr/local/bin (found on every
// session's path), else the absolute path, quoted and escaped as desktop
// entries require.
wxString autostartExec(const wxString& programPath);

// The autostart entry: desktopEntry with the Exec of its [Desktop Entry]
// group set to exec and any Hidden line of that group left out.
wxString autostartEntryText(const wxString& desktopEntry, const wxString& exec);

// False when the [Desktop Entry] group says Hidden=true.
bool autostartEntryEnabled(const wxString& entryText);

class AutostartSwitch {
public:
    // folder: the user's autostart folder (the platform's system facts);
    // programPath: the running program.
    AutostartSwitch(const wxString& folder, const wxString& programPath);

    // Not on the log-on screen, where nobody logs in as the greeter.
    static bool shown(bool onLogonScreen) { return !onLogonScreen; }

    // folder + "/klavo.desktop".
    wxString entryPath() const;
    // Reads the folder now.
    bool isOn() const;
    // On: writes the entry in one step (an entry that is on already is kept
    // as it is, with whatever the user changed in it).  Off: removes it.
    // False when that failed; detail then receives the system's reason.
    bool set(bool on, wxString* detail = nullptr) const;

private:
    wxString folder_;
    wxString program_;
};

// The translated message for a switch that could not be changed.
wxString autostartFailedMessage(const wxString& path, const wxString& detail);
