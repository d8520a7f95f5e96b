#include "platform/x11/posix_local_server.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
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

// Bytes read from one connection in one pump, so that a client that keeps
// writing cannot hold the main loop.
constexpr size_t kReadPerPump = 64 * 1024;

class PosixLocalServer : public LocalServer {
public:
    PosixLocalServer(int listenFd, std::string path, dev_t dev, ino_t ino, Handler handler)
        : listenFd_(listenFd),
          path_(std::move(path)),
          dev_(dev),
          ino_(ino),
          handler_(std::move(handler)),
          alive_(std::make_shared<bool>(true)) {
        listenSource_ = watch(listenFd_);
    }

    ~PosixLocalServer() override {
        *alive_ = false;
        for (auto& kv : conns_) drop(kv.second);
        conns_.clear();
        if (listenSource_) g_source_remove(listenSource_);
        ::close(listenFd_);
        // Remove the socket only while it is still the one we made: a
        // successor started with -restart may have put its own there.
        struct stat st;
        if (lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) unlink(path_.c_str());
    }

    bool send(int connection, const std::string& line) override {
        auto it = conns_.find(connection);
        if (it == conns_.end()) return false;
        std::string out = line + "\n";
        size_t done = 0;
        while (done < out.size()) {
            ssize_t n =
                ::send(it->second.fd, out.data() + done, out.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;  // gone, or not reading what we sent before
            done += static_cast<size_t>(n);
        }
        return true;
    }

    void close(int connection) override {
        auto it = conns_.find(connection);
        if (it == conns_.end()) return;
        drop(it->second);
        conns_.erase(it);
    }

    std::string address() const override { return path_; }

    void pump() override {
        std::shared_ptr<bool> alive = alive_;
        std::vector<LocalServerEvent> events;
        acceptWaiting(events);
        readWaiting(events);
        for (const LocalServerEvent& e : events) {
            if (!*alive) return;  // the handler ended the server
            // A connection that the handler closed meanwhile says nothing more.
            if ((e.type == LocalServerEvent::Line || e.type == LocalServerEvent::Closed) &&
                !conns_.count(e.connection))
                continue;
            if (e.type == LocalServerEvent::Closed) close(e.connection);
            if (handler_) handler_(e);
        }
    }

private:
    struct Conn {
        int fd = -1;
        guint source = 0;
        std::string buffer;
        bool ending = false;  // its Closed event is on its way
    };

    guint watch(int fd) {
        return g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                             &PosixLocalServer::onReady, this);
    }

    static gboolean onReady(gint, GIOCondition, gpointer self) {
        static_cast<PosixLocalServer*>(self)->pump();
        return G_SOURCE_CONTINUE;
    }

    void drop(Conn& c) {
        if (c.source) g_source_remove(c.source);
        c.source = 0;
        if (c.fd >= 0) ::close(c.fd);
        c.fd = -1;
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
            c.source = watch(fd);
            events.push_back({LocalServerEvent::Opened, id, std::string()});
        }
    }

    void readWaiting(std::vector<LocalServerEvent>& events) {
        std::vector<int> ended;
        for (auto& kv : conns_) {
            Conn& c = kv.second;
            if (c.ending) continue;
            size_t taken = 0;
            bool eof = false, broken = false;
            char buf[4096];
            while (taken < kReadPerPump) {
                ssize_t n = recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n > 0) {
                    c.buffer.append(buf, static_cast<size_t>(n));
                    taken += static_cast<size_t>(n);
                    continue;
                }
                if (n == 0)
                    eof = true;
                else if (errno == EINTR)
                    continue;
                else if (errno != EAGAIN && errno != EWOULDBLOCK)
                    broken = true;
                break;
            }
            size_t start = 0, nl;
            while ((nl = c.buffer.find('\n', start)) != std::string::npos) {
                events.push_back({LocalServerEvent::Line, kv.first, c.buffer.substr(start, nl - start)});
                start = nl + 1;
            }
            c.buffer.erase(0, start);
            if (c.buffer.size() > kMaxLine) broken = true;
            if (eof && !broken && !c.buffer.empty()) {
                // The last line of a client that wrote no line end.
                events.push_back({LocalServerEvent::Line, kv.first, c.buffer});
                c.buffer.clear();
            }
            if (eof || broken) ended.push_back(kv.first);
        }
        // The lines read before the end still reach the handler; the
        // connection closes when its Closed event is handed on.
        for (int id : ended) {
            Conn& c = conns_[id];
            c.ending = true;
            if (c.source) g_source_remove(c.source);
            c.source = 0;
            events.push_back({LocalServerEvent::Closed, id, std::string()});
        }
    }

    int listenFd_;
    guint listenSource_ = 0;
    std::string path_;
    dev_t dev_;
    ino_t ino_;
    Handler handler_;
    std::shared_ptr<bool> alive_;
    std::map<int, Conn> conns_;
    int nextId_ = 1;
};

}  // namespace

std::string privateRuntimeDir(std::string* problem) {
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
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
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
