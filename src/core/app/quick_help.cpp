/*
 * Builds the path of a language's quick-help page, opens it through the platform's process service
 * only when the file exists, and decides whether start-up shows it.
 */
#include "core/app/quick_help.h"

#include <wx/filefn.h>

#include "platform/platform.h"

wxString quickHelpPage(const wxString& appDir, const wxString& language) {
    if (language.empty()) return wxString();
    // Only letters are accepted, so a code such as "../x" cannot point the path outside the manual
    // folder.
    for (wxUniChar c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return wxString();
    return appDir + "manual/index_" + language + "_quick.html";
}

bool openQuickHelp(const wxString& appDir, const wxString& language) {
    const wxString page = quickHelpPage(appDir, language);
    if (page.empty() || !wxFileExists(page)) return false;
    return klavo::platform::get().processes().openUrl(page.ToStdString(wxConvUTF8));
}

bool quickHelpAtStart(const AppState& state) { return state.showHelp && !state.onLogonScreen; }
