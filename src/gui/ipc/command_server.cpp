#include "gui/ipc/command_server.h"

#include <memory>

#include "core/services/command_service.h"
#include "core/services/remote_commands.h"
#include "core/app/debug_log.h"
#include "core/text/text_manager.h"
#include "gui/app/command_target.h"
#include "gui/ui/messages/notice.h"
#include "gui/window/main_frame.h"
#include "platform/platform.h"

namespace ipc {

namespace {
std::shared_ptr<AppCommandTarget> g_target;
std::unique_ptr<MyServer> g_server;
}  // namespace

void runRemoteCommand(const wxString& command) {
    if (g_target) processCommand(*g_target, command);
}

void startRemoteCommands(mainFrame* frame) {
    if (!frame) return;
    auto& platform = klavo::platform::get();
    g_target = std::make_shared<AppCommandTarget>(frame);
    // The handler keeps its own reference: it may run until the window is
    // destroyed, after the service has ended.
    std::shared_ptr<AppCommandTarget> target = g_target;
    platform.windows().setCopyCommandHandler(frame->GetHandle(), [target](const std::string& text) {
        processCommand(*target, wxString::FromUTF8(text));
    });
    g_server = std::make_unique<MyServer>([](const wxString& command) { runRemoteCommand(command); });
    if (!g_server->create(platform.system().displayName())) {
        g_server.reset();
        // Other programs lose their way to the keyboard: say so once, with
        // what the user (or an administrator) can mend.
        std::string problem = platform.ipc().localServiceProblem();
        if (problem.empty()) problem = "the socket could not be made";
        const wxString why = wxString::FromUTF8(problem);
        debugLine("MyServer::create: command service off: " + why);
        showNotice(frame, wxString::Format(tr("COMMAND_SERVICE_OFF"), why));
    }
}

void stopRemoteCommands() {
    g_server.reset();
    g_target.reset();
}

}  // namespace ipc
