// Time from starting a program to its first painted window, seen from
// outside as the X server sees it: the program is started, its top-level
// window (found by its _NET_WM_PID or its title) is watched with the DAMAGE
// extension, and after each drawing into it the window's pixels are read;
// the first time they hold several colours (more than a cleared background)
// counts as the first paint.  Works for any X11 program, so the keyboard and
// a peer are measured the same way.
//
//   first_paint [--title TEXT] [--colours N] [--timeout SECONDS] -- PROGRAM ARGS...
//
// Prints "first_paint_ms=… pid=…" and leaves the program running (the caller
// measures it further and ends it); exit status 1 when no paint came in time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

long windowPid(Display* d, Window w) {
    static const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
            Success &&
        data && n == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

std::string windowTitle(Display* d, Window w) {
    static const Atom nameAtom = XInternAtom(d, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, w, nameAtom, 0, 256, False, utf8, &type, &format, &n, &after, &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<char*>(data), n);
    if (data) XFree(data);
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name) title = name;
        if (name) XFree(name);
    }
    return title;
}

// The number of distinct pixel values of the window, counted up to limit.
int colours(Display* d, Window w, int limit) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 2 || a.height < 2) return 0;
    XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    std::set<unsigned long> seen;
    const int step = 2;
    for (int y = 0; y < a.height && int(seen.size()) < limit; y += step)
        for (int x = 0; x < a.width && int(seen.size()) < limit; x += step) seen.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return int(seen.size());
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    std::string title;
    int wanted = 8;
    double timeoutMs = 30000;
    int i = 1;
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--")) {
            ++i;
            break;
        }
        if (!std::strcmp(argv[i], "--title") && i + 1 < argc)
            title = argv[++i];
        else if (!std::strcmp(argv[i], "--colours") && i + 1 < argc)
            wanted = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc)
            timeoutMs = std::atof(argv[++i]) * 1000;
        else {
            std::fprintf(stderr, "usage: first_paint [--title T] [--colours N] [--timeout S] -- PROGRAM ARGS...\n");
            return 2;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "first_paint: no program\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "first_paint: no X display\n");
        return 2;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_paint: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        // The program outlives the probe: it must not hold the probe's
        // output open (a caller reading it would wait for the program).
        dup2(2, 1);
        execvp(argv[i], argv + i);
        std::perror("first_paint: exec");
        _exit(127);
    }
    // Every new window below the root (a window manager's frames included)
    // is followed: the program's own top-level may be reparented.
    std::set<Window> watched, damaged;
    auto follow = [&](Window w) {
        if (!watched.insert(w).second) return;
        XSelectInput(d, w, SubstructureNotifyMask | PropertyChangeMask | StructureNotifyMask);
    };
    auto consider = [&](Window w) {
        if (damaged.count(w)) return;
        const long pid = windowPid(d, w);
        const bool ours = title.empty() ? pid == child : windowTitle(d, w) == title;
        if (!ours) return;
        XDamageCreate(d, w, XDamageReportNonEmpty);
        damaged.insert(w);
    };
    const int fd = ConnectionNumber(d);
    while (nowMs() - start < timeoutMs) {
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "first_paint: the program ended before it painted\n");
            return 1;
        }
        if (!XPending(d)) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 20);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == CreateNotify) {
            follow(e.xcreatewindow.window);
            consider(e.xcreatewindow.window);
        } else if (e.type == ReparentNotify) {
            follow(e.xreparent.window);
            consider(e.xreparent.window);
        } else if (e.type == PropertyNotify) {
            consider(e.xproperty.window);
        } else if (e.type == MapNotify) {
            consider(e.xmap.window);
        } else if (e.type == damageEvent + XDamageNotify) {
            const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&e);
            XDamageSubtract(d, de->damage, None, None);
            if (colours(d, de->drawable, wanted) >= wanted) {
                std::printf("first_paint_ms=%.1f pid=%d\n", nowMs() - start, int(child));
                std::fflush(stdout);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "first_paint: no paint within %.0f s\n", timeoutMs / 1000);
    return 1;
}
