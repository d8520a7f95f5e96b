/*
 * Plays the client side of a local server for tests. connect, write and hangUp act as a client and
 * reach the handler at once through deliver, while send and close are the server's answers,
 * recorded in replies and closedByServer. The set open holds the live ids for both sides. The
 * constructor claims the slot, and the destructor clears it only if the slot still points here.
 */
#include "platform/fake/fake_local_server.h"

namespace klavo {
namespace platform {

FakeLocalServer::FakeLocalServer(std::string n, Handler handler, FakeLocalServer** slot)
    : name(std::move(n)), handler_(std::move(handler)), slot_(slot) {
    if (slot_) *slot_ = this;
}

FakeLocalServer::~FakeLocalServer() {
    // A newer server may have taken the slot since; it is left alone.
    if (slot_ && *slot_ == this) *slot_ = nullptr;
}

bool FakeLocalServer::send(int connection, const std::string& line) {
    // A line sent to a closed connection is dropped, not recorded.
    if (!open.count(connection)) return false;
    replies[connection].push_back(line);
    return true;
}

void FakeLocalServer::close(int connection) {
    // Only an open connection is recorded, so a second close adds nothing.
    if (open.erase(connection)) closedByServer.push_back(connection);
}

void FakeLocalServer::deliver(LocalServerEvent::Type type, int connection, const std::string& text) {
    if (!handler_) return;
    Handler h = handler_;  // the handler may end the server
    h(LocalServerEvent{type, connection, text});
}

int FakeLocalServer::connect(bool sameUser) {
    // A refusal uses no id and reaches the handler as Refused with -1.
    if (!sameUser || open.size() >= static_cast<size_t>(kMaxConnections)) {
        ++refused;
        deliver(LocalServerEvent::Refused, -1, std::string());
        return -1;
    }
    // Ids start at 1 and are never reused, even after a hang-up.
    const int id = nextId_++;
    open.insert(id);
    deliver(LocalServerEvent::Opened, id, std::string());
    return id;
}

bool FakeLocalServer::write(int connection, const std::string& line) {
    if (!open.count(connection)) return false;
    // A line longer than kMaxLine closes the connection with a Closed event; the handler never
    // sees that line.
    if (line.size() > kMaxLine) {
        hangUp(connection);
        return false;
    }
    deliver(LocalServerEvent::Line, connection, line);
    return true;
}

void FakeLocalServer::hangUp(int connection) {
    // An already closed connection gives no second Closed event.
    if (!open.erase(connection)) return;
    deliver(LocalServerEvent::Closed, connection, std::string());
}

}  // namespace platform
}  // namespace klavo
