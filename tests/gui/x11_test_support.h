// Helpers of the X11 backend tests: a small X client that receives the keys
// the backend injects and turns them into text the way an application does
// (keysym from the event's keycode and state, dead keys through the locale's
// compose table), and keymap switching with setxkbmap.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace klavo {
namespace x11test {

inline bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) return false;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return false;
    XCloseDisplay(dpy);
    return true;
}

// Loads a keymap ("us", "de", "-layout us,de") while the caller keeps a
// connection open (an X server that loses its last client resets its
// keymap).
inline bool setKeymap(const std::string& args) {
    std::string cmd = "setxkbmap " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

inline bool runCommand(const std::string& cmd) {
    return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A mapped, focused top-level window on a connection of its own.
class KeyTarget {
public:
    explicit KeyTarget(const std::string& title = "klavo x11 test target") {
        dpy_ = XOpenDisplay(nullptr);
        Window root = DefaultRootWindow(dpy_);
        win_ = XCreateSimpleWindow(dpy_, root, 20, 20, 240, 120, 0, 0, 0xFFFFFF);
        XStoreName(dpy_, win_, title.c_str());
        Atom netName = XInternAtom(dpy_, "_NET_WM_NAME", False);
        Atom utf8Type = XInternAtom(dpy_, "UTF8_STRING", False);
        XChangeProperty(dpy_, win_, netName, utf8Type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        XSelectInput(
            dpy_, win_,
            KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask);
        XMapWindow(dpy_, win_);
        for (;;) {
            XEvent ev;
            XNextEvent(dpy_, &ev);
            if (ev.type == MapNotify && ev.xmap.window == win_) break;
        }
        focus();
        ctx_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        table_ = xkb_compose_table_new_from_locale(ctx_, "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (table_) compose_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    ~KeyTarget() {
        if (compose_) xkb_compose_state_unref(compose_);
        if (table_) xkb_compose_table_unref(table_);
        xkb_context_unref(ctx_);
        XDestroyWindow(dpy_, win_);
        XCloseDisplay(dpy_);
    }
    KeyTarget(const KeyTarget&) = delete;
    KeyTarget& operator=(const KeyTarget&) = delete;

    Display* display() const { return dpy_; }
    Window window() const { return win_; }
    void focus() {
        XSetInputFocus(dpy_, win_, RevertToParent, CurrentTime);
        XSync(dpy_, False);
    }

    // Everything the window received since the last call, as text.  The
    // round trip makes sure that events of requests the server has already
    // processed (our injections are synchronous) are here.
    std::u32string text() {
        collect();
        std::u32string t;
        t.swap(text_);
        return t;
    }
    // Keysyms of the key presses received since the last call.
    std::vector<KeySym> presses() {
        collect();
        std::vector<KeySym> p;
        p.swap(presses_);
        return p;
    }
    // Other events (ClientMessage and so on) received since the last call.
    std::vector<XEvent> otherEvents() {
        collect();
        std::vector<XEvent> o;
        o.swap(other_);
        return o;
    }
    // Waits up to ms for an event other than a key event.
    bool waitOther(int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            collect();
            if (!other_.empty()) return true;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        }
    }

private:
    void collect() {
        XSync(dpy_, False);
        while (XPending(dpy_)) {
            XEvent ev;
            XNextEvent(dpy_, &ev);
            if (ev.type == KeyPress) {
                char buf[32];
                KeySym ks = NoSymbol;
                XLookupString(&ev.xkey, buf, sizeof buf, &ks, nullptr);
                presses_.push_back(ks);
                feed(ks);
            } else if (ev.type != KeyRelease) {
                other_.push_back(ev);
            }
        }
    }
    void feed(KeySym ks) {
        if (compose_ && xkb_compose_state_feed(compose_, ks) == XKB_COMPOSE_FEED_ACCEPTED) {
            switch (xkb_compose_state_get_status(compose_)) {
            case XKB_COMPOSE_COMPOSING: return;
            case XKB_COMPOSE_COMPOSED: {
                xkb_keysym_t s = xkb_compose_state_get_one_sym(compose_);
                char32_t c = xkb_keysym_to_utf32(s);
                if (c) text_ += c;
                xkb_compose_state_reset(compose_);
                return;
            }
            case XKB_COMPOSE_CANCELLED: xkb_compose_state_reset(compose_); return;
            case XKB_COMPOSE_NOTHING: break;
            }
        }
        char32_t c = xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(ks));
        if (c) text_ += c;
    }

    Display* dpy_ = nullptr;
    Window win_ = 0;
    xkb_context* ctx_ = nullptr;
    xkb_compose_table* table_ = nullptr;
    xkb_compose_state* compose_ = nullptr;
    std::u32string text_;
    std::vector<KeySym> presses_;
    std::vector<XEvent> other_;
};

}  // namespace x11test
}  // namespace klavo
