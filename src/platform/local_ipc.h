// Local IPC: the single-instance lock and the local command service that
// only processes of this user can reach.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klavo {
namespace platform {

// Single-instance lock: held for the lifetime of the object.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // true when another process holds a lock of the same name.
    virtual bool anotherRunning() const = 0;
};

// Local command service: a listening endpoint that only processes of this
// user can reach (on Linux a Unix-domain socket, mode 0600, in the user's
// private runtime folder).  Clients write lines of UTF-8 text; the server
// answers with lines.  A connection whose peer runs as another user is
// closed at once, as is one beyond kMaxConnections: it is reported as
// Refused and nothing it sent is read.
struct LocalServerEvent {
    enum Type {
        Opened,   // a client of this user connected
        Line,     // text holds one line the client sent, without its end
        Closed,   // the client closed its end (or broke the limits below)
        Refused,  // a client was turned away (connection -1)
    };
    Type type = Opened;
    int connection = -1;  // unique for the life of the server
    std::string text;
};

class LocalServer {
public:
    using Handler = std::function<void(const LocalServerEvent&)>;
    // Lines longer than this close the connection; so does a client that
    // connects while this many are open.
    static constexpr size_t kMaxLine = 64 * 1024;
    static constexpr int kMaxConnections = 16;

    // Closes every connection and removes the endpoint.
    virtual ~LocalServer() = default;
    // Sends text and a line end to a client, in order; what the client does
    // not take at once waits for it (its further lines wait meanwhile, and
    // the caller never blocks).  false when the connection is closed.
    virtual bool send(int connection, const std::string& line) = 0;
    // Ends a connection once what was sent to it is written (or the client
    // is gone); nothing more of it is read, and no Closed event follows.
    virtual void close(int connection) = 0;
    // Where clients connect (the socket's path).
    virtual std::string address() const = 0;
    // Accepts and reads what is waiting, without blocking, and hands it to
    // the handler on the calling thread.  The real backend does this by
    // itself from the GUI main loop; call it where no main loop runs.
    virtual void pump() = 0;
};

// What a client's conversation with a local command service got.
struct LocalConversation {
    bool connected = false;            // a service of this user took the connection
    std::vector<std::string> answers;  // one line per line sent, as far as they came
};

class LocalIpc {
public:
    virtual ~LocalIpc() = default;

    virtual std::unique_ptr<InstanceLock> createInstanceLock(const std::string& name) = 0;
    // Opens the local command service under a name (letters, digits and
    // "_-.:" only; the caller puts the display in it, so that each display
    // of a user has its own).  Where the private folder or an endpoint of
    // that name cannot be made safe (a folder that is not ours or that
    // others may enter, a file of that name that is not our socket) it
    // returns null and touches nothing.  The handler runs on the GUI thread.
    virtual std::unique_ptr<LocalServer> createLocalServer(const std::string& name,
                                                           LocalServer::Handler handler) {
        return nullptr;
    }
    // Why createLocalServer() cannot make a service here, as one English
    // sentence naming the folder (for the log and messages); empty when
    // nothing stands in the way.
    virtual std::string localServiceProblem() { return std::string(); }
    // The client side: connects to the service of that name (as
    // createLocalServer() names it) of this user only, where both the
    // endpoint and the process behind it are this user's; writes each line
    // and waits up to timeoutMs for its answer line before the next.  Stops
    // early when the connection ends or an answer does not come in time.
    // Makes no folder and no file.
    virtual LocalConversation converseWithLocalService(const std::string& name,
                                                       const std::vector<std::string>& lines, int timeoutMs) {
        return LocalConversation();
    }
};

}  // namespace platform
}  // namespace klavo
