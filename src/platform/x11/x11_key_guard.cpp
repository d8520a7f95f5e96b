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
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

bool startKeyGuard(const std::string& programPath) {
    if (programPath.empty()) return false;
    // The small guard program beside the keyboard's; the keyboard itself
    // (run with kKeyGuardArgument) where it is missing.
    const std::string folder = programPath.substr(0, programPath.rfind('/') + 1);
    const std::string small = folder + kKeyGuardProgram;
    const bool useSmall = access(small.c_str(), X_OK) == 0;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // Everything the child does before exec is async-signal-safe: the
    // keyboard has threads by now.  The child forks once more and ends, so
    // that the guard is nobody's zombie.
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        if (fork() != 0) _exit(0);
        setsid();
        // dup2() onto itself would keep the close-on-exec flag.
        if (fds[0] == kGuardFd ? fcntl(kGuardFd, F_SETFD, 0) < 0 : dup2(fds[0], kGuardFd) < 0) _exit(127);
        const long maxFd = sysconf(_SC_OPEN_MAX);
        for (int fd = kGuardFd + 1; fd < (maxFd > 0 && maxFd < 65536 ? maxFd : 65536); ++fd) close(fd);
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
    // fds[1] stays open, unused, for the life of the process; it closes on
    // exec too, so a restarted keyboard gets a guard of its own.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int runKeyGuard(int fd) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(sig, SIG_IGN);
    prctl(PR_SET_NAME, "klavo-keyguard", 0, 0, 0);
    XSetIOErrorHandler(onConnectionLost);
    Display* d = XOpenDisplay(nullptr);
    pollfd watched[2] = {{fd, POLLIN, 0}, {d ? ConnectionNumber(d) : -1, POLLIN, 0}};
    for (;;) {
        const int n = poll(watched, d ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watched[0].revents) {
            char buffer[64];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
        // Nothing is selected on the connection; reading it only notices a
        // server that went away (the handler above ends the guard).
        if (d && watched[1].revents) {
            while (XPending(d)) {
                XEvent event;
                XNextEvent(d, &event);
            }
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
