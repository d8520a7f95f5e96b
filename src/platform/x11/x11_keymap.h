// Keyboard tables of the X11 backend: PC scan codes, Linux key codes and the
// virtual-key codes the rest of the program speaks, derived from an
// xkbcommon keymap.
//
// X11 knows key codes (Linux evdev code + 8) and keysyms.  The program, like
// the keyboards it describes, thinks in PC set-1 scan codes and virtual-key
// codes.  This file maps between the two:
//   - scan code <-> key code: the main block's set-1 codes equal the evdev
//     codes; the E0-prefixed keys and a few others come from a table;
//   - key code -> virtual-key code: non-character keys by their keysym
//     (Shift_L is 0xA0, F1 is 0x70, keypad keys are vk::Numpad*), character
//     keys of the main block by their unshifted keysym when it is a Latin
//     letter, the digit row by position, and everything else by the place of
//     the key on a US keyboard (vk::Oem*); keys left over get a free OEM code.
// The derivation depends on the keymap and on the active group, so a GroupKeymap
// is rebuilt whenever either changes.
#pragma once

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "common/key_codes.h"
#include "platform/platform_types.h"

namespace klavo {
namespace platform {
namespace x11 {

// ---- layout-independent tables ----------------------------------------------

// Linux evdev code of a set-1 scan code.  scan may carry 0xE0 (or 0xE1 for
// Pause) in its high byte; extended adds the E0 prefix.  -1 when unknown.
int evdevFromScan(int scan, bool extended);
// Set-1 scan code (low byte) of an evdev code; *extended tells whether the key
// has the E0 prefix.  0 when the key has no scan code.
int scanFromEvdev(int evdev, bool* extended);
// Virtual-key code of the key at this place on a US keyboard (main block
// character keys only), else 0.
int usPositionVk(int evdev);
// Virtual-key code of a non-character keysym (Shift_L, F1, Home, ...), else 0.
int vkOfFunctionKeysym(xkb_keysym_t sym);
bool isDeadKeysym(xkb_keysym_t sym);
// The character a dead key shows on its own ("^" for dead_circumflex).
char32_t deadKeySpacing(xkb_keysym_t sym);

// Modifier state of a translation, in the program's terms.
struct Mods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool altGr = false;  // also implied by ctrl && alt
    bool caps = false;   // Caps Lock on
    bool num = false;    // Num Lock on
    static Mods fromKeyState(const KeyState& s);
    static Mods fromShiftState(int bits);  // charToKey's high byte
};

// ---- one keymap in one group --------------------------------------------------

class GroupKeymap {
public:
    // Takes a reference to keymap and compose (compose may be null).
    GroupKeymap(xkb_keymap* keymap, xkb_layout_index_t group, xkb_compose_table* compose);
    ~GroupKeymap();
    GroupKeymap(const GroupKeymap&) = delete;
    GroupKeymap& operator=(const GroupKeymap&) = delete;

    xkb_keymap* keymap() const { return keymap_; }
    xkb_layout_index_t group() const { return group_; }

    int vkOfKeycode(int keycode) const;
    // The key code that sendKey() uses for vk (generic Shift/Ctrl/Alt give the
    // left key); 0 when the keymap has none.
    int keycodeOfVk(int vk) const;
    // Every key code with this virtual-key code (generic codes include both
    // sides).
    std::vector<int> keycodesOfVk(int vk) const;
    int scanToVk(int scan) const;
    int vkToScan(int vk) const;

    KeyScan charToKey(char32_t ch) const;
    xkb_keysym_t keysym(int keycode, const Mods& m) const;
    bool isDead(int keycode, const Mods& m) const;
    // ToUnicode-like translation with a pending dead key (see KeyText).
    KeyText translate(int keycode, const Mods& m);
    void clearDeadKey() { pendingDead_ = 0; }
    bool deadKeyPending() const { return pendingDead_ != 0; }

    // Real modifier masks of this keymap.
    xkb_mod_mask_t shiftMask() const { return shiftMask_; }
    xkb_mod_mask_t lockMask() const { return lockMask_; }
    xkb_mod_mask_t ctrlMask() const { return ctrlMask_; }
    xkb_mod_mask_t altMask() const { return altMask_; }
    xkb_mod_mask_t numMask() const { return numMask_; }
    xkb_mod_mask_t level3Mask() const { return level3Mask_; }
    // Whether the key sent for vk::RMenu selects the third level.
    bool rightAltIsAltGr() const { return rightAltIsAltGr_; }

private:
    xkb_mod_mask_t maskOf(const Mods& m, bool* altGrOnly) const;
    xkb_mod_mask_t maskFromKey(const char* keysymName, bool locked, const char* fallbackMod) const;
    std::u32string composed(xkb_keysym_t dead, xkb_keysym_t next) const;
    void assignVks();
    void buildCharTable();

    xkb_keymap* keymap_;
    xkb_layout_index_t group_;
    xkb_state* state_;  // scratch state, group locked to group_
    xkb_compose_state* compose_ = nullptr;
    xkb_mod_mask_t shiftMask_ = 0, lockMask_ = 0, ctrlMask_ = 0, altMask_ = 0, numMask_ = 0, level3Mask_ = 0;
    bool rightAltIsAltGr_ = false;
    int vkOf_[256] = {};
    int keycodeOf_[256] = {};
    std::unordered_map<char32_t, KeyScan> charKey_;
    xkb_keysym_t pendingDead_ = 0;
};

std::u16string toUtf16(const std::u32string& s);

}  // namespace x11
}  // namespace platform
}  // namespace klavo
