// Local IPC of the recording platform: instance locks held in a set, and the
// local command service as a FakeLocalServer that tests drive.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_local_server.h"
#include "platform/local_ipc.h"

namespace klavo {
namespace platform {

class FakeInstanceLock : public InstanceLock {
public:
    FakeInstanceLock(std::set<std::string>& held, std::string name);
    ~FakeInstanceLock() override;
    bool anotherRunning() const override { return another_; }

private:
    std::set<std::string>& held_;
    std::string name_;
    bool another_;
};

class FakeLocalIpc : public LocalIpc {
public:
    std::set<std::string> heldLocks;
    // The local command service: the one created last while it lives;
    // names asked for, in order; localServerFails makes creation fail.
    FakeLocalServer* localServer = nullptr;
    std::vector<std::string> localServerNames;
    bool localServerFails = false;

    std::unique_ptr<InstanceLock> createInstanceLock(const std::string& name) override {
        return std::make_unique<FakeInstanceLock>(heldLocks, name);
    }
    std::unique_ptr<LocalServer> createLocalServer(const std::string& name,
                                                   LocalServer::Handler handler) override;
    // A client of this user talks to localServer when it has that name.
    LocalConversation converseWithLocalService(const std::string& name, const std::vector<std::string>& lines,
                                               int timeoutMs) override;
};

}  // namespace platform
}  // namespace klavo
