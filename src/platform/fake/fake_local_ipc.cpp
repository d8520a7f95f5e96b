/*
 * Instance locks share the heldLocks set: the first lock of a name takes it, and a later lock of
 * the same name only reports anotherRunning. converseWithLocalService plays one same-user client
 * against localServer: it connects, writes each line, keeps the first reply each line caused, then
 * hangs up.
 */
#include "platform/fake/fake_local_ipc.h"

namespace klavo {
namespace platform {

FakeInstanceLock::FakeInstanceLock(std::set<std::string>& held, std::string name)
    : held_(held), name_(std::move(name)) {
    // If the name is already held, insert fails and another_ is set; such a lock never erases the
    // name, so the first holder keeps it.
    another_ = !held_.insert(name_).second;
}

FakeInstanceLock::~FakeInstanceLock() {
    if (!another_) held_.erase(name_);
}

std::unique_ptr<LocalServer> FakeLocalIpc::createLocalServer(const std::string& name,
                                                             LocalServer::Handler handler) {
    localServerNames.push_back(name);
    // The name is recorded even when creation is made to fail.
    if (localServerFails) return nullptr;
    return std::make_unique<FakeLocalServer>(name, std::move(handler), &localServer);
}

LocalConversation FakeLocalIpc::converseWithLocalService(const std::string& name,
                                                         const std::vector<std::string>& lines, int) {
    LocalConversation result;
    // With no server, or one of another name, the result is unconnected and has no answers.
    if (!localServer || localServer->name != name) return result;
    FakeLocalServer& server = *localServer;
    const int c = server.connect();
    if (c < 0) return result;
    result.connected = true;
    for (const std::string& line : lines) {
        // Replies before this index belong to earlier lines, so only the first new reply counts
        // for this line.
        const size_t before = server.replies[c].size();
        server.write(c, line);
        // The line may have ended the service (a "quit"): nothing answers.
        if (localServer != &server || server.replies[c].size() == before) return result;
        result.answers.push_back(server.replies[c][before]);
        // If the server closed the connection while answering, stop without a hangUp, because the
        // connection is already gone.
        if (!server.open.count(c)) return result;
    }
    server.hangUp(c);
    return result;
}

}  // namespace platform
}  // namespace klavo
