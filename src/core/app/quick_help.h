// The quick help: short manual pages shipped in the program folder, one per
// user-interface language, opened in the desktop's browser.
#pragma once

#include <wx/string.h>

#include "core/app/app_state.h"

// "<program folder>manual/index_<language>_quick.html"; empty for a language
// code that is not a plain code of letters.
wxString quickHelpPage(const wxString& appDir, const wxString& language);
// Opens the page of the language with the system's handler.  false, and
// nothing opened, when the program ships no such page.
bool openQuickHelp(const wxString& appDir, const wxString& language);
// Start-up opens the quick help while "/showhelp" is on (the first start:
// the application writes it off), never on the log-on screen.
bool quickHelpAtStart(const AppState& state);
