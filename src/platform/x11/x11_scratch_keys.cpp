#include "platform/x11/x11_scratch_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <glib.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <thread>

#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_util.h"

namespace klavo {
namespace platform {
namespace x11 {

namespace {

using Clock = std::chrono::steady_clock;

// Scratch key codes are given back after this much quiet.
constexpr auto kScratchQuiet = std::chrono::seconds(2);
constexpr size_t kScratchKeys = 16;
// A scratch code keeps its keysym at least this long after it typed a
// character, and two scratch codes get new keysyms at least kScratchSpacing
// apart (see keycodeFor()).
constexpr auto kScratchHold = std::chrono::milliseconds(100);
constexpr auto kScratchSpacing = std::chrono::milliseconds(10);

}  // namespace

ScratchKeys::~ScratchKeys() {
    revert();
    if (timer_) g_source_remove(timer_);
}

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

int ScratchKeys::keycodeFor(unsigned long keysym) {
    if (!scanned_) {
        scanned_ = true;
        int lo = 0, hi = 0, per = 0;
        XDisplayKeycodes(c_.display(), &lo, &hi);
        hi = std::min(hi, 255);
        KeySym* map = XGetKeyboardMapping(c_.display(), lo, hi - lo + 1, &per);
        if (map) {
            for (int kc = hi; kc >= lo && candidates_.size() < kScratchKeys; --kc) {
                bool empty = true;
                for (int j = 0; j < per; ++j)
                    if (map[(kc - lo) * per + j] != NoSymbol) empty = false;
                if (empty) candidates_.push_back(kc);
            }
            XFree(map);
        }
    }
    for (const auto& m : mapped_) {
        if (m.second != keysym) continue;
        int per = 0;
        KeySym* cur = XGetKeyboardMapping(c_.display(), m.first, 1, &per);
        bool still = cur && per > 0 && cur[0] == keysym;
        if (cur) XFree(cur);
        if (still) return m.first;
    }
    int kc = 0;
    auto lastUse = Clock::time_point::max();
    for (int c : candidates_) {
        if (c_.held(c)) continue;
        auto it = used_.find(c);
        auto used = it == used_.end() ? Clock::time_point::min() : it->second;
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
    waitUntil(lastChange_ + kScratchSpacing);
    KeySym syms[2] = {keysym, keysym};
    ErrorTrap trap(c_.display());
    XChangeKeyboardMapping(c_.display(), kc, 2, syms, 1);
    if (trap.sync() != 0) return 0;
    mapped_[kc] = keysym;
    lastChange_ = Clock::now();
    return kc;
}

bool ScratchKeys::type(char32_t ch) {
    GroupKeymap* km = c_.keymap();
    if (!km) return false;
    xkb_keysym_t sym = xkb_utf32_to_keysym(ch);
    if (sym == XKB_KEY_NoSymbol || ch < 0x20 || ch == 0x7F) return false;
    int kc = keycodeFor(sym);
    if (!kc) return false;
    // Caps Lock would turn a cased letter into the other case; lift it for
    // the key.
    bool cased = xkb_keysym_to_upper(sym) != sym || xkb_keysym_to_lower(sym) != sym;
    unsigned lock = km->lockMask();
    bool lifted = cased && lock && (c_.lockedMods() & lock);
    if (lifted) XkbLockModifiers(c_.display(), XkbUseCoreKbd, lock, 0);
    bool ok = tap_(kc);
    used_[kc] = Clock::now();
    if (lifted) {
        XkbLockModifiers(c_.display(), XkbUseCoreKbd, lock, lock);
        XSync(c_.display(), False);
    }
    scheduleRevert();
    return ok;
}

void ScratchKeys::scheduleRevert() {
    lastUse_ = Clock::now();
    if (timer_) return;
    timer_ = g_timeout_add(
        500,
        +[](gpointer self) -> gboolean {
            auto* k = static_cast<ScratchKeys*>(self);
            if (Clock::now() - k->lastUse_ < kScratchQuiet) return G_SOURCE_CONTINUE;
            k->timer_ = 0;
            k->revert();
            return G_SOURCE_REMOVE;
        },
        this);
}

void ScratchKeys::revert() {
    if (!c_.opened() || mapped_.empty()) return;
    ErrorTrap trap(c_.display());
    for (auto it = mapped_.begin(); it != mapped_.end();) {
        if (c_.held(it->first)) {
            ++it;
            continue;
        }
        KeySym none = NoSymbol;
        XChangeKeyboardMapping(c_.display(), it->first, 1, &none, 1);
        it = mapped_.erase(it);
    }
    trap.sync();
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
