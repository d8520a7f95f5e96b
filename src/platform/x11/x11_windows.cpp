/*
 * Finds, reads and activates other applications' top-level windows through the window manager's
 * root properties, falling back to the raw window tree and the input focus where the manager
 * publishes nothing. It also carries the copy command: sendCopyCommand ranks windows with the same
 * title by owner and hands the text to each in turn through copyTo, and readCopyCommand is the
 * receiving half. Owners are judged by a process id, from X-Resource or the window's own claims,
 * and then by the uid that owns /proc/<pid>.
 */
#include "platform/x11/x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <vector>

#include "platform/x11/x11_util.h"

namespace klavo {
namespace platform {
namespace x11 {

namespace {

std::string hostName() {
    char buf[HOST_NAME_MAX + 1] = {};
    // The zeroed buffer and the byte held back keep the name terminated even when gethostname
    // truncates it.
    if (gethostname(buf, sizeof buf - 1) != 0) return std::string();
    return buf;
}

// A manager that publishes no _NET_SUPPORTED list reads as supporting nothing.
bool wmSupports(Display* d, Atom what) {
    Window root = DefaultRootWindow(d);
    for (unsigned long a : readLongProperty(d, root, atom(d, "_NET_SUPPORTED"), XA_ATOM))
        if (a == what) return true;
    return false;
}

std::string windowTitle(Display* d, Window w) {
    // An empty UTF-8 title falls back to WM_NAME of any type, so a window whose title is really
    // empty looks the same as one that has no title.
    std::string t = readStringProperty(d, w, atom(d, "_NET_WM_NAME"), atom(d, "UTF8_STRING"));
    if (t.empty()) t = readStringProperty(d, w, XA_WM_NAME, 0);
    return t;
}

std::vector<Window> childrenOf(Display* d, Window w) {
    std::vector<Window> out;
    ErrorTrap trap(d);
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, w, &root, &parent, &kids, &n) && kids) {
        out.assign(kids, kids + n);
    }
    if (kids) XFree(kids);
    // An error caught by the trap also empties the list, so a window destroyed in the meantime
    // reads as having no children.
    if (trap.sync() != 0) out.clear();
    return out;
}

// Whose process made a window: the server's word (X-Resource), else the
// window's own for a process of this host; 0 when that cannot be told.
long ownerPid(Display* d, Window w) {
    long pid = clientPidOfWindow(d, w);
    // With no X-Resource the window's claims count only when its WM_CLIENT_MACHINE equals this
    // host, because a pid from another machine names nothing in this /proc.
    if (pid == -1) {
        std::string machine = readStringProperty(d, w, XA_WM_CLIENT_MACHINE, 0);
        std::vector<unsigned long> p = readLongProperty(d, w, atom(d, "_NET_WM_PID"), XA_CARDINAL);
        if (machine != hostName() || p.empty()) return 0;
        pid = static_cast<long>(p[0]);
    }
    // A 0 from the server, or a negative claim, becomes 0, which ownerOf reads as Unknown.
    return pid > 0 ? pid : 0;
}

enum class Owner { Us, Unknown, Other };

Owner ownerOf(long pid) {
    if (pid <= 0) return Owner::Unknown;
    struct stat st;
    std::string path = "/proc/" + std::to_string(pid);
    // A process that has exited, or whose /proc entry cannot be seen, reads as Unknown rather than
    // Other.
    if (stat(path.c_str(), &st) != 0) return Owner::Unknown;
    return st.st_uid == getuid() ? Owner::Us : Owner::Other;
}

bool senderIsSameUser(Display* d, Window sender) { return ownerOf(ownerPid(d, sender)) == Owner::Us; }

// Every window with that title: the window manager's clients, else the
// top-level windows and, for reparenting managers that keep no list, their
// children.
std::vector<Window> windowsByTitle(Display* d, const std::string& title) {
    std::vector<Window> found;
    // An empty title would match every untitled window.
    if (title.empty()) return found;
    Window root = DefaultRootWindow(d);
    std::vector<unsigned long> clients = readLongProperty(d, root, atom(d, "_NET_CLIENT_LIST"), XA_WINDOW);
    for (unsigned long w : clients)
        if (windowTitle(d, w) == title) found.push_back(w);
    // The tree is walked only when no listed client matches. The walk goes two levels deep, to the
    // top-level frames and their direct children, where a reparenting manager puts the client
    // window.
    if (!found.empty()) return found;
    for (Window top : childrenOf(d, root)) {
        if (windowTitle(d, top) == title) found.push_back(top);
        for (Window inner : childrenOf(d, top))
            if (windowTitle(d, inner) == title) found.push_back(inner);
    }
    return found;
}

// Hands text to one window (see the header); true when it took it.
bool copyTo(Display* s, Window target, const std::string& text, int timeoutMs) {
    bool received = false;
    Window root = DefaultRootWindow(s);
    Atom prop = atom(s, kCopyDataAtom);
    // An override-redirect InputOnly window that is never mapped stays out of the manager's hands,
    // and PropertyChangeMask lets the sender see the receiver delete the property.
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.event_mask = PropertyChangeMask;
    Window own = XCreateWindow(s, root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                               CWOverrideRedirect | CWEventMask, &attrs);
    // The pid and host claims are what the receiver falls back on when the server has no
    // X-Resource.
    long pid = static_cast<long>(getpid());
    XChangeProperty(s, own, atom(s, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    std::string host = hostName();
    XChangeProperty(s, own, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host.data()), static_cast<int>(host.size()));
    XChangeProperty(s, own, prop, atom(s, "UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = prop;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(own);
    e.xclient.data.l[1] = static_cast<long>(prop);
    e.xclient.data.l[2] = static_cast<long>(text.size());
    bool sent = false;
    {
        ErrorTrap trap(s);
        // A BadWindow from a target that vanished makes sent false, and the wait below is skipped.
        XSendEvent(s, target, False, NoEventMask, &e);
        sent = trap.sync() == 0;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (sent && !received) {
        XEvent ev;
        // Drains every queued PropertyNotify for our window; only the deletion of the copy
        // property counts, not the NewValue notices caused by the XChangeProperty calls above.
        while (XCheckTypedWindowEvent(s, own, PropertyNotify, &ev))
            if (ev.xproperty.atom == prop && ev.xproperty.state == PropertyDelete) received = true;
        if (received) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // Blocks on the connection's socket until data arrives or the deadline passes, then pulls
        // the bytes into Xlib's queue for the next check. For example, with 2000 ms and a receiver
        // that answers after 300 ms, the loop wakes once and then finds the deletion.
        pollfd p{ConnectionNumber(s), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
        XEventsQueued(s, QueuedAfterReading);
    }
    // Destroying the window also drops the property if no receiver took it.
    XDestroyWindow(s, own);
    XSync(s, False);
    return received;
}

}  // namespace

bool isManagedClient(Display* d, WindowId w) {
    Atom list = atom(d, "_NET_CLIENT_LIST");
    std::vector<unsigned long> clients = readLongProperty(d, DefaultRootWindow(d), list, XA_WINDOW);
    if (clients.empty()) {
        // Nothing listed: a window manager without the list, or none at all.
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        // A zero-length read tells an existing but empty list (a manager with no clients) from an
        // absent one; only absence treats every window as managed.
        bool present = XGetWindowProperty(d, DefaultRootWindow(d), list, 0, 0, False, AnyPropertyType, &type,
                                          &format, &n, &after, &data) == Success &&
                       type != None;
        if (data) XFree(data);
        return !present;
    }
    for (unsigned long c : clients)
        if (c == w) return true;
    return false;
}

bool windowOfThisProcess(Display* d, WindowId w) {
    long pid = clientPidOfWindow(d, w);
    if (pid == -1) {
        std::vector<unsigned long> p = readLongProperty(d, w, atom(d, "_NET_WM_PID"), XA_CARDINAL);
        if (p.empty()) return false;
        pid = static_cast<long>(p[0]);
    }
    // A 0 from the server, meaning it cannot tell, never equals this process's pid.
    return pid == static_cast<long>(getpid());
}

WindowId activeWindow(Display* d) {
    Window root = DefaultRootWindow(d);
    std::vector<unsigned long> v = readLongProperty(d, root, atom(d, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
    // A zero _NET_ACTIVE_WINDOW falls through to the focus lookup, the same as an absent one.
    if (!v.empty() && v[0]) return v[0];
    // No window manager that tells: the focus window's top-level ancestor.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == root) return 0;
    Window w = focus;
    // Climbs to the ancestor whose parent is the root, giving up after 64 levels or on any error,
    // such as a window destroyed during the walk.
    for (int depth = 0; depth < 64; ++depth) {
        ErrorTrap trap(d);
        Window r = 0, parent = 0, *kids = nullptr;
        unsigned n = 0;
        Status ok = XQueryTree(d, w, &r, &parent, &kids, &n);
        if (kids) XFree(kids);
        if (!ok || trap.sync() != 0) return 0;
        if (parent == root || parent == 0) return w;
        w = parent;
    }
    return 0;
}

bool activateWindow(Display* d, WindowId w) {
    if (!w) return false;
    Window root = DefaultRootWindow(d);
    Atom net = atom(d, "_NET_ACTIVE_WINDOW");
    ErrorTrap trap(d);
    if (wmSupports(d, net)) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = static_cast<Window>(w);
        e.xclient.message_type = net;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;  // request from a pager-like tool, not an application
        e.xclient.data.l[1] = CurrentTime;
        e.xclient.data.l[2] = 0;
        // The request goes to the root with these masks so that the manager receives it, not the
        // target.
        XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        XRaiseWindow(d, static_cast<Window>(w));
        XSetInputFocus(d, static_cast<Window>(w), RevertToParent, CurrentTime);
    }
    // Only X errors count; true does not mean the manager granted the activation.
    return trap.sync() == 0;
}

WindowId findWindowByTitle(Display* d, const std::string& title) {
    const std::vector<Window> found = windowsByTitle(d, title);
    return found.empty() ? 0 : found.front();
}

bool sendCopyCommand(Display* d, const std::string& title, const std::string& text, int timeoutMs) {
    // Checked before connecting, because the receiver rejects texts longer than kCopyDataMax.
    if (text.size() > kCopyDataMax) return false;
    // A connection of its own keeps the wait's PropertyNotify events out of the caller's event
    // queue and gives it its own socket to block on.
    Display* s = XOpenDisplay(DisplayString(d));
    if (!s) return false;
    // Keyboards of several users can share the display (the log-on
    // screen's and a user's): ours first, then those whose owner cannot be
    // told (the receiver checks the sender itself); other users' never.
    std::vector<Window> ours, unknown;
    for (Window w : windowsByTitle(s, title)) {
        switch (ownerOf(ownerPid(s, w))) {
        case Owner::Us: ours.push_back(w); break;
        case Owner::Unknown: unknown.push_back(w); break;
        case Owner::Other: break;
        }
    }
    // Windows with an unknown owner are tried only after every window of this user.
    ours.insert(ours.end(), unknown.begin(), unknown.end());
    bool received = false;
    for (Window target : ours)
        if ((received = copyTo(s, target, text, timeoutMs))) break;
    XCloseDisplay(s);
    return received;
}

CopyResult readCopyCommand(Display* d, const XEvent& ev, std::string& text) {
    if (ev.type != ClientMessage || ev.xclient.format != 32 ||
        ev.xclient.message_type != atom(d, kCopyDataAtom))
        return CopyResult::NotCopyCommand;
    Window sender = static_cast<Window>(ev.xclient.data.l[0]);
    Atom prop = atom(d, kCopyDataAtom);
    // The sender must name a window and the agreed property, otherwise nothing is read.
    if (!sender || static_cast<Atom>(ev.xclient.data.l[1]) != prop) return CopyResult::Rejected;
    if (!senderIsSameUser(d, sender)) return CopyResult::Rejected;

    ErrorTrap trap(d);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in four-byte units, so kCopyDataMax/4 + 1 asks for four bytes past the limit:
    // a text of exactly 1<<20 bytes reads with after == 0, and one byte longer leaves after
    // nonzero. Delete is True, so a complete read removes the property and tells the sender.
    int rc = XGetWindowProperty(d, sender, prop, 0, kCopyDataMax / 4 + 1, True, atom(d, "UTF8_STRING"), &type,
                                &format, &items, &after, &data);
    bool ok = rc == Success && trap.sync() == 0 && data && format == 8 && after == 0;
    if (ok) text.assign(reinterpret_cast<const char*>(data), items);
    if (data) XFree(data);
    // The server deletes on read only when nothing is left after the read, so an oversized text is
    // removed here instead.
    if (rc == Success && after != 0) XDeleteProperty(d, sender, prop);  // too long: drop it
    return ok ? CopyResult::Received : CopyResult::Rejected;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
