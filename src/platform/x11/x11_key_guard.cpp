#include "platform/x11/x11_key_guard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XI.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace klavo {
namespace platform {
namespace x11 {

namespace {

// The fixed descriptor the guard finds its end of the pipe at.
constexpr int kGuardFd = 3;

// Key codes an XTest slave keyboard holds down (XInput 1 device state: the
// core protocol only knows the merged state of all devices).
std::vector<int> keysHeldByXTest(Display* d) {
    std::vector<int> held;
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error)) return held;
    int count = 0;
    XDeviceInfo* devices = XListInputDevices(d, &count);
    for (int i = 0; i < count; ++i) {
        const XDeviceInfo& info = devices[i];
        if (info.use != IsXExtensionKeyboard || !info.name || !std::strstr(info.name, "XTEST")) continue;
        XDevice* device = XOpenDevice(d, info.id);
        if (!device) continue;
        if (XDeviceState* state = XQueryDeviceState(d, device)) {
            XInputClass* cls = state->data;
            for (int c = 0; c < state->num_classes; ++c) {
                if (cls->c_class == KeyClass) {
                    const XKeyState* keys = reinterpret_cast<const XKeyState*>(cls);
                    for (int kc = 8; kc < keys->num_keys && kc < 256; ++kc)
                        if (keys->keys[kc / 8] & (1 << (kc % 8))) held.push_back(kc);
                }
                cls = reinterpret_cast<XInputClass*>(reinterpret_cast<char*>(cls) + cls->length);
            }
            XFreeDeviceState(state);
        }
        XCloseDevice(d, device);
    }
    if (devices) XFreeDeviceList(devices);
    return held;
}

int releaseOn(Display* d) {
    int ev = 0, er = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &ev, &er, &major, &minor)) return -1;
    const std::vector<int> held = keysHeldByXTest(d);
    for (int kc : held) XTestFakeKeyEvent(d, static_cast<unsigned>(kc), False, CurrentTime);
    XSync(d, False);
    return static_cast<int>(held.size());
}

// Releases those of keycodes that an XTest device still holds down.
void releaseListed(Display* d, const std::vector<int>& keycodes) {
    int ev = 0, er = 0, major = 0, minor = 0;
    if (!d || !XTestQueryExtension(d, &ev, &er, &major, &minor)) return;
    const std::vector<int> down = keysHeldByXTest(d);
    bool any = false;
    for (int kc : keycodes) {
        if (std::find(down.begin(), down.end(), kc) == down.end()) continue;
        XTestFakeKeyEvent(d, static_cast<unsigned>(kc), False, CurrentTime);
        any = true;
    }
    if (any) XSync(d, False);
}

// One line to the keyboard; never blocks (a keyboard that does not read
// loses nothing it needs: it reads the key state it missed on its own).
void writeLine(int fd, const std::string& line) {
    const std::string out = line + "\n";
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = send(fd, out.data() + done, out.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string lineOf(const char* word, const std::vector<int>& keycodes) {
    std::string line = word;
    for (int kc : keycodes) line += " " + std::to_string(kc);
    return line;
}

// The server went away: there is nothing left to release.
int onConnectionLost(Display*) { _exit(0); }

}  // namespace

int releaseKeysHeldByXTest(const char* displayName) {
    Display* d = XOpenDisplay(displayName);
    if (!d) return -1;
    const int released = releaseOn(d);
    XCloseDisplay(d);
    return released;
}

std::string keyGuardHeldLine(const std::vector<int>& keycodes) { return lineOf("held", keycodes); }

bool parseKeyGuardLine(const std::string& line, const char* word, std::vector<int>& keycodes) {
    const size_t n = std::strlen(word);
    if (line.compare(0, n, word) != 0 || (line.size() > n && line[n] != ' ')) return false;
    keycodes.clear();
    const char* p = line.c_str() + n;
    while (*p == ' ') {
        char* end = nullptr;
        const long kc = std::strtol(p + 1, &end, 10);
        if (end == p + 1) return false;
        if (kc >= 8 && kc < 256) keycodes.push_back(static_cast<int>(kc));
        p = end;
    }
    return *p == '\0';
}

int startKeyGuard(const std::string& programPath) {
    if (programPath.empty()) return -1;
    // The small guard program beside the keyboard's; the keyboard itself
    // (run with kKeyGuardArgument) where it is missing.
    const std::string folder = programPath.substr(0, programPath.rfind('/') + 1);
    const std::string small = folder + kKeyGuardProgram;
    const bool useSmall = access(small.c_str(), X_OK) == 0;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return -1;
    // Everything the child does before exec is async-signal-safe: the
    // keyboard has threads by now.  The child forks once more and ends, so
    // that the guard is nobody's zombie.
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (child == 0) {
        if (fork() != 0) _exit(0);
        setsid();
        // dup2() onto itself would keep the close-on-exec flag.
        if (fds[0] == kGuardFd ? fcntl(kGuardFd, F_SETFD, 0) < 0 : dup2(fds[0], kGuardFd) < 0) _exit(127);
        // One call where the kernel has it: until the exec the keyboard's
        // pages are shared copy-on-write, and every one it writes meanwhile
        // is copied, so the quicker the exec the better.
        if (syscall(SYS_close_range, kGuardFd + 1, ~0U, 0) != 0) {
            const long maxFd = sysconf(_SC_OPEN_MAX);
            for (int fd = kGuardFd + 1; fd < (maxFd > 0 && maxFd < 65536 ? maxFd : 65536); ++fd) close(fd);
        }
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            if (null > kGuardFd) close(null);
        }
        char fdText[] = "3";
        if (useSmall)
            execl(small.c_str(), small.c_str(), fdText, static_cast<char*>(nullptr));
        else
            execl(programPath.c_str(), programPath.c_str(), kKeyGuardArgument, fdText,
                  static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // fds[1] closes on exec, so a restarted keyboard gets a guard of its own.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        close(fds[1]);
        return -1;
    }
    return fds[1];
}

int runKeyGuard(int fd) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(sig, SIG_IGN);
    prctl(PR_SET_NAME, "klavo-keyguard", 0, 0, 0);
    XSetIOErrorHandler(onConnectionLost);
    Display* d = XOpenDisplay(nullptr);
    writeLine(fd, "ready " + std::to_string(getpid()));
    using Clock = std::chrono::steady_clock;
    // What the keyboard said it holds, and when it last said anything.
    std::vector<int> held;
    Clock::time_point heard = Clock::now();
    std::string input;
    pollfd watched[2] = {{fd, POLLIN, 0}, {d ? ConnectionNumber(d) : -1, POLLIN, 0}};
    for (;;) {
        int timeout = -1;
        if (!held.empty()) {
            const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - heard);
            timeout = std::max(0, kKeyGuardStallMs - static_cast<int>(quiet.count()));
        }
        if (poll(watched, d ? 2 : 1, timeout) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watched[0].revents) {
            char buffer[256];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) break;
            if (got > 0) {
                heard = Clock::now();
                input.append(buffer, static_cast<size_t>(got));
                size_t start = 0, end;
                while ((end = input.find('\n', start)) != std::string::npos) {
                    std::vector<int> keycodes;
                    if (parseKeyGuardLine(input.substr(start, end - start), "held", keycodes))
                        held = keycodes;
                    start = end + 1;
                }
                input.erase(0, start);
                if (input.size() > 4096) input.clear();  // no line of ours is that long
            }
        }
        // Nothing is selected on the connection; reading it only notices a
        // server that went away (the handler above ends the guard).
        if (d && watched[1].revents) {
            while (XPending(d)) {
                XEvent event;
                XNextEvent(d, &event);
            }
        }
        if (!held.empty() && Clock::now() - heard >= std::chrono::milliseconds(kKeyGuardStallMs)) {
            // Keys held and no word for kKeyGuardStallMs: the keyboard is
            // stopped or hangs.  What it holds goes up; it learns so when it
            // reads again.
            if (!d) d = XOpenDisplay(nullptr);
            releaseListed(d, held);
            writeLine(fd, lineOf("released", held));
            held.clear();
        }
    }
    if (!d) d = XOpenDisplay(nullptr);
    if (!d) return 0;
    releaseOn(d);
    XCloseDisplay(d);
    return 0;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
