/*
 * Answers the platform's keymap questions from the connection's GroupKeymap for the active group,
 * and reports layout and lock changes it hears about as a connection listener. Every look-up gives
 * a neutral result (-1, 0, false or empty text) while the connection has no keymap. A layout is
 * tracked as the (identifier, name) pair of the current group, and its handler runs only when that
 * pair changes.
 */
#include "platform/x11/x11_keymap_role.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "platform/x11/x11_keymap.h"

namespace klavo {
namespace platform {
namespace x11 {

// Registering here lets changed() see keymap, group, name and lock changes for the whole life of
// this object.
X11Keymap::X11Keymap(Connection& c) : c_(c) { c_.addListener(this); }

void X11Keymap::changed(const Changes& c) {
    if (c.keymap || c.group || c.names) {
        // A reload that keeps the same layout in the current group leaves the pair equal, so the
        // handler does not run.
        auto now = c_.layoutOf(c_.currentGroup());
        if (now != lastLayout_) {
            lastLayout_ = now;
            if (layoutHandler_) layoutHandler_();
        }
    }
    if (c.locks && lockHandler_) {
        std::function<void()> h = lockHandler_;  // the handler may replace itself
        h();
    }
}

void X11Keymap::setLockStateChangeHandler(std::function<void()> handler) {
    lockHandler_ = std::move(handler);
    // Lock changes only arrive once the connection is open.
    c_.open();
}

// ---- look-ups ---------------------------------------------------------------------------

KeyScan X11Keymap::charToKey(char16_t ch) {
    GroupKeymap* km = c_.keymap();
    // A lone UTF-16 surrogate half names no character, so it gets -1 like a missing keymap.
    if (!km || (ch >= 0xD800 && ch <= 0xDFFF)) return -1;
    return km->charToKey(ch);
}

KeyText X11Keymap::keyToText(int vk, int scan, const KeyState& state) {
    GroupKeymap* km = c_.keymap();
    if (!km) return KeyText{};
    int kc = vk > 0 && vk < 256 ? km->keycodeOfVk(vk) : 0;
    // Without a key code for vk, the scan code is used; e.g. scan 0x1E gives evdev 30 and key code
    // 38, and codes of 256 or more are dropped.
    if (!kc && scan) {
        int evdev = evdevFromScan(scan, false);
        if (evdev > 0 && evdev + 8 < 256) kc = evdev + 8;
    }
    if (!kc) return KeyText{};
    return km->translate(kc, Mods::fromKeyState(state));
}

int X11Keymap::scanToVk(int scan) {
    GroupKeymap* km = c_.keymap();
    return km ? km->scanToVk(scan) : 0;
}

int X11Keymap::vkToScan(int vk) {
    GroupKeymap* km = c_.keymap();
    return km ? km->vkToScan(vk) : 0;
}

bool X11Keymap::isDeadKey(int vk, int shiftState) {
    GroupKeymap* km = c_.keymap();
    if (!km) return false;
    int kc = km->keycodeOfVk(vk);
    return kc && km->isDead(kc, Mods::fromShiftState(shiftState));
}

bool X11Keymap::rightAltIsAltGr() {
    GroupKeymap* km = c_.keymap();
    return km && km->rightAltIsAltGr();
}

void X11Keymap::clearDeadKeyState() {
    if (c_.cachedKeymap()) c_.cachedKeymap()->clearDeadKey();
}

bool X11Keymap::keyToggled(int vk) {
    GroupKeymap* km = c_.keymap();
    if (!km) return false;
    bool on = false;
    // Caps and Num Lock come from the locked modifiers; a keymap without a Num Lock mask reports
    // it off.
    if (vk == vk::Capital)
        on = (c_.lockedMods() & km->lockMask()) != 0;
    else if (vk == vk::NumLock)
        on = km->numMask() && (c_.lockedMods() & km->numMask()) != 0;
    else if (vk == vk::Scroll) {
        Bool state = False;
        int index = 0;
        // Scroll Lock has no mask here, so the server's named indicator is read; if that fails it
        // stays off.
        if (XkbGetNamedIndicator(c_.display(), XInternAtom(c_.display(), "Scroll Lock", False), &index,
                                 &state, nullptr, nullptr))
            on = state;
    }
    c_.settle();
    return on;
}

std::uint32_t X11Keymap::currentLayoutId() {
    if (!c_.open()) return 0;
    // Queued events are handled first so the group and names read below take them into account.
    c_.processQueued();
    std::uint32_t id = c_.layoutOf(c_.currentGroup()).first;
    c_.settle();
    return id;
}

std::string X11Keymap::currentLayoutName() {
    if (!c_.open()) return std::string();
    c_.processQueued();
    std::string name = c_.layoutOf(c_.currentGroup()).second;
    c_.settle();
    return name;
}

void X11Keymap::setLayoutChangeHandler(std::function<void()> handler) {
    layoutHandler_ = std::move(handler);
    // The first change is then compared with the layout current now, not with an empty pair.
    if (c_.open()) lastLayout_ = c_.layoutOf(c_.currentGroup());
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
