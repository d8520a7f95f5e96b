// Local IPC of the X11 backend: a lock file per instance name and the
// Unix-domain socket service of posix_local_server.h.
#pragma once

#include <memory>
#include <string>

#include "platform/local_ipc.h"

namespace klavo {
namespace platform {
namespace x11 {

class X11LocalIpc : public LocalIpc {
public:
    std::unique_ptr<InstanceLock> createInstanceLock(const std::string& name) override;
    std::unique_ptr<LocalServer> createLocalServer(const std::string& name,
                                                   LocalServer::Handler handler) override;
    std::string localServiceProblem() override;
    LocalConversation converseWithLocalService(const std::string& name, const std::vector<std::string>& lines,
                                               int timeoutMs) override;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
