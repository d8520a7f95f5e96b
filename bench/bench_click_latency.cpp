// Time from the pointer button's release to the key event that the keyboard
// injects, measured from the outside: this program clicks a point of the
// screen (a key of the running keyboard) with XTest button events on the core
// pointer, and listens to XInput2 raw events on the root window.  Every raw
// event is stamped with CLOCK_MONOTONIC as it is read; the delay of a click is
// the time from its XI_RawButtonRelease to the next XI_RawKeyPress.  The
// server's own millisecond timestamps give a second figure.
//
//   bench_click_latency X Y [--count N] [--hold-ms H] [--gap-ms G] [--timeout-ms T]
//
// Prints median, p90, p99 and max in ms, and how many clicks typed nothing.
// Needs a display with the keyboard shown and a key at (X, Y).
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double monotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct RawEvent {
    int type = 0;           // XI_RawButtonPress, XI_RawButtonRelease, XI_RawKeyPress, ...
    int detail = 0;         // button or key code
    double receivedMs = 0;  // CLOCK_MONOTONIC when read
    unsigned long serverMs = 0;
};

class Listener {
public:
    bool open() {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) return false;
        int event = 0, error = 0;
        if (!XQueryExtension(dpy_, "XInputExtension", &opcode_, &event, &error)) return false;
        int major = 2, minor = 2;  // raw events on the root window need 2.1
        if (XIQueryVersion(dpy_, &major, &minor) != Success) return false;
        int dummy = 0;
        if (!XTestQueryExtension(dpy_, &dummy, &dummy, &dummy, &dummy)) return false;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XISetMask(bits, XI_RawKeyPress);
        XIEventMask mask;
        // Master devices: one raw event per physical event.
        mask.deviceid = XIAllMasterDevices;
        mask.mask_len = sizeof bits;
        mask.mask = bits;
        XISelectEvents(dpy_, DefaultRootWindow(dpy_), &mask, 1);
        XSync(dpy_, False);
        return true;
    }
    ~Listener() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    Display* display() { return dpy_; }

    // The next raw event, waiting at most untilMs (monotonic); false on timeout.
    bool next(RawEvent& out, double untilMs) {
        for (;;) {
            while (XPending(dpy_)) {
                XEvent ev;
                XNextEvent(dpy_, &ev);
                const double now = monotonicMs();
                if (ev.type != GenericEvent || ev.xcookie.extension != opcode_) continue;
                if (!XGetEventData(dpy_, &ev.xcookie)) continue;
                const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
                out.type = ev.xcookie.evtype;
                out.detail = raw->detail;
                out.serverMs = raw->time;
                out.receivedMs = now;
                XFreeEventData(dpy_, &ev.xcookie);
                return true;
            }
            const double left = untilMs - monotonicMs();
            if (left <= 0) return false;
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left) + 1);
        }
    }

private:
    Display* dpy_ = nullptr;
    int opcode_ = -1;
};

void sleepMs(int ms) {
    if (ms <= 0) return;
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t rank = static_cast<size_t>(p / 100.0 * sorted.size() + 0.999999);
    rank = std::min(std::max<size_t>(rank, 1), sorted.size());
    return sorted[rank - 1];
}

void printFigures(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        std::printf("%s: no samples\n", what);
        return;
    }
    double sum = 0;
    for (double v : values) sum += v;
    std::printf(
        "%s over %zu clicks: median %.3f ms, p90 %.3f ms, p99 %.3f ms, max %.3f ms "
        "(min %.3f, mean %.3f)\n",
        what, values.size(), percentile(values, 50), percentile(values, 90), percentile(values, 99),
        values.back(), values.front(), sum / values.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_click_latency X Y [--count N] [--hold-ms H] [--gap-ms G] "
                     "[--timeout-ms T]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    int count = 200, holdMs = 20, gapMs = 60, timeoutMs = 1000;
    for (int i = 3; i + 1 < argc; i += 2) {
        const int v = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--count"))
            count = std::max(1, v);
        else if (!std::strcmp(argv[i], "--hold-ms"))
            holdMs = std::max(0, v);
        else if (!std::strcmp(argv[i], "--gap-ms"))
            gapMs = std::max(0, v);
        else if (!std::strcmp(argv[i], "--timeout-ms"))
            timeoutMs = std::max(1, v);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

    Listener listener;
    if (!listener.open()) {
        std::fprintf(stderr, "bench_click_latency: no display with XInput 2 and XTest\n");
        return 1;
    }
    Display* d = listener.display();
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
    sleepMs(300);
    RawEvent ev;
    while (listener.next(ev, monotonicMs())) {}  // anything before the first click

    std::vector<double> received, server;
    int missed = 0, early = 0, extra = 0;
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XFlush(d);
        sleepMs(holdMs);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        XFlush(d);
        const double deadline = monotonicMs() + holdMs + timeoutMs;
        bool released = false, typed = false;
        RawEvent release;
        while (!typed && listener.next(ev, deadline)) {
            if (ev.type == XI_RawButtonRelease && ev.detail == 1) {
                released = true;
                release = ev;
            } else if (ev.type == XI_RawKeyPress) {
                if (!released) {
                    ++early;  // typed on the press, not on the release
                    continue;
                }
                typed = true;
                received.push_back(ev.receivedMs - release.receivedMs);
                server.push_back(static_cast<double>(ev.serverMs - release.serverMs));
            }
        }
        if (!typed) ++missed;
        // The key's release and anything else of this click.
        const double quietUntil = monotonicMs() + gapMs;
        while (listener.next(ev, quietUntil))
            if (ev.type == XI_RawKeyPress) ++extra;
    }

    std::printf(
        "pointer release -> injected key press, %d clicks at (%d, %d), hold %d ms, "
        "gap %d ms\n",
        count, x, y, holdMs, gapMs);
    printFigures("  received (CLOCK_MONOTONIC)", received);
    printFigures("  server timestamps        ", server);
    std::printf(
        "  clicks that typed nothing: %d; key presses before the release: %d; "
        "further key presses: %d\n",
        missed, early, extra);
    return missed == count ? 1 : 0;
}
