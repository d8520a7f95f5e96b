#include "platform/x11/x11_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_util.h"

namespace klavo {
namespace platform {
namespace x11 {

namespace {

using Clock = std::chrono::steady_clock;

// How long sendKey() waits for the observer to see the event it injected.
constexpr auto kInjectionWait = std::chrono::milliseconds(200);
// Injections not seen by the observer within this time are forgotten.
constexpr auto kPendingLifetime = std::chrono::seconds(1);
// Scratch key codes are given back after this much quiet.
constexpr auto kScratchQuiet = std::chrono::seconds(2);
constexpr size_t kScratchKeys = 16;
// A scratch code keeps its keysym at least this long after it typed a
// character, and two scratch codes get new keysyms at least kScratchSpacing
// apart (see scratchKeycodeFor()).
constexpr auto kScratchHold = std::chrono::milliseconds(100);
constexpr auto kScratchSpacing = std::chrono::milliseconds(10);

// ---- emergency release ------------------------------------------------------
//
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

bool isNumpadVk(int vk) { return (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) || vk == VK_DECIMAL; }

// Layout names of the symbols component, e.g. "pc+de(nodeadkeys)+us:2+inet(evdev)".
const char* const kSymbolOptionFiles[] = {"pc",
                                          "inet",
                                          "group",
                                          "level3",
                                          "level5",
                                          "altwin",
                                          "capslock",
                                          "compose",
                                          "ctrl",
                                          "keypad",
                                          "kpdl",
                                          "nbsp",
                                          "eurosign",
                                          "terminate",
                                          "shift",
                                          "srvr_ctrl",
                                          "lv3",
                                          "caps",
                                          "rupeesign",
                                          "typo",
                                          "numpad",
                                          "parens",
                                          "fkeys",
                                          "mod_led",
                                          "grp_led",
                                          "japan",
                                          "korean",
                                          "esperanto_letters",
                                          "keypad_separator",
                                          "solaris",
                                          "evdev"};

void parseSymbols(const std::string& symbols, std::vector<std::string>& layouts,
                  std::vector<std::string>& variants) {
    size_t start = 0;
    while (start <= symbols.size()) {
        size_t end = symbols.find_first_of("+|", start);
        if (end == std::string::npos) end = symbols.size();
        std::string tok = symbols.substr(start, end - start);
        start = end + 1;
        if (tok.empty() || tok.find('/') != std::string::npos) continue;
        int group = -1;
        size_t colon = tok.find(':');
        if (colon != std::string::npos) {
            group = std::atoi(tok.c_str() + colon + 1) - 1;
            tok.erase(colon);
        }
        std::string name = tok, variant;
        size_t paren = tok.find('(');
        if (paren != std::string::npos) {
            name = tok.substr(0, paren);
            size_t close = tok.find(')', paren);
            variant =
                tok.substr(paren + 1, close == std::string::npos ? std::string::npos : close - paren - 1);
        }
        bool option = false;
        for (const char* o : kSymbolOptionFiles)
            if (name == o) option = true;
        if (option || name.empty()) continue;
        if (group < 0) {
            if (!layouts.empty() && !layouts[0].empty()) continue;
            group = 0;
        }
        if (group > 31) continue;
        if (layouts.size() <= static_cast<size_t>(group)) {
            layouts.resize(group + 1);
            variants.resize(group + 1);
        }
        if (layouts[group].empty()) {
            layouts[group] = name;
            variants[group] = variant;
        }
    }
}

std::vector<std::string> splitComma(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(',', start);
        out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

unsigned hash12(const std::string& s) {
    unsigned h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return (h ^ (h >> 12) ^ (h >> 24)) & 0x0FFF;
}

}  // namespace

// ---- observer adapter ----------------------------------------------------------

class Keyboard::Observer : public KeyboardObserver {
public:
    explicit Observer(Keyboard& k) : k_(k) {}
    bool start(Callback cb) override { return k_.observerStart(std::move(cb)); }
    void stop() override { k_.observerStop(); }
    bool running() const override { return k_.running_; }
    bool setSwallowedKeys(const std::vector<int>& vks) override { return k_.observerSetSwallowed(vks); }
    bool isKeyDown(int vk) const override { return k_.observerKeyDown(vk); }

private:
    Keyboard& k_;
};

// ---- life cycle -----------------------------------------------------------------

Keyboard::Keyboard() : observer_(new Observer(*this)) {}

Keyboard::~Keyboard() {
    if (opened_) {
        observerStop();
        releaseAll();
        revertScratchKeys();
        removeWatches();
        XCloseDisplay(grab_);
        XCloseDisplay(dpy_);
    }
    keymap_.reset();
    if (compose_) xkb_compose_table_unref(compose_);
    if (ctx_) xkb_context_unref(ctx_);
    if (xcb_) xcb_disconnect(xcb_);
}

bool Keyboard::open() {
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
    const unsigned kbEvents = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(d, XkbUseCoreKbd, kbEvents, kbEvents);
    XkbSelectEventDetails(d, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    XSelectInput(d, rootWindow_, PropertyChangeMask);

    opened_ = true;
    openFailed_ = false;
    group_ = currentGroup();
    rebuildKeymap();
    lastLayout_ = layoutOf(group_);
    installWatches();
    return true;
}

_XDisplay* Keyboard::display() { return open() ? dpy_ : nullptr; }

void Keyboard::installWatches() {
    auto onReadable = +[](gint, GIOCondition, gpointer self) -> gboolean {
        static_cast<Keyboard*>(self)->pumpInternal(false);
        return G_SOURCE_CONTINUE;
    };
    watchMain_ = g_unix_fd_add(ConnectionNumber(dpy_), G_IO_IN, onReadable, this);
    watchGrab_ = g_unix_fd_add(ConnectionNumber(grab_), G_IO_IN, onReadable, this);
}

void Keyboard::removeWatches() {
    for (unsigned* id : {&watchMain_, &watchGrab_, &idleDrain_, &scratchTimer_}) {
        if (*id) g_source_remove(*id);
        *id = 0;
    }
}

void Keyboard::scheduleDrain() {
    if (!opened_ || idleDrain_ || pumping_) return;
    if (XQLength(dpy_) == 0 && XQLength(grab_) == 0 && !layoutCheck_ && !regrab_) return;
    idleDrain_ = g_idle_add(
        +[](gpointer self) -> gboolean {
            auto* k = static_cast<Keyboard*>(self);
            k->idleDrain_ = 0;
            k->pumpInternal(false);
            return G_SOURCE_REMOVE;
        },
        this);
}

// ---- events ---------------------------------------------------------------------

void Keyboard::pump() { pumpInternal(true); }

void Keyboard::pumpInternal(bool sync) {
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

void Keyboard::processQueued() {
    if (!opened_ || pumping_) return;
    // Keymap, group and layout-name changes are taken in at once so that the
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
        auto* k = reinterpret_cast<Keyboard*>(self);
        return e->type == k->xkbEventBase_ || e->type == MappingNotify ||
               (e->type == PropertyNotify && e->xproperty.atom == k->rulesAtom_);
    };
    while (XCheckIfEvent(dpy_, &ev, isLayoutEvent, reinterpret_cast<XPointer>(this))) dispatch(&ev);
    scheduleDrain();
}

void Keyboard::dispatch(void* xevent) {
    XEvent& ev = *static_cast<XEvent*>(xevent);
    if (ev.type == GenericEvent && ev.xcookie.extension == xiOpcode_) {
        if (XGetEventData(dpy_, &ev.xcookie)) {
            if (ev.xcookie.evtype == XI_RawKeyPress)
                handleRawKey(ev.xcookie.data, false);
            else if (ev.xcookie.evtype == XI_RawKeyRelease)
                handleRawKey(ev.xcookie.data, true);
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
            layoutCheck_ = true;
            regrab_ = true;
            break;
        case XkbStateNotify:
            if (static_cast<unsigned>(xe.state.group) != group_) {
                group_ = xe.state.group;
                layoutCheck_ = true;
                regrab_ = true;
            }
            break;
        default: break;
        }
        return;
    }
    if (ev.type == MappingNotify) {
        XRefreshKeyboardMapping(&ev.xmapping);
        keymapDirty_ = true;
        regrab_ = true;
        return;
    }
    if (ev.type == PropertyNotify && ev.xproperty.atom == rulesAtom_) {
        namesDirty_ = true;
        layoutCheck_ = true;
    }
}

void Keyboard::handleRawKey(const void* rawEvent, bool up) {
    const XIRawEvent* re = static_cast<const XIRawEvent*>(rawEvent);
    int kc = re->detail;
    if (kc < 8 || kc > 255) return;
    bool injected = false;
    int vk = 0, scan = 0;
    auto now = Clock::now();
    while (!pending_.empty() && now - pending_.front().when > kPendingLifetime) pending_.pop_front();
    if (xtestDevice_ < 0 || re->sourceid == xtestDevice_) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->keycode == kc && it->up == up) {
                injected = true;
                vk = it->vk;
                scan = it->scan;
                pending_.erase(pending_.begin(), it + 1);
                break;
            }
        }
    }
    // The server's auto-repeat of a key we hold counts as ours.
    if (!injected && !up && (re->flags & XIKeyRepeat) && held_[kc]) injected = true;
    Keymap* km = keymap_.get();
    if (!vk && km) vk = km->vkOfKeycode(kc);
    if (!scan) scan = scanFromEvdev(kc - 8, nullptr);
    // Our own events were entered in the table when they were sent.
    if (!injected && vk > 0 && vk < 256) down_[vk] = !up;
    if (running_ && callback_) {
        KeyboardObserver::Callback cb = callback_;
        cb(ObservedKey{vk, scan, up, injected});
    }
}

void Keyboard::afterEvents() {
    if (regrab_ && running_) {
        regrab_ = false;
        applyGrabs();
    }
    regrab_ = false;
    if (layoutCheck_) {
        layoutCheck_ = false;
        auto now = layoutOf(currentGroup());
        if (now != lastLayout_) {
            lastLayout_ = now;
            if (layoutHandler_) layoutHandler_();
        }
    }
}

// ---- keymap -----------------------------------------------------------------------

bool Keyboard::rebuildKeymap() {
    xkb_keymap* km = xkb_x11_keymap_new_from_device(ctx_, xcb_, xkbDevice_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!km) return false;
    keymap_ = std::make_unique<Keymap>(km, group_, compose_);
    xkb_keymap_unref(km);
    keymapDirty_ = false;
    return true;
}

Keymap* Keyboard::keymap() {
    if (!open()) return nullptr;
    processQueued();
    if (keymapDirty_ || !keymap_) {
        rebuildKeymap();
    } else if (keymap_->group() != group_ && group_ < xkb_keymap_num_layouts(keymap_->keymap())) {
        keymap_ = std::make_unique<Keymap>(keymap_->keymap(), group_, compose_);
    }
    return keymap_.get();
}

int Keyboard::keycodeFor(int vk, int scan, unsigned flags) {
    Keymap* km = keymap();
    if (!km) return 0;
    bool ext = (flags & KEY_EXTENDED) != 0 || ((scan >> 8) & 0xFF) == 0xE0;
    auto fromScan = [&]() {
        int evdev = scan ? evdevFromScan(scan, ext) : -1;
        return evdev > 0 && evdev + 8 < 256 ? evdev + 8 : 0;
    };
    // Generic modifiers: the scan code or the extended flag picks the side.
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        int kc = fromScan();
        int side = kc ? km->vkOfKeycode(kc) : 0;
        bool sameKind = (vk == VK_SHIFT && (side == VK_LSHIFT || side == VK_RSHIFT)) ||
                        (vk == VK_CONTROL && (side == VK_LCONTROL || side == VK_RCONTROL)) ||
                        (vk == VK_MENU && (side == VK_LMENU || side == VK_RMENU));
        if (sameKind) return kc;
        if (ext && vk == VK_CONTROL && km->keycodeOfVk(VK_RCONTROL)) return km->keycodeOfVk(VK_RCONTROL);
        if (ext && vk == VK_MENU && km->keycodeOfVk(VK_RMENU)) return km->keycodeOfVk(VK_RMENU);
    }
    // Extended Return is the keypad's Enter.
    if (vk == VK_RETURN && ext) {
        int kpEnter = 96 + 8;
        if (km->vkOfKeycode(kpEnter) == VK_RETURN) return kpEnter;
    }
    if (vk > 0 && vk < 256) {
        int kc = km->keycodeOfVk(vk);
        if (kc) return kc;
    }
    return fromScan();
}

// ---- injection ----------------------------------------------------------------------

bool Keyboard::sendKey(int vk, int scan, bool up, unsigned flags) {
    int kc = keycodeFor(vk, scan, flags);
    if (!kc) return false;
    int reportVk = vk > 0 && vk < 256 ? vk : keymap_->vkOfKeycode(kc);
    int reportScan = scan ? (scan & 0xFF) : scanFromEvdev(kc - 8, nullptr);
    return inject(kc, up, reportVk, reportScan);
}

bool Keyboard::inject(int kc, bool up, int vk, int scan) {
    bool swallowed = running_ && grabbed_.count(kc) != 0;
    if (swallowed && !up) {
        // Our own press of a swallowed key must reach the application.
        ungrabKey(kc);
        XSync(grab_, False);
    }
    // A keypad digit means the digit whatever the Num Lock state.
    bool numLockForKey = false;
    unsigned numMask = keymap_ ? keymap_->numMask() : 0;
    if (!up && isNumpadVk(vk) && numMask && !(lockedMods() & numMask)) {
        numLockForKey = true;
        XkbLockModifiers(dpy_, XkbUseCoreKbd, numMask, numMask);
    }
    XTestFakeKeyEvent(dpy_, kc, up ? False : True, CurrentTime);
    if (numLockForKey) XkbLockModifiers(dpy_, XkbUseCoreKbd, numMask, 0);
    held_[kc] = !up;
    g_heldKeys[kc] = up ? 0 : 1;
    std::uint64_t id = 0;
    if (running_) {
        if (vk > 0 && vk < 256) down_[vk] = !up;
        id = nextPendingId_++;
        pending_.push_back(Pending{id, kc, up, vk, scan, Clock::now()});
    }
    XSync(dpy_, False);
    if (swallowed && !up) grabKey(kc);
    if (id)
        waitForInjection(id);
    else
        scheduleDrain();
    return true;
}

void Keyboard::waitForInjection(std::uint64_t id) {
    if (pumping_) return;  // called from a callback: the running pump delivers it
    auto deadline = Clock::now() + kInjectionWait;
    for (;;) {
        pumpInternal(false);
        bool waiting =
            std::any_of(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
        if (!waiting) return;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

void Keyboard::releaseAll() {
    bool any = false;
    for (int kc = 8; kc < 256; ++kc) {
        if (held_[kc]) {
            XTestFakeKeyEvent(dpy_, kc, False, CurrentTime);
            held_[kc] = false;
            g_heldKeys[kc] = 0;
            any = true;
        }
    }
    if (any) XSync(dpy_, False);
}

std::vector<int> Keyboard::heldKeycodes() const {
    std::vector<int> out;
    for (int kc = 8; kc < 256; ++kc)
        if (held_[kc]) out.push_back(kc);
    return out;
}

bool Keyboard::installEmergencyRelease() {
    if (!open()) return false;
    if (!g_emergencyDisplay) g_emergencyDisplay = XOpenDisplay(DisplayString(dpy_));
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

// ---- look-ups ---------------------------------------------------------------------------

KeyScan Keyboard::charToKey(char16_t ch) {
    Keymap* km = keymap();
    if (!km || (ch >= 0xD800 && ch <= 0xDFFF)) return -1;
    return km->charToKey(ch);
}

KeyText Keyboard::keyToText(int vk, int scan, const KeyState& state) {
    Keymap* km = keymap();
    if (!km) return KeyText{};
    int kc = vk > 0 && vk < 256 ? km->keycodeOfVk(vk) : 0;
    if (!kc && scan) {
        int evdev = evdevFromScan(scan, false);
        if (evdev > 0 && evdev + 8 < 256) kc = evdev + 8;
    }
    if (!kc) return KeyText{};
    return km->translate(kc, Mods::fromKeyState(state));
}

int Keyboard::scanToVk(int scan) {
    Keymap* km = keymap();
    return km ? km->scanToVk(scan) : 0;
}

int Keyboard::vkToScan(int vk) {
    Keymap* km = keymap();
    return km ? km->vkToScan(vk) : 0;
}

bool Keyboard::isDeadKey(int vk, int shiftState) {
    Keymap* km = keymap();
    if (!km) return false;
    int kc = km->keycodeOfVk(vk);
    return kc && km->isDead(kc, Mods::fromShiftState(shiftState));
}

bool Keyboard::rightAltIsAltGr() {
    Keymap* km = keymap();
    return km && km->rightAltIsAltGr();
}

void Keyboard::clearDeadKeyState() {
    if (keymap_) keymap_->clearDeadKey();
}

unsigned Keyboard::lockedMods() {
    XkbStateRec st;
    if (XkbGetState(dpy_, XkbUseCoreKbd, &st) != Success) return 0;
    return st.locked_mods;
}

bool Keyboard::asyncKeyDown(int vk) {
    Keymap* km = keymap();
    if (!km) return false;
    bool down = false;
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) {
        Window r, c;
        int rx, ry, wx, wy;
        unsigned mask = 0;
        XQueryPointer(dpy_, rootWindow_, &r, &c, &rx, &ry, &wx, &wy, &mask);
        unsigned want = vk == VK_LBUTTON ? Button1Mask : vk == VK_RBUTTON ? Button3Mask : Button2Mask;
        down = (mask & want) != 0;
    } else {
        char keys[32];
        XQueryKeymap(dpy_, keys);
        for (int kc : km->keycodesOfVk(vk))
            if (keys[kc / 8] & (1 << (kc % 8))) down = true;
    }
    scheduleDrain();
    return down;
}

bool Keyboard::keyToggled(int vk) {
    Keymap* km = keymap();
    if (!km) return false;
    bool on = false;
    if (vk == VK_CAPITAL)
        on = (lockedMods() & km->lockMask()) != 0;
    else if (vk == VK_NUMLOCK)
        on = km->numMask() && (lockedMods() & km->numMask()) != 0;
    else if (vk == VK_SCROLL) {
        Bool state = False;
        int index = 0;
        if (XkbGetNamedIndicator(dpy_, XInternAtom(dpy_, "Scroll Lock", False), &index, &state, nullptr,
                                 nullptr))
            on = state;
    }
    scheduleDrain();
    return on;
}

RepeatSettings Keyboard::repeatSettings() {
    RepeatSettings r;
    if (!open()) return r;
    XkbDescPtr desc = XkbAllocKeyboard();
    if (desc) {
        if (XkbGetControls(dpy_, XkbRepeatKeysMask, desc) == Success && desc->ctrls) {
            if (desc->ctrls->repeat_delay) r.delayMs = desc->ctrls->repeat_delay;
            if (desc->ctrls->repeat_interval) r.intervalMs = desc->ctrls->repeat_interval;
        }
        XkbFreeKeyboard(desc, 0, True);
    }
    scheduleDrain();
    return r;
}

// ---- typing characters no key has ------------------------------------------------------------
//
// The technique of xdotool: a key code without symbols is given the wanted
// keysym, pressed and released.  An application translates a key event only
// when it reads it, with the keymap as it fetches it then, so:
//   - a code keeps its keysym for kScratchHold after its last character, and
//     the code whose last character lies furthest back is the one given a new
//     keysym; the codes keep their keysyms until a quiet spell;
//   - new keysyms are kScratchSpacing apart.  Xlib fetches the changed key
//     codes when it translates the next key event, and forgets keymap change
//     notices that arrive while that fetch is under way; the code of such a
//     notice would keep its old symbol (or none) in that application.

int Keyboard::scratchKeycodeFor(unsigned long keysym) {
    if (!scratchScanned_) {
        scratchScanned_ = true;
        int lo = 0, hi = 0, per = 0;
        XDisplayKeycodes(dpy_, &lo, &hi);
        hi = std::min(hi, 255);
        KeySym* map = XGetKeyboardMapping(dpy_, lo, hi - lo + 1, &per);
        if (map) {
            for (int kc = hi; kc >= lo && scratchCandidates_.size() < kScratchKeys; --kc) {
                bool empty = true;
                for (int j = 0; j < per; ++j)
                    if (map[(kc - lo) * per + j] != NoSymbol) empty = false;
                if (empty) scratchCandidates_.push_back(kc);
            }
            XFree(map);
        }
    }
    for (const auto& m : scratchMapped_) {
        if (m.second != keysym) continue;
        int per = 0;
        KeySym* cur = XGetKeyboardMapping(dpy_, m.first, 1, &per);
        bool still = cur && per > 0 && cur[0] == keysym;
        if (cur) XFree(cur);
        if (still) return m.first;
    }
    int kc = 0;
    auto lastUse = Clock::time_point::max();
    for (int c : scratchCandidates_) {
        if (held_[c]) continue;
        auto it = scratchUsed_.find(c);
        auto used = it == scratchUsed_.end() ? Clock::time_point::min() : it->second;
        if (used < lastUse) {
            kc = c;
            lastUse = used;
        }
    }
    if (!kc) return 0;
    auto waitUntil = [](Clock::time_point t) {
        auto left = t - Clock::now();
        if (left > Clock::duration::zero()) std::this_thread::sleep_for(left);
    };
    if (lastUse != Clock::time_point::min()) waitUntil(lastUse + kScratchHold);
    waitUntil(scratchLastChange_ + kScratchSpacing);
    KeySym syms[2] = {keysym, keysym};
    ErrorTrap trap(dpy_);
    XChangeKeyboardMapping(dpy_, kc, 2, syms, 1);
    if (trap.sync() != 0) return 0;
    scratchMapped_[kc] = keysym;
    scratchLastChange_ = Clock::now();
    return kc;
}

bool Keyboard::typeUnmappedChar(char32_t ch) {
    Keymap* km = keymap();
    if (!km) return false;
    xkb_keysym_t sym = xkb_utf32_to_keysym(ch);
    if (sym == XKB_KEY_NoSymbol || ch < 0x20 || ch == 0x7F) return false;
    int kc = scratchKeycodeFor(sym);
    if (!kc) return false;
    // Caps Lock would turn a cased letter into the other case; lift it for
    // the key.
    bool cased = xkb_keysym_to_upper(sym) != sym || xkb_keysym_to_lower(sym) != sym;
    unsigned lock = km->lockMask();
    bool lifted = cased && lock && (lockedMods() & lock);
    if (lifted) XkbLockModifiers(dpy_, XkbUseCoreKbd, lock, 0);
    bool ok = inject(kc, false, 0, 0) && inject(kc, true, 0, 0);
    scratchUsed_[kc] = Clock::now();
    if (lifted) {
        XkbLockModifiers(dpy_, XkbUseCoreKbd, lock, lock);
        XSync(dpy_, False);
    }
    scheduleScratchRevert();
    return ok;
}

void Keyboard::scheduleScratchRevert() {
    scratchLastUse_ = Clock::now();
    if (scratchTimer_) return;
    scratchTimer_ = g_timeout_add(
        500,
        +[](gpointer self) -> gboolean {
            auto* k = static_cast<Keyboard*>(self);
            if (Clock::now() - k->scratchLastUse_ < kScratchQuiet) return G_SOURCE_CONTINUE;
            k->scratchTimer_ = 0;
            k->revertScratchKeys();
            return G_SOURCE_REMOVE;
        },
        this);
}

void Keyboard::revertScratchKeys() {
    if (!opened_ || scratchMapped_.empty()) return;
    ErrorTrap trap(dpy_);
    for (auto it = scratchMapped_.begin(); it != scratchMapped_.end();) {
        if (held_[it->first]) {
            ++it;
            continue;
        }
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(dpy_, it->first, 1, &none, 1);
        it = scratchMapped_.erase(it);
    }
    trap.sync();
}

// ---- layout -------------------------------------------------------------------------------------

unsigned Keyboard::currentGroup() {
    if (!opened_) return 0;
    XkbStateRec st;
    if (XkbGetState(dpy_, XkbUseCoreKbd, &st) != Success) return group_;
    if (static_cast<unsigned>(st.group) != group_) {
        group_ = st.group;
        regrab_ = true;
    }
    return group_;
}

Keyboard::LayoutNames Keyboard::readLayoutNames() {
    LayoutNames out;
    XkbDescPtr desc = XkbAllocKeyboard();
    if (desc) {
        if (XkbGetNames(dpy_, XkbSymbolsNameMask, desc) == Success && desc->names && desc->names->symbols) {
            char* s = XGetAtomName(dpy_, desc->names->symbols);
            if (s) {
                parseSymbols(s, out.layouts, out.variants);
                XFree(s);
            }
        }
        XkbFreeKeyboard(desc, 0, True);
    }
    if (out.layouts.empty() || out.layouts[0].empty()) {
        // _XKB_RULES_NAMES: rules, model, layouts, variants, options.
        std::string prop = readStringProperty(dpy_, rootWindow_, rulesAtom_, XA_STRING);
        std::vector<std::string> fields;
        size_t start = 0;
        while (start < prop.size()) {
            size_t end = prop.find('\0', start);
            if (end == std::string::npos) end = prop.size();
            fields.push_back(prop.substr(start, end - start));
            start = end + 1;
        }
        if (fields.size() > 2 && !fields[2].empty()) {
            out.layouts = splitComma(fields[2]);
            out.variants = fields.size() > 3 ? splitComma(fields[3]) : std::vector<std::string>();
        }
    }
    return out;
}

std::pair<std::uint32_t, std::string> Keyboard::layoutOf(unsigned group) {
    if (namesDirty_) {
        names_ = readLayoutNames();
        namesDirty_ = false;
    }
    std::string name = group < names_.layouts.size() ? names_.layouts[group] : std::string();
    std::string variant = group < names_.variants.size() ? names_.variants[group] : std::string();
    if (name.empty() && !pumping_ && keymap()) {
        const char* n = xkb_keymap_layout_get_name(keymap_->keymap(), group);
        if (n) name = n;
    }
    if (name.empty()) return {0, std::string()};
    unsigned low = langIdOfLayout(name);
    if (!low) low = 0xF000 | hash12(name);
    unsigned high = variant.empty() ? low : (0xF000 | hash12(name + "(" + variant + ")"));
    return {(static_cast<std::uint32_t>(high) << 16) | low, name};
}

std::uint32_t Keyboard::currentLayoutId() {
    if (!open()) return 0;
    processQueued();
    std::uint32_t id = layoutOf(currentGroup()).first;
    scheduleDrain();
    return id;
}

std::string Keyboard::currentLayoutName() {
    if (!open()) return std::string();
    processQueued();
    std::string name = layoutOf(currentGroup()).second;
    scheduleDrain();
    return name;
}

void Keyboard::setLayoutChangeHandler(std::function<void()> handler) {
    layoutHandler_ = std::move(handler);
    if (open()) lastLayout_ = layoutOf(currentGroup());
}

// ---- observer ---------------------------------------------------------------------------------

KeyboardObserver& Keyboard::observer() { return *observer_; }

bool Keyboard::observerStart(KeyboardObserver::Callback cb) {
    Keymap* km = keymap();
    if (!km || xiOpcode_ < 0) return false;
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawKeyPress);
    XISetMask(mask, XI_RawKeyRelease);
    XIEventMask em;
    em.deviceid = XIAllMasterDevices;
    em.mask_len = sizeof mask;
    em.mask = mask;
    XISelectEvents(dpy_, rootWindow_, &em, 1);
    // Seed the table with what is down right now.
    std::fill(std::begin(down_), std::end(down_), false);
    char keys[32];
    XQueryKeymap(dpy_, keys);
    for (int kc = 8; kc < 256; ++kc) {
        if (!(keys[kc / 8] & (1 << (kc % 8)))) continue;
        int vk = km->vkOfKeycode(kc);
        if (vk) down_[vk] = true;
    }
    callback_ = std::move(cb);
    pending_.clear();
    running_ = true;
    applyGrabs();
    XSync(dpy_, False);
    scheduleDrain();
    return true;
}

void Keyboard::observerStop() {
    if (!running_) return;
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask em;
    em.deviceid = XIAllMasterDevices;
    em.mask_len = sizeof mask;
    em.mask = mask;
    XISelectEvents(dpy_, rootWindow_, &em, 1);
    for (int kc : grabbed_) ungrabKey(kc);
    grabbed_.clear();
    XSync(grab_, False);
    XSync(dpy_, False);
    running_ = false;
    callback_ = nullptr;
    pending_.clear();
}

bool Keyboard::observerSetSwallowed(const std::vector<int>& vks) {
    swallowVks_ = vks;
    if (!running_) return true;
    return applyGrabs();
}

bool Keyboard::observerKeyDown(int vk) const { return vk >= 0 && vk < 256 && down_[vk]; }

bool Keyboard::applyGrabs() {
    Keymap* km = keymap();
    if (!km) return false;
    bool ok = true;
    std::set<int> want;
    for (int vk : swallowVks_) {
        std::vector<int> kcs = km->keycodesOfVk(vk);
        if (kcs.empty()) ok = false;
        want.insert(kcs.begin(), kcs.end());
    }
    for (auto it = grabbed_.begin(); it != grabbed_.end();) {
        if (want.count(*it)) {
            ++it;
            continue;
        }
        ungrabKey(*it);
        it = grabbed_.erase(it);
    }
    for (int kc : want) {
        if (grabbed_.count(kc)) continue;
        if (grabKey(kc))
            grabbed_.insert(kc);
        else
            ok = false;
    }
    XSync(grab_, False);
    return ok;
}

bool Keyboard::grabKey(int kc) {
    Window root = DefaultRootWindow(grab_);
    {
        ErrorTrap trap(grab_);
        XGrabKey(grab_, kc, AnyModifier, root, False, GrabModeAsync, GrabModeAsync);
        if (trap.sync() == 0) return true;
    }
    // Another client grabs this key with some modifiers: take the plain key
    // with every combination of the lock modifiers.
    unsigned num = keymap_ ? keymap_->numMask() : Mod2Mask;
    const unsigned combos[] = {0u, static_cast<unsigned>(LockMask), num, LockMask | num};
    bool plain = false;
    for (unsigned mods : combos) {
        ErrorTrap trap(grab_);
        XGrabKey(grab_, kc, mods, root, False, GrabModeAsync, GrabModeAsync);
        if (trap.sync() == 0 && mods == 0) plain = true;
    }
    return plain;
}

void Keyboard::ungrabKey(int kc) {
    ErrorTrap trap(grab_);
    XUngrabKey(grab_, kc, AnyModifier, DefaultRootWindow(grab_));
    trap.sync();
}

}  // namespace x11

void releaseHeldKeysFromSignal() { x11::releaseHeldFromSignal(); }

}  // namespace platform
}  // namespace klavo
