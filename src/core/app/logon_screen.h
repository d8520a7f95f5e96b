// The log-on screen: the display manager's greeter, shown before anyone has
// logged on, runs as a user of its own.  When the keyboard runs as that user
// it is the log-on screen's keyboard: it keeps its data in a machine-wide
// folder and offers no settings, tray or other windows.
#pragma once

#include <wx/string.h>

#include "platform/platform.h"

// The user name of the greeter: the machine setting "greeter_user", by
// default that of LightDM.  An empty value names nobody.
wxString greeterUser(klavo::platform::SystemInfo& system);

// True when the program runs as the greeter user (names compared exactly).
bool runsOnLogonScreen(klavo::platform::SystemInfo& system);

// The data folder on the log-on screen: the machine setting
// "logon_data_dir" when it is an absolute path, else /var/lib/klavo.
wxString logonDataDir(klavo::platform::SystemInfo& system);
