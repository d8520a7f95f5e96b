#include "platform/x11/posix_local_server.h"

#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace klavo {
namespace platform {
namespace sys {

namespace {

bool validName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == ':';
        if (!ok) return false;
    }
    return true;
}

// Bytes read from one connection in one pump, and lines handed on from it,
// so that a client that keeps writing cannot hold the main loop; the rest
// follows from an idle callback.
constexpr size_t kReadPerPump = 64 * 1024;
constexpr int kLinesPerPump = 64;
// Answers waiting for a client that does not read: beyond this much, no
// more of its lines are read or handed on until it has taken them (the
// client's own writes then wait; nothing is dropped).
constexpr size_t kMaxQueued = 64 * 1024;

class PosixLocalServer : public LocalServer {
public:
    PosixLocalServer(int listenFd, std::string path, dev_t dev, ino_t ino, Handler handler)
        : listenFd_(listenFd),
          path_(std::move(path)),
          dev_(dev),
          ino_(ino),
          handler_(std::move(handler)),
          alive_(std::make_shared<bool>(true)) {
        listenSource_ = watchFd(listenFd_, G_IO_IN | G_IO_HUP | G_IO_ERR);
    }

    ~PosixLocalServer() override {
        *alive_ = false;
        for (auto& kv : conns_) drop(kv.second);
        conns_.clear();
        if (listenSource_) g_source_remove(listenSource_);
        if (idle_) g_source_remove(idle_);
        ::close(listenFd_);
        // Remove the socket only while it is still the one we made: a
        // successor started with -restart may have put its own there.
        struct stat st;
        if (lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) unlink(path_.c_str());
    }

    bool send(int connection, const std::string& line) override {
        auto it = conns_.find(connection);
        if (it == conns_.end() || it->second.closing) return false;
        Conn& c = it->second;
        // A client that went away takes nothing more, but what it sent
        // before is still handed on.
        if (c.gone) return true;
        c.outbox += line;
        c.outbox += '\n';
        flush(c);
        rewatch(c);
        return true;
    }

    void close(int connection) override {
        auto it = conns_.find(connection);
        if (it == conns_.end()) return;
        Conn& c = it->second;
        flush(c);
        if (c.outbox.empty() || c.gone) {
            drop(c);
            conns_.erase(it);
            return;
        }
        // The answers written so far still go out; nothing more is read.
        c.closing = true;
        c.buffer.clear();
        rewatch(c);
    }

    std::string address() const override { return path_; }

    void pump() override {
        std::shared_ptr<bool> alive = alive_;
        flushWaiting();
        std::vector<LocalServerEvent> events;
        acceptWaiting(events);
        readWaiting(events);
        for (const LocalServerEvent& e : events) {
            if (!*alive) return;  // the handler ended the server
            // A connection that the handler closed meanwhile says nothing more.
            if (e.type == LocalServerEvent::Line || e.type == LocalServerEvent::Closed) {
                auto it = conns_.find(e.connection);
                if (it == conns_.end() || it->second.closing) continue;
            }
            if (e.type == LocalServerEvent::Closed) close(e.connection);
            if (handler_) handler_(e);
        }
        if (!*alive) return;
        for (auto& kv : conns_) rewatch(kv.second);
        // Lines read but not handed on yet (the per-pump share, or answers
        // that waited): on from an idle callback.
        bool more = false;
        for (auto& kv : conns_) more = more || canHandOn(kv.second);
        if (more && !idle_) idle_ = g_idle_add(&PosixLocalServer::onIdle, this);
    }

private:
    struct Conn {
        int fd = -1;
        guint source = 0;
        unsigned watching = 0;  // the GIOCondition of source
        std::string buffer;     // read, not handed on yet
        std::string outbox;     // answers not written yet
        bool eof = false;       // the client wrote its last byte
        bool ending = false;    // its Closed event is on its way
        bool closing = false;   // closed by the server: ends when the outbox is written
        bool gone = false;      // the client takes no more answers
    };

    // Clients are served after the toolkit's own events and drawing: a
    // client that sends command after command must not keep the window's X
    // events waiting (they would pile up in the connection's queue, and the
    // window would not follow its commands on the screen).
    guint watchFd(int fd, unsigned condition) {
        return g_unix_fd_add_full(G_PRIORITY_DEFAULT_IDLE, fd, static_cast<GIOCondition>(condition),
                                  &PosixLocalServer::onReady, this, nullptr);
    }

    static gboolean onReady(gint, GIOCondition, gpointer self) {
        static_cast<PosixLocalServer*>(self)->pump();
        return G_SOURCE_CONTINUE;
    }

    static gboolean onIdle(gpointer self) {
        auto* server = static_cast<PosixLocalServer*>(self);
        server->idle_ = 0;
        server->pump();
        return G_SOURCE_REMOVE;
    }

    void drop(Conn& c) {
        if (c.source) g_source_remove(c.source);
        c.source = 0;
        c.watching = 0;
        if (c.fd >= 0) ::close(c.fd);
        c.fd = -1;
    }

    // Whether lines of c wait that may be handed on now.
    bool canHandOn(const Conn& c) const {
        if (c.ending || c.closing || c.outbox.size() >= kMaxQueued) return false;
        return c.eof || c.buffer.find('\n') != std::string::npos;
    }

    // Writes what the outbox holds, as far as the client takes it now.
    void flush(Conn& c) {
        size_t done = 0;
        while (done < c.outbox.size() && !c.gone) {
            const ssize_t n =
                ::send(c.fd, c.outbox.data() + done, c.outbox.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            c.gone = true;  // the client closed its end, or the connection broke
        }
        if (c.gone)
            c.outbox.clear();
        else
            c.outbox.erase(0, done);
    }

    void flushWaiting() {
        std::vector<int> finished;
        for (auto& kv : conns_) {
            Conn& c = kv.second;
            if (!c.outbox.empty()) flush(c);
            if (c.closing && c.outbox.empty()) finished.push_back(kv.first);
        }
        for (int id : finished) {
            drop(conns_[id]);
            conns_.erase(id);
        }
    }

    // Watches what c can make progress on: reading while its lines are
    // taken, writing while answers wait.
    void rewatch(Conn& c) {
        unsigned want = 0;
        if (c.fd >= 0) {
            const bool reading = !c.eof && !c.ending && !c.closing && c.buffer.size() <= kMaxLine &&
                                 c.outbox.size() < kMaxQueued;
            if (reading) want |= G_IO_IN | G_IO_HUP | G_IO_ERR;
            if (!c.outbox.empty() && !c.gone) want |= G_IO_OUT | G_IO_ERR;
        }
        if (want == c.watching && (c.source != 0) == (want != 0)) return;
        if (c.source) g_source_remove(c.source);
        c.source = want ? watchFd(c.fd, want) : 0;
        c.watching = want;
    }

    void acceptWaiting(std::vector<LocalServerEvent>& events) {
        for (;;) {
            int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;  // EAGAIN: nothing more waiting
            }
            ucred cred{};
            socklen_t len = sizeof cred;
            const bool sameUser = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
                                  len == sizeof cred && cred.uid == geteuid();
            if (!sameUser || conns_.size() >= static_cast<size_t>(kMaxConnections)) {
                ::close(fd);
                events.push_back({LocalServerEvent::Refused, -1, std::string()});
                continue;
            }
            const int id = nextId_++;
            Conn& c = conns_[id];
            c.fd = fd;
            rewatch(c);
            events.push_back({LocalServerEvent::Opened, id, std::string()});
        }
    }

    void readWaiting(std::vector<LocalServerEvent>& events) {
        std::vector<int> ended;
        for (auto& kv : conns_) {
            Conn& c = kv.second;
            if (c.ending || c.closing) continue;
            bool broken = false;
            size_t taken = 0;
            char buf[4096];
            // Nothing more is read while the lines read wait, or the client
            // leaves its answers unread.
            while (!c.eof && taken < kReadPerPump && c.buffer.size() <= kMaxLine &&
                   c.outbox.size() < kMaxQueued) {
                ssize_t n = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n > 0) {
                    c.buffer.append(buf, static_cast<size_t>(n));
                    taken += static_cast<size_t>(n);
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                // The end, or a client that went away with answers unread:
                // what it sent is handed on all the same.
                c.eof = true;
                if (n < 0) {
                    c.gone = true;
                    c.outbox.clear();
                }
                break;
            }
            // Each line is handed on, in order, a share per pump, and only
            // while the client takes its answers.
            size_t start = 0, nl;
            int lines = 0;
            while (lines < kLinesPerPump && c.outbox.size() < kMaxQueued &&
                   (nl = c.buffer.find('\n', start)) != std::string::npos) {
                events.push_back({LocalServerEvent::Line, kv.first, c.buffer.substr(start, nl - start)});
                start = nl + 1;
                ++lines;
            }
            c.buffer.erase(0, start);
            const bool complete = c.buffer.find('\n') == std::string::npos;
            if (complete && c.buffer.size() > kMaxLine) broken = true;
            if (c.eof && !broken && complete && !c.buffer.empty() && lines < kLinesPerPump) {
                // The last line of a client that wrote no line end.
                events.push_back({LocalServerEvent::Line, kv.first, c.buffer});
                c.buffer.clear();
            }
            if (broken || (c.eof && c.buffer.empty())) ended.push_back(kv.first);
        }
        // The lines read before the end still reach the handler; the
        // connection closes when its Closed event is handed on.
        for (int id : ended) {
            Conn& c = conns_[id];
            c.ending = true;
            c.buffer.clear();
            rewatch(c);
            events.push_back({LocalServerEvent::Closed, id, std::string()});
        }
    }

    int listenFd_;
    guint listenSource_ = 0;
    guint idle_ = 0;
    std::string path_;
    dev_t dev_;
    ino_t ino_;
    Handler handler_;
    std::shared_ptr<bool> alive_;
    std::map<int, Conn> conns_;
    int nextId_ = 1;
};

}  // namespace

namespace {

// The private folder; with create false an existing one only.
std::string runtimeDir(std::string* problem, bool create) {
    const uid_t me = geteuid();
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x == '/') {
        struct stat st;
        if (stat(x, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == me && (st.st_mode & 077) == 0) return x;
    }
    const std::string dir = "/tmp/klavo-" + std::to_string(me);
    auto refuse = [&](const std::string& why) {
        if (problem) *problem = dir + " " + why;
        return std::string();
    };
    if (create && mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return refuse(std::string("cannot be made: ") + std::strerror(errno));
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return refuse("is not a folder");
    if (st.st_uid != me) return refuse("belongs to another user (uid " + std::to_string(st.st_uid) + ")");
    if ((st.st_mode & 0777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
        return refuse(std::string("has mode ") + mode + " instead of 700");
    }
    return dir;
}

// Reads one line from fd within the time left; false at the end of the
// stream, on an error, or when the time runs out.  Bytes after the line
// stay in pending.
bool readLine(int fd, std::string& pending, std::string& line,
              std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const size_t nl = pending.find('\n');
        if (nl != std::string::npos) {
            line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buf[512];
        const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        pending.append(buf, static_cast<size_t>(n));
        if (pending.size() > LocalServer::kMaxLine) return false;
    }
}

}  // namespace

std::string privateRuntimeDir(std::string* problem) { return runtimeDir(problem, true); }

LocalConversation converseWithPosixLocalService(const std::string& name,
                                                const std::vector<std::string>& lines, int timeoutMs) {
    LocalConversation result;
    if (!validName(name)) return result;
    const std::string dir = runtimeDir(nullptr, false);
    if (dir.empty()) return result;
    const std::string path = dir + "/" + name + ".sock";
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return result;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // Our own socket only, and behind it a process of ours.
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) return result;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return result;
    ucred cred{};
    socklen_t len = sizeof cred;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred ||
        cred.uid != geteuid()) {
        ::close(fd);
        return result;
    }
    result.connected = true;
    std::string pending;
    for (const std::string& line : lines) {
        const std::string out = line + "\n";
        bool written = true;
        for (size_t done = 0; done < out.size();) {
            const ssize_t n = ::send(fd, out.data() + done, out.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                written = false;
                break;
            }
            done += static_cast<size_t>(n);
        }
        std::string answer;
        if (!written || !readLine(fd, pending, answer,
                                  std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)))
            break;
        result.answers.push_back(answer);
    }
    ::close(fd);
    return result;
}

std::string localServiceProblem() {
    std::string problem;
    if (privateRuntimeDir(&problem).empty() && problem.empty()) problem = "no private folder for the socket";
    return problem;
}

std::unique_ptr<LocalServer> createPosixLocalServer(const std::string& name, LocalServer::Handler handler) {
    if (!validName(name)) return nullptr;
    const std::string dir = privateRuntimeDir();
    if (dir.empty()) return nullptr;
    const std::string path = dir + "/" + name + ".sock";
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return nullptr;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);

    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
        // Left by an instance of ours that ended without removing it (or one
        // still ending after a restart): replace it.  Anything else stays.
        if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) return nullptr;
        if (unlink(path.c_str()) != 0) return nullptr;
    } else if (errno != ENOENT) {
        return nullptr;
    }

    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return nullptr;
    }
    // The folder already keeps others out; the socket says so too, before
    // anyone can connect.
    if (chmod(path.c_str(), 0600) != 0 || lstat(path.c_str(), &st) != 0 || listen(fd, SOMAXCONN) != 0) {
        unlink(path.c_str());
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixLocalServer>(fd, path, st.st_dev, st.st_ino, std::move(handler));
}

}  // namespace sys
}  // namespace platform
}  // namespace klavo
