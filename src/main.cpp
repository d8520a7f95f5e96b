#include <wx/string.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui/app/mirel_app.h"
#include "gui/app/remote_send.h"
#include "platform/x11/x11_key_guard.h"
#include "platform/x11/x11_platform.h"

wxIMPLEMENT_WX_THEME_SUPPORT wxIMPLEMENT_APP_NO_MAIN(mirelApp);

int main(int argc, char** argv) {
    // The guard a running keyboard starts: nothing of the program but the
    // wait for the keyboard's end (see x11_key_guard.h).
    if (argc == 3 && std::strcmp(argv[1], klavo::platform::x11::kKeyGuardArgument) == 0)
        return klavo::platform::x11::runKeyGuard(std::atoi(argv[2]));
    // As the toolkit's own main does: a release build shows no assertion
    // dialogs (they would block a keyboard nobody can click away).
    wxDISABLE_DEBUG_SUPPORT();
    // "--send" hands a command to the running keyboard without starting the
    // toolkit or anything else of the program.
    std::vector<wxString> args;
    for (int i = 0; i < argc; ++i) args.push_back(wxString::FromUTF8(argv[i]));
    const CommandLine commandLine = parseCommandLine(args);
    if (commandLine.send) return sendToRunningKeyboard(commandLine);
    klavo::platform::prepareToolkit();
    const int status = wxEntry(argc, argv);
    return handOverExitStatus() >= 0 ? handOverExitStatus() : status;
}
