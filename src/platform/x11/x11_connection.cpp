#include "platform/x11/x11_connection.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_keymap.h"

namespace klavo {
namespace platform {
namespace x11 {

using Clock = std::chrono::steady_clock;

// ---- life cycle -----------------------------------------------------------------

Connection::Connection() = default;

Connection::~Connection() {
    if (opened_) {
        removeWatches();
        XCloseDisplay(grab_);
        XCloseDisplay(dpy_);
    }
    keymap_.reset();
    if (compose_) xkb_compose_table_unref(compose_);
    if (ctx_) xkb_context_unref(ctx_);
    if (xcb_) xcb_disconnect(xcb_);
}

bool Connection::open() {
    if (opened_) return true;
    if (openFailed_) return false;
    openFailed_ = true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;

    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    Display* d = XkbOpenDisplay(nullptr, &xkbEventBase_, nullptr, &major, &minor, &reason);
    if (!d) return false;
    int ev = 0, er = 0, tmaj = 0, tmin = 0;
    if (!XTestQueryExtension(d, &ev, &er, &tmaj, &tmin)) {
        XCloseDisplay(d);
        return false;
    }
    Display* g = XOpenDisplay(DisplayString(d));
    xcb_connection_t* c = xcb_connect(DisplayString(d), nullptr);
    bool ok =
        g && c && !xcb_connection_has_error(c) &&
        xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr);
    std::int32_t device = ok ? xkb_x11_get_core_keyboard_device_id(c) : -1;
    if (!ok || device < 0) {
        if (g) XCloseDisplay(g);
        if (c) xcb_disconnect(c);
        XCloseDisplay(d);
        return false;
    }
    dpy_ = d;
    grab_ = g;
    xcb_ = c;
    xkbDevice_ = device;
    ctx_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);

    // Dead-key compositions as the applications of this locale make them.
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    if (!locale.empty() && locale != "C" && locale != "POSIX")
        compose_ = xkb_compose_table_new_from_locale(ctx_, locale.c_str(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (!compose_)
        compose_ = xkb_compose_table_new_from_locale(ctx_, "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);

    int opcode = 0;
    if (XQueryExtension(d, "XInputExtension", &opcode, &ev, &er)) {
        int xmaj = 2, xmin = 2;
        if (XIQueryVersion(d, &xmaj, &xmin) == Success && (xmaj > 2 || (xmaj == 2 && xmin >= 1)))
            xiOpcode_ = opcode;
    }
    if (xiOpcode_ >= 0) {
        int n = 0;
        XIDeviceInfo* info = XIQueryDevice(d, XIAllDevices, &n);
        for (int i = 0; i < n; ++i)
            if (info[i].use == XISlaveKeyboard && std::strstr(info[i].name, "XTEST"))
                xtestDevice_ = info[i].deviceid;
        if (info) XIFreeDeviceInfo(info);
    }

    rootWindow_ = DefaultRootWindow(d);
    rulesAtom_ = XInternAtom(d, "_XKB_RULES_NAMES", False);
    activeWindowAtom_ = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    const unsigned kbEvents = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(d, XkbUseCoreKbd, kbEvents, kbEvents);
    // Group and lock changes, whoever makes them: the layout and the lock
    // keys are followed without asking the server again and again.
    const unsigned long stateEvents = XkbGroupStateMask | XkbModifierLockMask;
    XkbSelectEventDetails(d, XkbUseCoreKbd, XkbStateNotify, stateEvents, stateEvents);
    // Layout names and the active window are properties of the root window.
    XSelectInput(d, rootWindow_, PropertyChangeMask);

    opened_ = true;
    openFailed_ = false;
    group_ = currentGroup();
    changes_ = Changes{};
    rebuildKeymap();
    installWatches();
    return true;
}

_XDisplay* Connection::display() { return open() ? dpy_ : nullptr; }

void Connection::setHeld(int keycode, bool down) {
    if (keycode >= 0 && keycode < 256) held_[keycode] = down;
}

void Connection::installWatches() {
    auto onReadable = +[](gint, GIOCondition, gpointer self) -> gboolean {
        static_cast<Connection*>(self)->pumpInternal(false);
        return G_SOURCE_CONTINUE;
    };
    watchMain_ = g_unix_fd_add(ConnectionNumber(dpy_), G_IO_IN, onReadable, this);
    watchGrab_ = g_unix_fd_add(ConnectionNumber(grab_), G_IO_IN, onReadable, this);
}

void Connection::removeWatches() {
    for (unsigned* id : {&watchMain_, &watchGrab_, &idleDrain_}) {
        if (*id) g_source_remove(*id);
        *id = 0;
    }
}

void Connection::scheduleDrain() {
    if (!opened_ || idleDrain_ || pumping_) return;
    if (XQLength(dpy_) == 0 && XQLength(grab_) == 0 && !changes_.any()) return;
    idleDrain_ = g_idle_add(
        +[](gpointer self) -> gboolean {
            auto* k = static_cast<Connection*>(self);
            k->idleDrain_ = 0;
            k->pumpInternal(false);
            return G_SOURCE_REMOVE;
        },
        this);
}

// ---- events ---------------------------------------------------------------------

void Connection::pump() { pumpInternal(true); }

void Connection::pumpInternal(bool sync) {
    if (!opened_ || pumping_) return;
    pumping_ = true;
    if (sync) {
        XSync(dpy_, False);
        XSync(grab_, False);
    }
    while (XPending(dpy_)) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        dispatch(&ev);
    }
    // The grab connection only receives the events of grabbed keys, which
    // the raw events already report.
    while (XPending(grab_)) {
        XEvent ev;
        XNextEvent(grab_, &ev);
    }
    pumping_ = false;
    afterEvents();
}

void Connection::processQueued() {
    if (!opened_ || pumping_) return;
    // Keymap, group, lock and layout-name changes are taken in at once so that the
    // answers are current; key events wait for the next pump.  Look-ups come
    // in thousands (relabelling a keyboard), so look at the socket first.
    if (XQLength(dpy_) == 0) {
        auto now = Clock::now();
        if (now - lastSocketCheck_ < std::chrono::milliseconds(1)) return;
        lastSocketCheck_ = now;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return;
        XEventsQueued(dpy_, QueuedAfterReading);
    }
    XEvent ev;
    auto isLayoutEvent = +[](Display*, XEvent* e, XPointer self) -> Bool {
        auto* k = reinterpret_cast<Connection*>(self);
        return e->type == k->xkbEventBase_ || e->type == MappingNotify ||
               (e->type == PropertyNotify && e->xproperty.atom == k->rulesAtom_);
    };
    while (XCheckIfEvent(dpy_, &ev, isLayoutEvent, reinterpret_cast<XPointer>(this))) dispatch(&ev);
    scheduleDrain();
}

void Connection::dispatch(void* xevent) {
    XEvent& ev = *static_cast<XEvent*>(xevent);
    if (ev.type == GenericEvent && ev.xcookie.extension == xiOpcode_) {
        if (XGetEventData(dpy_, &ev.xcookie)) {
            if (ev.xcookie.evtype == XI_RawKeyPress || ev.xcookie.evtype == XI_RawKeyRelease) {
                const bool up = ev.xcookie.evtype == XI_RawKeyRelease;
                for (Listener* l : listeners_) l->rawKey(ev.xcookie.data, up);
            }
            XFreeEventData(dpy_, &ev.xcookie);
        }
        return;
    }
    if (ev.type == xkbEventBase_) {
        const XkbEvent& xe = reinterpret_cast<const XkbEvent&>(ev);
        switch (xe.any.xkb_type) {
        case XkbNewKeyboardNotify:
        case XkbMapNotify:
            keymapDirty_ = true;
            namesDirty_ = true;
            changes_.keymap = true;
            changes_.names = true;
            break;
        case XkbStateNotify:
            if (static_cast<unsigned>(xe.state.group) != group_) {
                group_ = xe.state.group;
                changes_.group = true;
            }
            if (xe.state.changed & XkbModifierLockMask) changes_.locks = true;
            break;
        default: break;
        }
        return;
    }
    if (ev.type == MappingNotify) {
        XRefreshKeyboardMapping(&ev.xmapping);
        keymapDirty_ = true;
        changes_.keymap = true;
        return;
    }
    if (ev.type == PropertyNotify && ev.xproperty.atom == rulesAtom_) {
        namesDirty_ = true;
        changes_.names = true;
    }
    if (ev.type == PropertyNotify && ev.xproperty.atom == activeWindowAtom_) changes_.activeWindow = true;
}

void Connection::afterEvents() {
    if (!changes_.any()) return;
    const Changes c = changes_;
    changes_ = Changes{};
    for (Listener* l : listeners_) l->changed(c);
}

// ---- keymap, group and layout names ------------------------------------------------

bool Connection::rebuildKeymap() {
    xkb_keymap* km = xkb_x11_keymap_new_from_device(ctx_, xcb_, xkbDevice_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!km) return false;
    keymap_ = std::make_unique<GroupKeymap>(km, group_, compose_);
    xkb_keymap_unref(km);
    keymapDirty_ = false;
    return true;
}

GroupKeymap* Connection::keymap() {
    if (!open()) return nullptr;
    processQueued();
    if (keymapDirty_ || !keymap_) {
        rebuildKeymap();
    } else if (keymap_->group() != group_ && group_ < xkb_keymap_num_layouts(keymap_->keymap())) {
        keymap_ = std::make_unique<GroupKeymap>(keymap_->keymap(), group_, compose_);
    }
    return keymap_.get();
}

unsigned Connection::currentGroup() {
    if (!opened_) return 0;
    XkbStateRec st;
    if (XkbGetState(dpy_, XkbUseCoreKbd, &st) != Success) return group_;
    if (static_cast<unsigned>(st.group) != group_) {
        group_ = st.group;
        changes_.group = true;
    }
    return group_;
}

std::pair<std::uint32_t, std::string> Connection::layoutOf(unsigned group) {
    if (namesDirty_) {
        names_ = readLayoutNames(dpy_, rootWindow_, rulesAtom_);
        namesDirty_ = false;
    }
    std::string name = group < names_.layouts.size() ? names_.layouts[group] : std::string();
    std::string variant = group < names_.variants.size() ? names_.variants[group] : std::string();
    if (name.empty() && !pumping_ && keymap()) {
        const char* n = xkb_keymap_layout_get_name(keymap_->keymap(), group);
        if (n) name = n;
    }
    if (name.empty()) return {0, std::string()};
    return {layoutIdOf(name, variant), name};
}

unsigned Connection::lockedMods() {
    XkbStateRec st;
    if (XkbGetState(dpy_, XkbUseCoreKbd, &st) != Success) return 0;
    return st.locked_mods;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
