/*
 * Carries a command to the keyboard that is already running. deliverToRunningKeyboard tries the
 * command service and falls back to the window channel. sendToRunningKeyboard is the entry point
 * for --send: it turns the delivery result into an exit status and explains failures on stderr.
 */
#include "gui/app/remote_send.h"

#include <cstdio>

#include "core/app/app_state.h"
#include "core/services/command_service.h"
#include "platform/platform.h"
#include "platform/x11/x11_platform.h"

RemoteDelivery deliverToRunningKeyboard(const std::string& command) {
    klavo::platform::Platform& p = klavo::platform::get();
    // Only NoService falls through to the window channel; NoAnswer is not retried, because the
    // command had already gone out.
    switch (sendToCommandService(p.system().displayName(), command)) {
    case ServiceDelivery::Taken: return RemoteDelivery::Taken;
    case ServiceDelivery::NoAnswer: return RemoteDelivery::NoAnswer;
    case ServiceDelivery::NoService: break;
    }
    // The keyboard window's title names the running instance.
    const wxString title = "Klavo " + appState().version;
    return p.windows().sendCopyCommand(title.ToStdString(wxConvUTF8), command) ? RemoteDelivery::Taken
                                                                               : RemoteDelivery::NotTaken;
}

int sendToRunningKeyboard(const CommandLine& commandLine) {
    if (!commandLine.sendValid) {
        std::fprintf(stderr, "usage: klavo --send COMMAND\n");
        return 2;
    }
    // Installs the X11 platform only if none is installed yet, because this start skips the rest
    // of start-up.
    if (!klavo::platform::installed()) klavo::platform::install(klavo::platform::createX11Platform());
    klavo::platform::Platform& p = klavo::platform::get();
    const std::string display = p.system().displayName();
    // With no display name there is nothing to look up, so it fails before any attempt.
    if (display.empty()) {
        std::fprintf(stderr, "klavo: no display to find the keyboard on (DISPLAY is not set)\n");
        return 1;
    }
    switch (deliverToRunningKeyboard(commandLine.sendText.ToStdString(wxConvUTF8))) {
    case RemoteDelivery::Taken: return 0;
    case RemoteDelivery::NoAnswer:
        std::fprintf(stderr,
                     "klavo: the keyboard on display \"%s\" took the command but did not answer in time; "
                     "it may not have run\n",
                     display.c_str());
        return 1;
    case RemoteDelivery::NotTaken: break;
    }
    std::fprintf(stderr, "klavo: no keyboard of this user answers on display \"%s\"\n", display.c_str());
    // The keyboard's command socket shares the folder's fate: a program
    // that talks to it fails for this reason too.
    const std::string problem = p.ipc().localServiceProblem();
    // The extra line is printed only when the platform names a problem.
    if (!problem.empty())
        std::fprintf(stderr, "klavo: the command socket cannot be used: %s\n", problem.c_str());
    return 1;
}
