// Recording local command service for tests: a test plays the clients
// (connect, write lines, hang up) and reads what the server answered and
// which connections it closed.  Events reach the handler at once, on the
// test's thread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace klavo {
namespace platform {

class FakeLocalServer : public LocalServer {
public:
    // slot (may be null) points at the server while it lives.
    FakeLocalServer(std::string name, Handler handler, FakeLocalServer** slot);
    ~FakeLocalServer() override;

    bool send(int connection, const std::string& line) override;
    void close(int connection) override;
    std::string address() const override { return "fake:" + name; }
    void pump() override {}

    // ---- the client side, played by tests ---------------------------------------
    // A client connects: Opened and its id, or, for another user or beyond
    // kMaxConnections, Refused and -1.
    int connect(bool sameUser = true);
    // The client sends one line; false when the connection is closed.
    bool write(int connection, const std::string& line);
    // The client closes its end: Closed.
    void hangUp(int connection);

    // ---- what tests read ------------------------------------------------------------
    std::string name;
    std::map<int, std::vector<std::string>> replies;  // lines sent, per connection
    std::set<int> open;                               // connections open now
    std::vector<int> closedByServer;
    int refused = 0;

private:
    void deliver(LocalServerEvent::Type type, int connection, const std::string& text);

    Handler handler_;
    FakeLocalServer** slot_;
    int nextId_ = 1;
};

}  // namespace platform
}  // namespace klavo
