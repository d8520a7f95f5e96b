// The Linux command service for real: the private folder, the socket file
// and its mode, lines both ways, the limits, what it leaves alone, its
// delivery from the GLib main loop, a client of another user, and the
// command service on top of it.
#include <gtest/gtest.h>

#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/services/command_service.h"
#include "platform/platform.h"
#include "platform/x11/posix_local_server.h"
#include "platform/x11/x11_platform.h"
#include "support/temp_dir.h"

using namespace klavo::platform;

namespace {

// Points XDG_RUNTIME_DIR somewhere for the life of the object.
class RuntimeDirEnv {
public:
    explicit RuntimeDirEnv(const std::string& dir) {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            had_ = true;
            old_ = old;
        }
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    ~RuntimeDirEnv() {
        if (had_)
            setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

private:
    bool had_ = false;
    std::string old_;
};

std::string withoutSlash(const wxString& dir) {
    std::string s = dir.ToStdString();
    if (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

int connectTo(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void writeAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        ASSERT_GT(n, 0);
        done += size_t(n);
    }
}

// Reads what the server sent, pumping it meanwhile; stops after `lines`
// line ends or at the end of the stream.  eof tells which.
std::string readReply(int fd, LocalServer& server, int lines, bool* eof = nullptr) {
    std::string got;
    if (eof) *eof = false;
    for (int round = 0; round < 200; ++round) {
        server.pump();
        char buf[256];
        ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) got.append(buf, size_t(n));
        if (n == 0) {
            if (eof) *eof = true;
            break;
        }
        int ends = 0;
        for (char c : got) ends += c == '\n';
        if (lines > 0 && ends >= lines) break;
        usleep(5000);
    }
    return got;
}

struct Recorder {
    std::vector<std::string> events;
    LocalServer::Handler handler() {
        return [this](const LocalServerEvent& e) {
            static const char* names[] = {"open", "line", "closed", "refused"};
            std::string s = names[e.type];
            if (e.type == LocalServerEvent::Line) s += " " + e.text;
            events.push_back(s);
        };
    }
};

class PosixLocalServerTest : public ::testing::Test {
protected:
    TempDir tmp;
    std::string dir = withoutSlash(tmp.path());
    RuntimeDirEnv env{dir};
    Recorder rec;
};

TEST_F(PosixLocalServerTest, UsesAPrivateRuntimeFolderOnly) {
    EXPECT_EQ(sys::privateRuntimeDir(), dir);
    const std::string fallback = "/tmp/klavo-" + std::to_string(geteuid());
    // A runtime folder that others may enter is not used.
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(sys::privateRuntimeDir(), fallback);
    chmod(dir.c_str(), 0700);
    {
        RuntimeDirEnv missing(dir + "/missing");
        EXPECT_EQ(sys::privateRuntimeDir(), fallback);
    }
    struct stat st;
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
}

TEST_F(PosixLocalServerTest, ASocketOnlyItsUserMayUseCarriesLinesBothWays) {
    auto server = sys::createPosixLocalServer("Klavo-:5", rec.handler());
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->address(), dir + "/Klavo-:5.sock");
    struct stat st;
    ASSERT_EQ(lstat(server->address().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    int fd = connectTo(server->address());
    ASSERT_GE(fd, 0);
    writeAll(fd, "first line\nsecond\r\npartial");
    server->pump();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "line first line", "line second\r"}));
    EXPECT_TRUE(server->send(1, "answer"));
    EXPECT_EQ(readReply(fd, *server, 1), "answer\n");
    // The rest of a line arrives later; a last line without its end counts
    // when the client closes.
    writeAll(fd, " line\nlast");
    shutdown(fd, SHUT_WR);
    server->pump();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "line first line", "line second\r",
                                                    "line partial line", "line last", "closed"}));
    EXPECT_FALSE(server->send(1, "gone"));
    close(fd);

    const std::string path = server->address();
    server.reset();
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "the socket is removed at the end";
}

TEST_F(PosixLocalServerTest, OverlongLinesAndTooManyClientsAreCutOff) {
    auto server = sys::createPosixLocalServer("Klavo-limits", rec.handler());
    ASSERT_NE(server, nullptr);
    int fd = connectTo(server->address());
    ASSERT_GE(fd, 0);
    const std::string big(LocalServer::kMaxLine + 10, 'x');
    size_t sent = 0;
    bool eof = false;
    for (int i = 0; i < 200 && !eof; ++i) {
        ssize_t n = send(fd, big.data() + sent, big.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) sent += size_t(n);
        readReply(fd, *server, 0, &eof);
    }
    EXPECT_TRUE(eof);
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.back(), "closed");
    close(fd);

    rec.events.clear();
    std::vector<int> clients;
    for (int i = 0; i < LocalServer::kMaxConnections + 1; ++i) {
        clients.push_back(connectTo(server->address()));
        server->pump();
    }
    ASSERT_EQ(rec.events.size(), size_t(LocalServer::kMaxConnections + 1));
    EXPECT_EQ(rec.events.back(), "refused");
    for (int c : clients) close(c);
}

TEST_F(PosixLocalServerTest, LeavesFilesThatAreNotItsOwnSocketAlone) {
    const std::string path = dir + "/Klavo-:6.sock";
    ASSERT_TRUE(writeFile(path, "somebody's data"));
    EXPECT_EQ(sys::createPosixLocalServer("Klavo-:6", rec.handler()), nullptr);
    EXPECT_EQ(readFile(path), "somebody's data");
    // Names that would leave the folder are not taken.
    for (const char* bad : {"../Klavo", "a/b", "", ".hidden", "sp ace"})
        EXPECT_EQ(sys::createPosixLocalServer(bad, rec.handler()), nullptr) << bad;
}

TEST_F(PosixLocalServerTest, ReplacesASocketLeftBehindButNotASuccessorsSocket) {
    auto first = sys::createPosixLocalServer("Klavo-:7", rec.handler());
    ASSERT_NE(first, nullptr);
    // A second server of the same name (a restart) takes the name over...
    auto second = sys::createPosixLocalServer("Klavo-:7", rec.handler());
    ASSERT_NE(second, nullptr);
    // ...and the first one, ending later, leaves the successor's socket.
    first.reset();
    struct stat st;
    EXPECT_EQ(lstat(second->address().c_str(), &st), 0);
    int fd = connectTo(second->address());
    ASSERT_GE(fd, 0);
    second->pump();
    EXPECT_EQ(rec.events, std::vector<std::string>{"open"});
    close(fd);
}

TEST_F(PosixLocalServerTest, TheGlibMainLoopDeliversWithoutPumping) {
    auto server = sys::createPosixLocalServer("Klavo-glib", rec.handler());
    ASSERT_NE(server, nullptr);
    int fd = connectTo(server->address());
    ASSERT_GE(fd, 0);
    writeAll(fd, "hello\n");
    for (int i = 0; i < 200 && rec.events.size() < 2; ++i) {
        while (g_main_context_iteration(nullptr, FALSE)) {}
        usleep(5000);
    }
    EXPECT_EQ(rec.events, (std::vector<std::string>{"open", "line hello"}));
    close(fd);
}

TEST_F(PosixLocalServerTest, AClientOfAnotherUserIsTurnedAway) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";
    auto server = sys::createPosixLocalServer("Klavo-peer", rec.handler());
    ASSERT_NE(server, nullptr);
    // Open the folder and the socket to everybody: only the peer check is left.
    chmod(dir.c_str(), 0755);
    chmod(server->address().c_str(), 0666);
    const std::string path = server->address();
    pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        int fd = connectTo(path);
        if (fd < 0) _exit(4);
        const char line[] = "CONNECT Klavo_COMMAND\nEXECUTE hide\n";
        if (write(fd, line, sizeof line - 1) < 0) { /* the server may have closed already */
        }
        // The server closes without a word.
        char buf[16];
        for (int i = 0; i < 400; ++i) {
            ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN)) _exit(0);
            if (n > 0) _exit(5);
            usleep(5000);
        }
        _exit(6);
    }
    int status = 0;
    for (int i = 0; i < 400; ++i) {
        server->pump();
        if (waitpid(child, &status, WNOHANG) == child) break;
        usleep(5000);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(rec.events, std::vector<std::string>{"refused"});
}

// The command service of the program on the real backend.
TEST_F(PosixLocalServerTest, TheCommandServiceRunsExecuteRequests) {
    install(createX11Platform());
    std::vector<std::string> ran;
    {
        MyServer server([&](const wxString& c) { ran.push_back(c.ToStdString(wxConvUTF8)); });
        ASSERT_TRUE(server.create(":9"));
        EXPECT_EQ(server.address(), dir + "/Klavo-:9.sock");
        int fd = connectTo(server.address());
        ASSERT_GE(fd, 0);
        writeAll(fd, "CONNECT Klavo_COMMAND\nEXECUTE hide\nREQUEST x\nPOKE a b\nDISCONNECT\n");
        bool eof = false;
        std::string replies;
        for (int i = 0; i < 200 && !eof; ++i) {
            while (g_main_context_iteration(nullptr, FALSE)) {}
            char buf[256];
            ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) replies.append(buf, size_t(n));
            eof = n == 0;
            usleep(5000);
        }
        EXPECT_TRUE(eof);
        EXPECT_EQ(replies, "OK\nOK\nNONE\nREFUSED\nOK\n");
        EXPECT_EQ(ran, std::vector<std::string>{"hide"});
        close(fd);
    }
    install(nullptr);
}

// A client that writes many commands before it reads a single answer: every
// command runs, in order, and every answer arrives; one turn of the main
// loop runs a share of them only, so the keyboard stays responsive.
TEST_F(PosixLocalServerTest, ACommandServiceClientThatReadsLateLosesNothing) {
    install(createX11Platform());
    constexpr int kCommands = 5000;
    std::vector<std::string> ran;
    {
        MyServer server([&](const wxString& c) { ran.push_back(c.ToStdString(wxConvUTF8)); });
        ASSERT_TRUE(server.create(":11"));
        int fd = connectTo(server.address());
        ASSERT_GE(fd, 0);
        std::string requests = "CONNECT Klavo_COMMAND\n";
        for (int i = 0; i < kCommands; ++i) requests += "EXECUTE wpl=" + std::to_string(i) + "\n";
        requests += "DISCONNECT\n";
        // Everything goes out before anything is read.
        size_t sent = 0;
        bool firstTurn = true;
        for (int round = 0; round < 20000 && sent < requests.size(); ++round) {
            ssize_t n = send(fd, requests.data() + sent, requests.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) sent += size_t(n);
            g_main_context_iteration(nullptr, FALSE);
            if (firstTurn && !ran.empty()) {
                EXPECT_LT(ran.size(), size_t(kCommands)) << "one turn of the main loop ran them all";
                firstTurn = false;
            }
        }
        ASSERT_EQ(sent, requests.size()) << "the server stopped taking the client's lines";
        std::string replies;
        bool eof = false;
        for (int round = 0; round < 20000 && !eof; ++round) {
            while (g_main_context_iteration(nullptr, FALSE)) {}
            char buf[4096];
            ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) replies.append(buf, size_t(n));
            eof = n == 0;
            if (n < 0) usleep(1000);
        }
        EXPECT_TRUE(eof) << "the conversation ends after DISCONNECT";
        std::string expected;
        for (int i = 0; i < kCommands + 2; ++i) expected += "OK\n";
        EXPECT_EQ(replies.size(), expected.size());
        EXPECT_EQ(replies, expected);
        ASSERT_EQ(ran.size(), size_t(kCommands));
        for (int i = 0; i < kCommands; ++i) ASSERT_EQ(ran[i], "wpl=" + std::to_string(i));
        close(fd);
    }
    install(nullptr);
}

// A client that writes its commands and hangs up, before any answer came or
// with answers unread: all its commands run all the same.
TEST_F(PosixLocalServerTest, CommandsOfAClientThatHungUpStillRun) {
    install(createX11Platform());
    for (const bool answersUnread : {false, true}) {
        SCOPED_TRACE(answersUnread ? "hung up with answers unread" : "hung up at once");
        std::vector<std::string> ran;
        MyServer server([&](const wxString& c) { ran.push_back(c.ToStdString(wxConvUTF8)); });
        ASSERT_TRUE(server.create(":12"));
        int fd = connectTo(server.address());
        ASSERT_GE(fd, 0);
        std::string requests = "CONNECT Klavo_COMMAND\n";
        for (int i = 0; i < 500; ++i) requests += "EXECUTE c" + std::to_string(i) + "\n";
        writeAll(fd, requests);
        if (answersUnread) {
            for (int round = 0; round < 200 && ran.empty(); ++round) {
                g_main_context_iteration(nullptr, FALSE);
                usleep(1000);
            }
            ASSERT_FALSE(ran.empty());
        }
        close(fd);
        for (int round = 0; round < 2000 && ran.size() < 500; ++round) {
            while (g_main_context_iteration(nullptr, FALSE)) {}
            usleep(1000);
        }
        ASSERT_EQ(ran.size(), 500u);
        EXPECT_EQ(ran.back(), "c499");
        for (int round = 0; round < 200 && server.conversationCount() > 0; ++round) {
            while (g_main_context_iteration(nullptr, FALSE)) {}
            usleep(1000);
        }
        EXPECT_EQ(server.conversationCount(), 0u);
    }
    install(nullptr);
}

// The toolkit's X events for a test: a source of the toolkit's priority
// that, as GDK does, takes one pending event per turn of the main loop.
struct ToolkitEvents {
    GSource source;
    int* pending;
};

GSourceFuncs toolkitEventFuncs = {
    [](GSource* s, gint* timeout) -> gboolean {
        *timeout = -1;
        return *reinterpret_cast<ToolkitEvents*>(s)->pending > 0;
    },
    [](GSource* s) -> gboolean { return *reinterpret_cast<ToolkitEvents*>(s)->pending > 0; },
    [](GSource* s, GSourceFunc, gpointer) -> gboolean {
        --*reinterpret_cast<ToolkitEvents*>(s)->pending;
        return G_SOURCE_CONTINUE;
    },
    nullptr,
    nullptr,
    nullptr};

// Commands make X events (a "y=" moves and resizes the window, and asks the
// server where it is).  A client that sends command after command must not
// keep the toolkit from taking them: they would pile up in the connection's
// queue (memory that Xlib keeps), and the window would not be drawn.
TEST_F(PosixLocalServerTest, ACommandBurstLetsTheToolkitsEventsThroughBetweenCommands) {
    install(createX11Platform());
    constexpr int kCommands = 2000;
    int pending = 0, mostPending = 0, ran = 0;
    GSource* events = g_source_new(&toolkitEventFuncs, sizeof(ToolkitEvents));
    reinterpret_cast<ToolkitEvents*>(events)->pending = &pending;
    g_source_set_priority(events, G_PRIORITY_DEFAULT);
    g_source_attach(events, nullptr);
    {
        MyServer server([&](const wxString&) {
            ++ran;
            pending += 2;
            mostPending = std::max(mostPending, pending);
        });
        ASSERT_TRUE(server.create(":13"));
        int fd = connectTo(server.address());
        ASSERT_GE(fd, 0);
        // A client that sends each command when the one before was answered,
        // as `klavo --send` in a loop or a script does.
        writeAll(fd, "CONNECT Klavo_COMMAND\n");
        int answers = 0, asked = 0;  // answer lines (the connect's first), commands sent
        std::string got;
        for (int round = 0; round < 400000 && answers < kCommands + 1; ++round) {
            if (answers >= 1 && asked == answers - 1 && asked < kCommands) {
                writeAll(fd, "EXECUTE y=" + std::to_string(asked % 2 ? 300 : 500) + "\n");
                ++asked;
            }
            g_main_context_iteration(nullptr, FALSE);
            char buf[256];
            ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) got.append(buf, size_t(n));
            for (size_t nl; (nl = got.find('\n')) != std::string::npos; got.erase(0, nl + 1)) ++answers;
        }
        EXPECT_EQ(ran, kCommands);
        // Before the next command the toolkit takes the events of the one
        // before: nothing piles up over the burst.
        EXPECT_LE(mostPending, 2) << "the toolkit's events waited behind the commands";
        close(fd);
    }
    g_source_destroy(events);
    g_source_unref(events);
    install(nullptr);
}

}  // namespace
