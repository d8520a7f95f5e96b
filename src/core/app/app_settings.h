// The application's own keys of the root group.
#pragma once

#include <wx/confbase.h>

#include "core/app/app_state.h"

// Reads "/lastknownversion", "/displaysplash", "/quitwarn", "/showhelp",
// "/checkforupdate", "/show_minimize_frame", "/mouse_hook_always_on",
// "/dblanguage", "/update_filename_path", "/write_backups", "/support_email"
// and "/debuginfo_url" into state.
void readAppSettings(wxConfigBase* config, AppState& state);
// Writes "/language" ... "/update_filename_path" in their fixed order;
// "/showhelp" is always written as 0, so the quick help opens once.
void writeAppSettings(wxConfigBase* config, const AppState& state, const wxString& language);
// "/version" and "/version2" of the running program.
void writeVersionKeys(wxConfigBase* config, const AppState& state);
// The version code of the program that wrote the file last (before
// writeVersionKeys overwrites it); the running one when absent.
wxString storedVersionCode(wxConfigBase* config, const AppState& state);
