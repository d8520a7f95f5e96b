#include "gui/app/remote_send.h"

#include <cstdio>

#include "core/app/app_state.h"
#include "platform/platform.h"
#include "platform/x11/x11_platform.h"

int sendToRunningKeyboard(const CommandLine& commandLine) {
    if (!commandLine.sendValid) {
        std::fprintf(stderr, "usage: klavo --send COMMAND\n");
        return 2;
    }
    if (!klavo::platform::installed()) klavo::platform::install(klavo::platform::createX11Platform());
    klavo::platform::Platform& p = klavo::platform::get();
    const std::string display = p.system().displayName();
    // The keyboard window's title names the running instance.
    const wxString title = "Klavo " + appState().version;
    if (display.empty()) {
        std::fprintf(stderr, "klavo: no display to find the keyboard on (DISPLAY is not set)\n");
        return 1;
    }
    if (!p.windows().sendCopyCommand(title.ToStdString(wxConvUTF8),
                                     commandLine.sendText.ToStdString(wxConvUTF8))) {
        std::fprintf(stderr, "klavo: no keyboard of this user answers on display \"%s\"\n", display.c_str());
        // The keyboard's command socket shares the folder's fate: a program
        // that talks to it fails for this reason too.
        const std::string problem = p.ipc().localServiceProblem();
        if (!problem.empty())
            std::fprintf(stderr, "klavo: the command socket cannot be used: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
