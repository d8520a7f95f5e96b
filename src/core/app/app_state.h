// State of the running application that every subsystem may read: the
// fields of the application object that are not about windows.  The GUI
// application object owns the one instance; tests may set it up directly.
#pragma once

#include <wx/string.h>

#include "core/app/diagnostics_report.h"
#include "platform/platform.h"

// The program's version as the build states it ("1.5.8.3"), and the same as
// the eight-digit code that the configuration stores ("01050803").
wxString programVersion();
wxString programVersionCode();
wxString defaultUpdateServer();
wxString defaultUpdatePublicKey();

struct AppState {
    wxString version = programVersion();
    wxString versionCode = programVersionCode();
    wxString title = "Klavo " + programVersion();
    wxString appDir;   // program folder, trailing separator
    wxString dataDir;  // data folder, trailing separator
    wxString lastKnownVersion = programVersionCode();
    wxString dbLanguage = "??";
    bool onLogonScreen = false;
    bool portable = false;
    bool debugMode = false;
    int osMajor = 0, osMinor = 0;
    bool vistaOrLater = false;
    int screenDpi = 96;
    klavo::platform::Rect virtualScreen;
    bool showHelp = true;
    bool displaySplash = true;
    bool quitWarn = true;
    bool checkForUpdate = true;
    // This start installs a downloaded update: it makes no update check of
    // its own (it would offer the version being installed again).
    bool installingUpdate = false;
    bool showMinimizeFrame = false;
    bool mouseHookAlwaysOn = false;
    bool writeBackups = true;
    wxString updateFilePath;
    // The update server (base address, ending in "/") and the public key
    // (64 hex digits) its packages are signed with; the build sets both, the
    // machine's settings may name others.  Without a key nothing downloaded
    // is installed.
    wxString updateServer = defaultUpdateServer();
    wxString updatePublicKey = defaultUpdatePublicKey();
    // Where the diagnostics report is mailed and posted ("/support_email",
    // "/debuginfo_url"; read, never written, so an edited value stays).
    wxString supportEmail = kDefaultSupportEmail;
    wxString debugInfoUrl = kDefaultDebugInfoUrl;
    bool restartOnExit = false;
    wxString exitAction;
    wxString exitArgument;
};

// The process-wide application state.
AppState& appState();
