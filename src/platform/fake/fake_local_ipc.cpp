#include "platform/fake/fake_local_ipc.h"

namespace klavo {
namespace platform {

FakeInstanceLock::FakeInstanceLock(std::set<std::string>& held, std::string name)
    : held_(held), name_(std::move(name)) {
    another_ = !held_.insert(name_).second;
}

FakeInstanceLock::~FakeInstanceLock() {
    if (!another_) held_.erase(name_);
}

std::unique_ptr<LocalServer> FakeLocalIpc::createLocalServer(const std::string& name,
                                                             LocalServer::Handler handler) {
    localServerNames.push_back(name);
    if (localServerFails) return nullptr;
    return std::make_unique<FakeLocalServer>(name, std::move(handler), &localServer);
}

}  // namespace platform
}  // namespace klavo
