// State of the running application that every subsystem may read: the
// fields of the application object that are not about windows.  The GUI
// application object owns the one instance; tests may set it up directly.
#pragma once

#include <wx/string.h>

#include "platform/platform.h"

struct AppState {
    wxString version = "1.5.8.3";
    wxString versionCode = "01050803";
    wxString title = "Klavo 1.5.8.3";
    wxString appDir;   // program folder, trailing separator
    wxString dataDir;  // data folder, trailing separator
    wxString lastKnownVersion = "01050803";
    wxString dbLanguage = "??";
    bool onLogonScreen = false;
    bool portable = false;
    bool debugMode = false;
    int osMajor = 0, osMinor = 0;
    bool vistaOrLater = false;
    bool windows2000 = false;
    int screenDpi = 96;
    klavo::platform::Rect virtualScreen;
    bool showHelp = true;
    bool displaySplash = true;
    bool quitWarn = true;
    bool checkForUpdate = true;
    bool showMinimizeFrame = false;
    bool mouseHookAlwaysOn = false;
    bool writeBackups = true;
    wxString updateFilePath;
    bool restartOnExit = false;
    wxString exitAction;
    wxString exitArgument;
};

// The process-wide application state.
AppState& appState();
