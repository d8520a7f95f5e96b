#include "core/app/logon_screen.h"

wxString greeterUser(klavo::platform::SystemInfo& system) {
    return wxString::FromUTF8(system.machineSetting("greeter_user", "lightdm"));
}

bool runsOnLogonScreen(klavo::platform::SystemInfo& system) {
    const wxString greeter = greeterUser(system);
    return !greeter.empty() && wxString::FromUTF8(system.userName()) == greeter;
}

wxString logonDataDir(klavo::platform::SystemInfo& system) {
    const wxString fallback = "/var/lib/klavo";
    const wxString dir = wxString::FromUTF8(system.machineSetting("logon_data_dir", fallback.ToStdString()));
    // An empty or relative value would put the files in the root folder or
    // wherever the greeter happens to run.
    return dir.StartsWith("/") ? dir : fallback;
}
