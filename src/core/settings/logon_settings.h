// The Misc page's switch "use the keyboard on the log-on screen", without a
// window.  The log-on screen is LightDM's GTK greeter, which starts the command
// of the entry "keyboard" in the section [greeter] of its configuration file
// as its on-screen keyboard.  The switch is on exactly when that entry names
// this program; it is changed by the helper klavo-greeter-keyboard run as
// root through pkexec, and the program keeps no copy of it.
#pragma once

#include <wx/string.h>

#include <functional>

// The command of the greeter's on-screen keyboard in the text of its
// configuration file: the value of the last entry "keyboard" in a section
// [greeter] (as the greeter reads it), trimmed; empty when there is none.
wxString greeterKeyboardCommand(const wxString& confText);

// The command starts the program: its first word is the program's path.
bool commandStartsProgram(const wxString& command, const wxString& program);

// The helper that edits the greeter's file: beside the program in the build
// tree, in <prefix>/libexec/klavo/ when the program is <prefix>/bin/klavo.
// Empty when it is in neither place.
wxString greeterHelperPath(const wxString& programPath);

enum class LogonSwitchResult {
    Done,
    Refused,   // pkexec refused: no permission, or the question was dismissed
    NoPkexec,  // pkexec could not be started
    Failed,    // the helper failed (or is missing)
};

// The translated message for a result; empty for Done.
wxString logonSwitchMessage(LogonSwitchResult result);

class LogonKeyboardSwitch {
public:
    // program: the path the greeter is to start; the greeter's file and
    // whether it is installed come from the platform's system facts.
    explicit LogonKeyboardSwitch(const wxString& program);

    // Shown where the greeter is installed, never on the log-on screen itself.
    static bool shown(bool onLogonScreen);
    // Reads the greeter's file now.
    bool isOn() const;
    // Runs "pkexec HELPER on|off PROGRAM" and waits for it; whileWaiting runs
    // meanwhile (the keyboard must stay usable while the user answers the
    // password question).
    LogonSwitchResult set(bool on, const std::function<void()>& whileWaiting);

    const wxString& program() const { return program_; }

private:
    wxString program_;
};
