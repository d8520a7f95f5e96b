#include "platform/x11/x11_key_injection.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <thread>

#include "platform/x11/x11_emergency_release.h"
#include "platform/x11/x11_input_observer.h"
#include "platform/x11/x11_key_guard.h"
#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_system.h"

namespace klavo {
namespace platform {
namespace x11 {

namespace {

bool isNumpadVk(int vk) { return (vk >= vk::Numpad0 && vk <= vk::Numpad9) || vk == vk::Decimal; }

}  // namespace

X11KeyInjection::X11KeyInjection(Connection& c, X11InputObserver& observer)
    : c_(c),
      observer_(observer),
      scratch_(c, [this](int kc) { return inject(kc, false, 0, 0) && inject(kc, true, 0, 0); }),
      guard_([this](const std::vector<int>& keycodes) { forgetReleased(keycodes); }) {}

X11KeyInjection::~X11KeyInjection() {
    if (c_.opened()) releaseAll();
}

int X11KeyInjection::keycodeFor(int vk, int scan, unsigned flags) {
    GroupKeymap* km = c_.keymap();
    if (!km) return 0;
    bool ext = (flags & KEY_EXTENDED) != 0 || ((scan >> 8) & 0xFF) == 0xE0;
    auto fromScan = [&]() {
        int evdev = scan ? evdevFromScan(scan, ext) : -1;
        return evdev > 0 && evdev + 8 < 256 ? evdev + 8 : 0;
    };
    // Generic modifiers: the scan code or the extended flag picks the side.
    if (vk == vk::Shift || vk == vk::Control || vk == vk::Menu) {
        int kc = fromScan();
        int side = kc ? km->vkOfKeycode(kc) : 0;
        bool sameKind = (vk == vk::Shift && (side == vk::LShift || side == vk::RShift)) ||
                        (vk == vk::Control && (side == vk::LControl || side == vk::RControl)) ||
                        (vk == vk::Menu && (side == vk::LMenu || side == vk::RMenu));
        if (sameKind) return kc;
        if (ext && vk == vk::Control && km->keycodeOfVk(vk::RControl)) return km->keycodeOfVk(vk::RControl);
        if (ext && vk == vk::Menu && km->keycodeOfVk(vk::RMenu)) return km->keycodeOfVk(vk::RMenu);
    }
    // Extended Return is the keypad's Enter.
    if (vk == vk::Return && ext) {
        int kpEnter = 96 + 8;
        if (km->vkOfKeycode(kpEnter) == vk::Return) return kpEnter;
    }
    if (vk > 0 && vk < 256) {
        int kc = km->keycodeOfVk(vk);
        if (kc) return kc;
    }
    return fromScan();
}

bool X11KeyInjection::sendKey(int vk, int scan, bool up, unsigned flags) {
    int kc = keycodeFor(vk, scan, flags);
    if (!kc) return false;
    int reportVk = vk > 0 && vk < 256 ? vk : c_.cachedKeymap()->vkOfKeycode(kc);
    int reportScan = scan ? (scan & 0xFF) : scanFromEvdev(kc - 8, nullptr);
    return inject(kc, up, reportVk, reportScan);
}

bool X11KeyInjection::inject(int kc, bool up, int vk, int scan) {
    bool swallowed = observer_.running() && observer_.grabbed(kc);
    if (swallowed && !up) {
        // Our own press of a swallowed key must reach the application.
        observer_.ungrabKey(kc);
        XSync(c_.grabDisplay(), False);
    }
    // A keypad digit means the digit whatever the Num Lock state.
    bool numLockForKey = false;
    GroupKeymap* km = c_.cachedKeymap();
    unsigned numMask = km ? km->numMask() : 0;
    if (!up && isNumpadVk(vk) && numMask && !(c_.lockedMods() & numMask)) {
        numLockForKey = true;
        XkbLockModifiers(c_.display(), XkbUseCoreKbd, numMask, numMask);
    }
    XTestFakeKeyEvent(c_.display(), kc, up ? False : True, CurrentTime);
    if (numLockForKey) XkbLockModifiers(c_.display(), XkbUseCoreKbd, numMask, 0);
    c_.setHeld(kc, !up);
    noteHeldForSignal(kc, !up);
    guard_.heldChanged(heldKeycodes());
    std::uint64_t id = observer_.expectInjected(kc, up, vk, scan);
    XSync(c_.display(), False);
    if (swallowed && !up) observer_.grabKey(kc);
    if (id)
        observer_.waitForInjection(id);
    else
        c_.settle();
    return true;
}

void X11KeyInjection::releaseAll() {
    bool any = false;
    for (int kc = 8; kc < 256; ++kc) {
        if (c_.held(kc)) {
            XTestFakeKeyEvent(c_.display(), kc, False, CurrentTime);
            c_.setHeld(kc, false);
            noteHeldForSignal(kc, false);
            any = true;
        }
    }
    if (any) XSync(c_.display(), False);
    guard_.heldChanged({});
}

void X11KeyInjection::forgetReleased(const std::vector<int>& keycodes) {
    for (int kc : keycodes) {
        c_.setHeld(kc, false);
        noteHeldForSignal(kc, false);
        observer_.forgetKey(kc);
    }
}

std::vector<int> X11KeyInjection::heldKeycodes() const {
    std::vector<int> out;
    for (int kc = 8; kc < 256; ++kc)
        if (c_.held(kc)) out.push_back(kc);
    return out;
}

bool X11KeyInjection::asyncKeyDown(int vk) {
    GroupKeymap* km = c_.keymap();
    if (!km) return false;
    bool down = false;
    if (vk == vk::LButton || vk == vk::RButton || vk == vk::MButton) {
        Window r, c;
        int rx, ry, wx, wy;
        unsigned mask = 0;
        XQueryPointer(c_.display(), c_.root(), &r, &c, &rx, &ry, &wx, &wy, &mask);
        unsigned want = vk == vk::LButton ? Button1Mask : vk == vk::RButton ? Button3Mask : Button2Mask;
        down = (mask & want) != 0;
    } else {
        char keys[32];
        XQueryKeymap(c_.display(), keys);
        for (int kc : km->keycodesOfVk(vk))
            if (keys[kc / 8] & (1 << (kc % 8))) down = true;
    }
    c_.settle();
    return down;
}

RepeatSettings X11KeyInjection::repeatSettings() {
    RepeatSettings r;
    if (!c_.open()) return r;
    XkbDescPtr desc = XkbAllocKeyboard();
    if (desc) {
        if (XkbGetControls(c_.display(), XkbRepeatKeysMask, desc) == Success && desc->ctrls) {
            if (desc->ctrls->repeat_delay) r.delayMs = desc->ctrls->repeat_delay;
            if (desc->ctrls->repeat_interval) r.intervalMs = desc->ctrls->repeat_interval;
        }
        XkbFreeKeyboard(desc, 0, True);
    }
    c_.settle();
    return r;
}

void X11KeyInjection::sleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool X11KeyInjection::typeUnmappedChar(char32_t ch) { return scratch_.type(ch); }

bool X11KeyInjection::installEmergencyRelease() {
    if (!c_.open()) return false;
    return x11::installEmergencyRelease(DisplayString(c_.display()));
}

int X11KeyInjection::releaseStrayKeys() {
    const char* name = std::getenv("DISPLAY");
    return name && *name ? releaseKeysHeldByXTest(name) : -1;
}

bool X11KeyInjection::startKeyGuard() { return guard_.start(sys::programPath()); }

}  // namespace x11
}  // namespace platform
}  // namespace klavo
