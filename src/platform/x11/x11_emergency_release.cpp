#include "platform/x11/x11_emergency_release.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <signal.h>

#include <cstring>

namespace klavo {
namespace platform {
namespace x11 {

namespace {

// The signal handlers must not touch the main connection (the signal may have
// interrupted a call on it), so they use a connection of their own, opened in
// advance and used for nothing else.  XTestFakeKeyEvent and XFlush on it only
// fill and write its output buffer; Xlib is not async-signal-safe in theory,
// but with a private, idle connection this is the dependable way to get the
// key-up events out before the process dies.

Display* g_emergencyDisplay = nullptr;
volatile sig_atomic_t g_heldKeys[256];
struct sigaction g_previous[NSIG];
struct sigaction g_ours[NSIG];
bool g_installed[NSIG];
const int kFatalSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

}  // namespace

void releaseHeldFromSignal() {
    Display* d = g_emergencyDisplay;
    if (!d) return;
    bool any = false;
    for (int kc = 8; kc < 256; ++kc) {
        if (g_heldKeys[kc]) {
            g_heldKeys[kc] = 0;
            XTestFakeKeyEvent(d, kc, False, CurrentTime);
            any = true;
        }
    }
    if (any) XFlush(d);
}

namespace {

void onFatalSignal(int sig) {
    releaseHeldFromSignal();
    // Hand the signal to whoever had it before (by default: end the process).
    sigaction(sig, &g_previous[sig], nullptr);
    raise(sig);
    // The previous handler returned: stay installed for the next time.
    sigaction(sig, &g_ours[sig], nullptr);
}

}  // namespace

void noteHeldForSignal(int keycode, bool down) {
    if (keycode >= 0 && keycode < 256) g_heldKeys[keycode] = down ? 1 : 0;
}

bool installEmergencyRelease(const char* displayName) {
    if (!g_emergencyDisplay) g_emergencyDisplay = XOpenDisplay(displayName);
    if (!g_emergencyDisplay) return false;
    for (int sig : kFatalSignals) {
        if (g_installed[sig]) continue;
        struct sigaction prev;
        sigaction(sig, nullptr, &prev);
        // A signal the process ignores does not end it; leave it alone.
        if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler == SIG_IGN) continue;
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = onFatalSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_NODEFER | SA_RESTART;
        g_ours[sig] = sa;
        sigaction(sig, &sa, &g_previous[sig]);
        g_installed[sig] = true;
    }
    return true;
}

}  // namespace x11

void releaseHeldKeysFromSignal() { x11::releaseHeldFromSignal(); }

}  // namespace platform
}  // namespace klavo
