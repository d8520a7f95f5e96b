#include <wx/string.h>

#include <vector>

#include "gui/app/mirel_app.h"
#include "gui/app/remote_send.h"

wxIMPLEMENT_WX_THEME_SUPPORT
wxIMPLEMENT_APP_NO_MAIN(mirelApp);

int main(int argc, char** argv) {
    // As the toolkit's own main does: a release build shows no assertion
    // dialogs (they would block a keyboard nobody can click away).
    wxDISABLE_DEBUG_SUPPORT();
    // "--send" hands a command to the running keyboard without starting the
    // toolkit or anything else of the program.
    std::vector<wxString> args;
    for (int i = 0; i < argc; ++i) args.push_back(wxString::FromUTF8(argv[i]));
    const CommandLine commandLine = parseCommandLine(args);
    if (commandLine.send) return sendToRunningKeyboard(commandLine);
    return wxEntry(argc, argv);
}
