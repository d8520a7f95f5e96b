/*
 * Fulfils the platform's local IPC by passing each request to the POSIX helpers: a file lock per
 * instance name, a socket server, a probe for service problems, and a one-off exchange of lines
 * with a running service.
 */
#include "platform/x11/x11_local_ipc.h"

#include "platform/x11/posix_local_server.h"
#include "platform/x11/x11_system.h"

namespace klavo {
namespace platform {
namespace x11 {

std::unique_ptr<InstanceLock> X11LocalIpc::createInstanceLock(const std::string& name) {
    return std::make_unique<sys::FileInstanceLock>(name);
}

std::unique_ptr<LocalServer> X11LocalIpc::createLocalServer(const std::string& name,
                                                            LocalServer::Handler handler) {
    return sys::createPosixLocalServer(name, std::move(handler));
}

std::string X11LocalIpc::localServiceProblem() { return sys::localServiceProblem(); }

LocalConversation X11LocalIpc::converseWithLocalService(const std::string& name,
                                                        const std::vector<std::string>& lines,
                                                        int timeoutMs) {
    // timeoutMs is passed to the helper unchanged; this class adds no limit of its own.
    return sys::converseWithPosixLocalService(name, lines, timeoutMs);
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
