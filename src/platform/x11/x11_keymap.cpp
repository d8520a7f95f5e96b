#include "platform/x11/x11_keymap.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cstring>

namespace klavo {
namespace platform {
namespace x11 {

namespace {

struct ScanPair {
    int scan;
    int evdev;
};

// E0-prefixed keys.
const ScanPair kExtendedScans[] = {
    {0x1C, 96},  {0x1D, 97},  {0x35, 98},  {0x37, 99},  {0x38, 100}, {0x45, 69},  {0x46, 119},
    {0x47, 102}, {0x48, 103}, {0x49, 104}, {0x4B, 105}, {0x4D, 106}, {0x4F, 107}, {0x50, 108},
    {0x51, 109}, {0x52, 110}, {0x53, 111}, {0x5B, 125}, {0x5C, 126}, {0x5D, 127}, {0x5E, 116},
    {0x5F, 142}, {0x63, 143}, {0x10, 165}, {0x19, 163}, {0x20, 113}, {0x21, 140}, {0x22, 164},
    {0x24, 166}, {0x2E, 114}, {0x30, 115}, {0x32, 172}, {0x65, 217}, {0x66, 156}, {0x67, 173},
    {0x68, 128}, {0x69, 159}, {0x6A, 158}, {0x6B, 157}, {0x6C, 155}, {0x6D, 226},
};

// Keys without prefix whose set-1 code differs from the evdev code.
const ScanPair kPlainScans[] = {
    {0x64, 183}, {0x65, 184}, {0x66, 185}, {0x67, 186}, {0x68, 187}, {0x69, 188},
    {0x6A, 189}, {0x6B, 190}, {0x6C, 191}, {0x6D, 192}, {0x6E, 193}, {0x76, 194},
    {0x70, 93},  {0x73, 89},  {0x79, 92},  {0x7B, 94},  {0x7D, 124}, {0x7E, 121},
};

bool plainRange(int evdev) { return evdev >= 1 && evdev <= 88 && evdev != 84 && evdev != 85; }

bool isMainBlock(int evdev) {
    return (evdev >= 2 && evdev <= 13) || (evdev >= 16 && evdev <= 27) || (evdev >= 30 && evdev <= 41) ||
           (evdev >= 43 && evdev <= 53) || evdev == 86 || evdev == 89 || evdev == 124;
}

struct SymVk {
    xkb_keysym_t sym;
    int vk;
};

const SymVk kFunctionKeys[] = {
    {XKB_KEY_BackSpace, vk::Back},
    {XKB_KEY_Tab, vk::Tab},
    {XKB_KEY_ISO_Left_Tab, vk::Tab},
    {XKB_KEY_Clear, vk::Clear},
    {XKB_KEY_Return, vk::Return},
    {XKB_KEY_KP_Enter, vk::Return},
    {XKB_KEY_Pause, vk::Pause},
    {XKB_KEY_Break, vk::Cancel},
    {XKB_KEY_Caps_Lock, vk::Capital},
    {XKB_KEY_Escape, vk::Escape},
    {XKB_KEY_space, vk::Space},
    {XKB_KEY_Prior, vk::Prior},
    {XKB_KEY_Next, vk::Next},
    {XKB_KEY_End, vk::End},
    {XKB_KEY_Home, vk::Home},
    {XKB_KEY_Left, vk::Left},
    {XKB_KEY_Up, vk::Up},
    {XKB_KEY_Right, vk::Right},
    {XKB_KEY_Down, vk::Down},
    {XKB_KEY_Select, vk::Select},
    {XKB_KEY_Execute, vk::Execute},
    {XKB_KEY_Print, vk::Snapshot},
    {XKB_KEY_Sys_Req, vk::Snapshot},
    {XKB_KEY_Insert, vk::Insert},
    {XKB_KEY_Delete, vk::Delete},
    {XKB_KEY_Help, vk::Help},
    {XKB_KEY_Super_L, vk::LWin},
    {XKB_KEY_Super_R, vk::RWin},
    {XKB_KEY_Menu, vk::Apps},
    {XKB_KEY_KP_Multiply, vk::Multiply},
    {XKB_KEY_KP_Add, vk::Add},
    {XKB_KEY_KP_Subtract, vk::Subtract},
    {XKB_KEY_KP_Divide, vk::Divide},
    {XKB_KEY_Num_Lock, vk::NumLock},
    {XKB_KEY_Scroll_Lock, vk::Scroll},
    {XKB_KEY_Shift_L, vk::LShift},
    {XKB_KEY_Shift_R, vk::RShift},
    {XKB_KEY_Control_L, vk::LControl},
    {XKB_KEY_Control_R, vk::RControl},
    {XKB_KEY_Alt_L, vk::LMenu},
    {XKB_KEY_Meta_L, vk::LMenu},
    {XKB_KEY_Alt_R, vk::RMenu},
    {XKB_KEY_Meta_R, vk::RMenu},
    {XKB_KEY_ISO_Level3_Shift, vk::RMenu},
    {XKB_KEY_Mode_switch, vk::RMenu},
    {XKB_KEY_XF86Back, vk::BrowserBack},
    {XKB_KEY_XF86Forward, vk::BrowserForward},
    {XKB_KEY_XF86Refresh, vk::BrowserRefresh},
    {XKB_KEY_XF86Reload, vk::BrowserRefresh},
    {XKB_KEY_XF86Stop, vk::BrowserStop},
    {XKB_KEY_XF86Search, vk::BrowserSearch},
    {XKB_KEY_XF86Favorites, vk::BrowserFavorites},
    {XKB_KEY_XF86HomePage, vk::BrowserHome},
    {XKB_KEY_XF86AudioMute, vk::VolumeMute},
    {XKB_KEY_XF86AudioLowerVolume, vk::VolumeDown},
    {XKB_KEY_XF86AudioRaiseVolume, vk::VolumeUp},
    {XKB_KEY_XF86AudioNext, vk::MediaNextTrack},
    {XKB_KEY_XF86AudioPrev, vk::MediaPrevTrack},
    {XKB_KEY_XF86AudioStop, vk::MediaStop},
    {XKB_KEY_XF86AudioPlay, vk::MediaPlayPause},
    {XKB_KEY_XF86AudioPause, vk::MediaPlayPause},
    {XKB_KEY_XF86Mail, vk::LaunchMail},
    {XKB_KEY_XF86AudioMedia, vk::LaunchMediaSelect},
    {XKB_KEY_XF86MyComputer, vk::LaunchApp1},
    {XKB_KEY_XF86Calculator, vk::LaunchApp2},
    {XKB_KEY_XF86Sleep, vk::Sleep},
};

// Where a virtual-key code lives when several keys carry it.
const std::pair<int, int> kCanonicalEvdev[] = {
    {vk::LShift, 42},  {vk::RShift, 54},  {vk::LControl, 29}, {vk::RControl, 97}, {vk::LMenu, 56},
    {vk::RMenu, 100},  {vk::LWin, 125},   {vk::RWin, 126},    {vk::Apps, 127},    {vk::Return, 28},
    {vk::Capital, 58}, {vk::NumLock, 69}, {vk::Scroll, 70},   {vk::Pause, 119},   {vk::Snapshot, 99},
    {vk::Home, 102},   {vk::Up, 103},     {vk::Prior, 104},   {vk::Left, 105},    {vk::Right, 106},
    {vk::End, 107},    {vk::Down, 108},   {vk::Next, 109},    {vk::Insert, 110},  {vk::Delete, 111},
    {vk::Tab, 15},     {vk::Back, 14},    {vk::Escape, 1},
};

// Free OEM codes for keys that neither a letter, the digit row nor the US
// position names.
const int kSpareVks[] = {vk::Oem8,       vk::OemAx,        vk::IcoHelp,      vk::Ico00,     vk::IcoClear,
                         vk::OemReset,   vk::OemJump,      vk::OemPa1,       vk::OemPa2,    vk::OemPa3,
                         vk::OemWsCtrl,  vk::OemCuSel,     vk::OemAttn,      vk::OemFinish, vk::OemCopy,
                         vk::OemAuto,    vk::OemEnlw,      vk::OemBackTab,   vk::AbntC1,    vk::AbntC2,
                         vk::OemFjJisho, vk::OemFjMasshou, vk::OemFjTouroku, vk::OemFjLoya, vk::OemFjRoya};

xkb_keysym_t level0Sym(xkb_keymap* km, xkb_state* st, int kc) {
    xkb_layout_index_t layout = xkb_state_key_get_layout(st, kc);
    if (layout == XKB_LAYOUT_INVALID) return XKB_KEY_NoSymbol;
    const xkb_keysym_t* syms = nullptr;
    int n = xkb_keymap_key_get_syms_by_level(km, kc, layout, 0, &syms);
    return n > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

void appendUtf8(std::u32string& out, const char* s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        char32_t c;
        int extra;
        if (*p < 0x80) {
            c = *p;
            extra = 0;
        } else if ((*p & 0xE0) == 0xC0) {
            c = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            c = *p & 0x0F;
            extra = 2;
        } else {
            c = *p & 0x07;
            extra = 3;
        }
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) c = (c << 6) | (*p & 0x3F);
        out.push_back(c);
    }
}

}  // namespace

int evdevFromScan(int scan, bool extended) {
    int prefix = (scan >> 8) & 0xFF;
    int code = scan & 0xFF;
    if (prefix == 0xE1) return 119;  // Pause (E1 1D 45)
    if (prefix == 0xE0) extended = true;
    if (code == 0) return -1;
    if (extended) {
        for (const auto& p : kExtendedScans)
            if (p.scan == code) return p.evdev;
        return -1;
    }
    if (plainRange(code)) return code;
    for (const auto& p : kPlainScans)
        if (p.scan == code) return p.evdev;
    return -1;
}

int scanFromEvdev(int evdev, bool* extended) {
    if (extended) *extended = false;
    if (plainRange(evdev)) return evdev;
    if (evdev == 119) return 0x45;  // Pause reports the Num Lock code, as on a PC
    for (const auto& p : kPlainScans)
        if (p.evdev == evdev) return p.scan;
    for (const auto& p : kExtendedScans)
        if (p.evdev == evdev) {
            if (extended) *extended = true;
            return p.scan;
        }
    return 0;
}

int usPositionVk(int evdev) {
    static const char* const rowTop = "QWERTYUIOP";
    static const char* const rowMid = "ASDFGHJKL";
    static const char* const rowLow = "ZXCVBNM";
    if (evdev >= 2 && evdev <= 10) return '1' + (evdev - 2);
    if (evdev == 11) return '0';
    if (evdev >= 16 && evdev <= 25) return rowTop[evdev - 16];
    if (evdev >= 30 && evdev <= 38) return rowMid[evdev - 30];
    if (evdev >= 44 && evdev <= 50) return rowLow[evdev - 44];
    switch (evdev) {
    case 12: return vk::OemMinus;
    case 13: return vk::OemPlus;
    case 26: return vk::Oem4;
    case 27: return vk::Oem6;
    case 39: return vk::Oem1;
    case 40: return vk::Oem7;
    case 41: return vk::Oem3;
    case 43: return vk::Oem5;
    case 51: return vk::OemComma;
    case 52: return vk::OemPeriod;
    case 53: return vk::Oem2;
    case 86: return vk::Oem102;
    case 89: return vk::AbntC1;
    default: return 0;
    }
}

int vkOfFunctionKeysym(xkb_keysym_t sym) {
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F24) return vk::F1 + static_cast<int>(sym - XKB_KEY_F1);
    for (const auto& e : kFunctionKeys)
        if (e.sym == sym) return e.vk;
    return 0;
}

bool isDeadKeysym(xkb_keysym_t sym) {
    return (sym >= 0xfe50 && sym <= 0xfe6f) || (sym >= 0xfe80 && sym <= 0xfe93);
}

char32_t deadKeySpacing(xkb_keysym_t sym) {
    switch (sym) {
    case XKB_KEY_dead_grave: return U'`';
    case XKB_KEY_dead_acute: return 0xB4;
    case XKB_KEY_dead_circumflex: return U'^';
    case XKB_KEY_dead_tilde: return U'~';
    case XKB_KEY_dead_macron: return 0xAF;
    case XKB_KEY_dead_breve: return 0x2D8;
    case XKB_KEY_dead_abovedot: return 0x2D9;
    case XKB_KEY_dead_diaeresis: return 0xA8;
    case XKB_KEY_dead_abovering: return 0xB0;
    case XKB_KEY_dead_doubleacute: return 0x2DD;
    case XKB_KEY_dead_caron: return 0x2C7;
    case XKB_KEY_dead_cedilla: return 0xB8;
    case XKB_KEY_dead_ogonek: return 0x2DB;
    case XKB_KEY_dead_iota: return 0x37A;
    case XKB_KEY_dead_voiced_sound: return 0x309B;
    case XKB_KEY_dead_semivoiced_sound: return 0x309C;
    case XKB_KEY_dead_belowdot: return 0x323;
    case XKB_KEY_dead_hook: return 0x309;
    case XKB_KEY_dead_horn: return 0x31B;
    case XKB_KEY_dead_stroke: return U'/';
    case XKB_KEY_dead_abovecomma: return 0x313;
    case XKB_KEY_dead_abovereversedcomma: return 0x314;
    case XKB_KEY_dead_doublegrave: return 0x30F;
    case XKB_KEY_dead_belowring: return 0x325;
    case XKB_KEY_dead_belowmacron: return 0x2CD;
    case XKB_KEY_dead_belowcircumflex: return 0x32D;
    case XKB_KEY_dead_belowtilde: return 0x330;
    case XKB_KEY_dead_belowbreve: return 0x32E;
    case XKB_KEY_dead_belowdiaeresis: return 0x324;
    case XKB_KEY_dead_invertedbreve: return 0x311;
    case XKB_KEY_dead_belowcomma: return 0x326;
    case XKB_KEY_dead_currency: return 0xA4;
    case XKB_KEY_dead_lowline: return U'_';
    case XKB_KEY_dead_aboveverticalline: return 0x2C8;
    case XKB_KEY_dead_belowverticalline: return 0x2CC;
    case XKB_KEY_dead_longsolidusoverlay: return 0x338;
    case XKB_KEY_dead_a: return U'a';
    case XKB_KEY_dead_A: return U'A';
    case XKB_KEY_dead_e: return U'e';
    case XKB_KEY_dead_E: return U'E';
    case XKB_KEY_dead_i: return U'i';
    case XKB_KEY_dead_I: return U'I';
    case XKB_KEY_dead_o: return U'o';
    case XKB_KEY_dead_O: return U'O';
    case XKB_KEY_dead_u: return U'u';
    case XKB_KEY_dead_U: return U'U';
    case XKB_KEY_dead_small_schwa: return 0x259;
    case XKB_KEY_dead_capital_schwa: return 0x18F;
    case XKB_KEY_dead_greek: return 0xB5;
    default: return 0;
    }
}

std::u16string toUtf16(const std::u32string& s) {
    std::u16string out;
    for (char32_t c : s) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

Mods Mods::fromKeyState(const KeyState& s) {
    auto down = [&](int vk) { return (s.keys[vk] & 0x80) != 0; };
    Mods m;
    m.shift = down(vk::Shift) || down(vk::LShift) || down(vk::RShift);
    m.ctrl = down(vk::Control) || down(vk::LControl) || down(vk::RControl);
    m.alt = down(vk::Menu) || down(vk::LMenu) || down(vk::RMenu);
    m.altGr = m.ctrl && m.alt;
    m.caps = (s.keys[vk::Capital] & 0x01) != 0;
    m.num = (s.keys[vk::NumLock] & 0x01) != 0;
    return m;
}

Mods Mods::fromShiftState(int bits) {
    Mods m;
    m.shift = (bits & 1) != 0;
    m.ctrl = (bits & 2) != 0;
    m.alt = (bits & 4) != 0;
    m.altGr = m.ctrl && m.alt;
    return m;
}

// ---- GroupKeymap -----------------------------------------------------------------

GroupKeymap::GroupKeymap(xkb_keymap* keymap, xkb_layout_index_t group, xkb_compose_table* compose)
    : keymap_(xkb_keymap_ref(keymap)), group_(group), state_(xkb_state_new(keymap)) {
    if (group_ >= xkb_keymap_num_layouts(keymap_)) group_ = 0;
    if (compose) compose_ = xkb_compose_state_new(compose, XKB_COMPOSE_STATE_NO_FLAGS);
    xkb_state_update_mask(state_, 0, 0, 0, 0, 0, group_);

    shiftMask_ = maskFromKey("Shift_L", false, XKB_MOD_NAME_SHIFT);
    ctrlMask_ = maskFromKey("Control_L", false, XKB_MOD_NAME_CTRL);
    altMask_ = maskFromKey("Alt_L", false, XKB_MOD_NAME_ALT);
    lockMask_ = maskFromKey("Caps_Lock", true, XKB_MOD_NAME_CAPS);
    numMask_ = maskFromKey("Num_Lock", true, XKB_MOD_NAME_NUM);
    level3Mask_ = maskFromKey("ISO_Level3_Shift", false, "Mod5");

    assignVks();

    int ralt = keycodeOfVk(vk::RMenu);
    if (ralt) {
        xkb_state* st = xkb_state_new(keymap_);
        xkb_state_update_mask(st, 0, 0, 0, 0, 0, group_);
        xkb_state_update_key(st, ralt, XKB_KEY_DOWN);
        xkb_mod_mask_t m = xkb_state_serialize_mods(st, XKB_STATE_MODS_EFFECTIVE);
        rightAltIsAltGr_ = level3Mask_ != 0 && (m & level3Mask_) == level3Mask_;
        xkb_state_unref(st);
    }
    buildCharTable();
}

GroupKeymap::~GroupKeymap() {
    if (compose_) xkb_compose_state_unref(compose_);
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
}

xkb_mod_mask_t GroupKeymap::maskFromKey(const char* keysymName, bool locked, const char* fallbackMod) const {
    xkb_keysym_t want = xkb_keysym_from_name(keysymName, XKB_KEYSYM_NO_FLAGS);
    xkb_keycode_t lo = xkb_keymap_min_keycode(keymap_), hi = xkb_keymap_max_keycode(keymap_);
    for (xkb_keycode_t kc = lo; kc <= hi && kc < 256; ++kc) {
        if (level0Sym(keymap_, state_, kc) != want) continue;
        xkb_state* st = xkb_state_new(keymap_);
        xkb_state_update_mask(st, 0, 0, 0, 0, 0, group_);
        xkb_state_update_key(st, kc, XKB_KEY_DOWN);
        if (locked) xkb_state_update_key(st, kc, XKB_KEY_UP);
        xkb_mod_mask_t m =
            xkb_state_serialize_mods(st, locked ? XKB_STATE_MODS_LOCKED : XKB_STATE_MODS_DEPRESSED);
        xkb_state_unref(st);
        if (m) return m;
    }
    xkb_mod_index_t idx = xkb_keymap_mod_get_index(keymap_, fallbackMod);
    return idx == XKB_MOD_INVALID ? 0 : (xkb_mod_mask_t(1) << idx);
}

void GroupKeymap::assignVks() {
    bool used[256] = {};
    xkb_keycode_t lo = std::max<xkb_keycode_t>(8, xkb_keymap_min_keycode(keymap_));
    xkb_keycode_t hi = std::min<xkb_keycode_t>(255, xkb_keymap_max_keycode(keymap_));
    xkb_keysym_t sym0[256] = {};
    for (xkb_keycode_t kc = lo; kc <= hi; ++kc) sym0[kc] = level0Sym(keymap_, state_, kc);

    auto give = [&](int kc, int vk) {
        vkOf_[kc] = vk;
        used[vk] = true;
    };
    // Keypad keys by their digit (whatever Num Lock says), then function keys.
    for (xkb_keycode_t kc = lo; kc <= hi; ++kc) {
        xkb_layout_index_t layout = xkb_state_key_get_layout(state_, kc);
        if (layout == XKB_LAYOUT_INVALID) continue;
        int vk = 0;
        xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, kc, layout);
        for (xkb_level_index_t l = 0; l < levels && !vk; ++l) {
            const xkb_keysym_t* syms = nullptr;
            int n = xkb_keymap_key_get_syms_by_level(keymap_, kc, layout, l, &syms);
            for (int i = 0; i < n && !vk; ++i) {
                if (syms[i] >= XKB_KEY_KP_0 && syms[i] <= XKB_KEY_KP_9)
                    vk = vk::Numpad0 + static_cast<int>(syms[i] - XKB_KEY_KP_0);
                else if (syms[i] == XKB_KEY_KP_Decimal || syms[i] == XKB_KEY_KP_Separator)
                    vk = vk::Decimal;
            }
        }
        if (!vk) vk = vkOfFunctionKeysym(sym0[kc]);
        if (vk) give(kc, vk);
    }
    // Latin letters of the main block by their unshifted character.
    for (xkb_keycode_t kc = lo; kc <= hi; ++kc) {
        if (vkOf_[kc] || !isMainBlock(kc - 8)) continue;
        xkb_keysym_t s = sym0[kc];
        int vk = 0;
        if (s >= XKB_KEY_a && s <= XKB_KEY_z)
            vk = 'A' + static_cast<int>(s - XKB_KEY_a);
        else if (s >= XKB_KEY_A && s <= XKB_KEY_Z)
            vk = 'A' + static_cast<int>(s - XKB_KEY_A);
        if (vk && !used[vk]) give(kc, vk);
    }
    // The digit row and the rest of the main block by their US position.
    for (xkb_keycode_t kc = lo; kc <= hi; ++kc) {
        if (vkOf_[kc] || !isMainBlock(kc - 8) || sym0[kc] == XKB_KEY_NoSymbol) continue;
        int vk = usPositionVk(kc - 8);
        if (vk && !used[vk]) give(kc, vk);
    }
    // Main-block keys that still type something get a spare code.
    size_t spare = 0;
    for (xkb_keycode_t kc = lo; kc <= hi; ++kc) {
        if (vkOf_[kc] || !isMainBlock(kc - 8) || sym0[kc] == XKB_KEY_NoSymbol) continue;
        if (!isDeadKeysym(sym0[kc]) && xkb_keysym_to_utf32(sym0[kc]) == 0) continue;
        while (spare < sizeof(kSpareVks) / sizeof(kSpareVks[0]) && used[kSpareVks[spare]]) ++spare;
        if (spare == sizeof(kSpareVks) / sizeof(kSpareVks[0])) break;
        give(kc, kSpareVks[spare]);
    }
    // Reverse map: the canonical place of a code wins, else the lowest key.
    for (xkb_keycode_t kc = hi; kc >= lo; --kc) {
        if (vkOf_[kc]) keycodeOf_[vkOf_[kc]] = kc;
        if (kc == lo) break;
    }
    for (const auto& c : kCanonicalEvdev) {
        int kc = c.second + 8;
        if (kc <= 255 && vkOf_[kc] == c.first) keycodeOf_[c.first] = kc;
    }
}

int GroupKeymap::vkOfKeycode(int keycode) const { return keycode >= 0 && keycode < 256 ? vkOf_[keycode] : 0; }

int GroupKeymap::keycodeOfVk(int vk) const {
    switch (vk) {
    case vk::Shift: vk = vk::LShift; break;
    case vk::Control: vk = vk::LControl; break;
    case vk::Menu: vk = vk::LMenu; break;
    default: break;
    }
    return vk > 0 && vk < 256 ? keycodeOf_[vk] : 0;
}

std::vector<int> GroupKeymap::keycodesOfVk(int vk) const {
    std::vector<int> out;
    int a = vk, b = vk;
    if (vk == vk::Shift) {
        a = vk::LShift;
        b = vk::RShift;
    }
    if (vk == vk::Control) {
        a = vk::LControl;
        b = vk::RControl;
    }
    if (vk == vk::Menu) {
        a = vk::LMenu;
        b = vk::RMenu;
    }
    for (int kc = 8; kc < 256; ++kc)
        if (vkOf_[kc] && (vkOf_[kc] == a || vkOf_[kc] == b)) out.push_back(kc);
    return out;
}

int GroupKeymap::scanToVk(int scan) const {
    int evdev = evdevFromScan(scan, false);
    return evdev > 0 && evdev + 8 < 256 ? vkOf_[evdev + 8] : 0;
}

int GroupKeymap::vkToScan(int vk) const {
    int kc = keycodeOfVk(vk);
    return kc ? scanFromEvdev(kc - 8, nullptr) : 0;
}

xkb_mod_mask_t GroupKeymap::maskOf(const Mods& m, bool* altGrOnly) const {
    bool altGr = m.altGr || (m.ctrl && m.alt);
    xkb_mod_mask_t mask = m.shift ? shiftMask_ : 0;
    if (altGr)
        mask |= level3Mask_;
    else {
        if (m.ctrl) mask |= ctrlMask_;
        if (m.alt) mask |= altMask_;
    }
    if (altGrOnly) *altGrOnly = altGr;
    return mask;
}

xkb_keysym_t GroupKeymap::keysym(int keycode, const Mods& m) const {
    bool altGr = false;
    xkb_mod_mask_t depressed = maskOf(m, &altGr);
    xkb_mod_mask_t locked = (m.caps ? lockMask_ : 0) | (m.num ? numMask_ : 0);
    xkb_layout_index_t layout = xkb_state_key_get_layout(state_, keycode);
    if (layout == XKB_LAYOUT_INVALID) return XKB_KEY_NoSymbol;
    if (altGr) {
        // Ctrl+Alt only counts where the key has a level of its own for AltGr.
        xkb_state_update_mask(state_, depressed & ~level3Mask_, 0, locked, 0, 0, group_);
        xkb_level_index_t without = xkb_state_key_get_level(state_, keycode, layout);
        xkb_state_update_mask(state_, depressed, 0, locked, 0, 0, group_);
        if (xkb_state_key_get_level(state_, keycode, layout) == without) return XKB_KEY_NoSymbol;
    } else {
        xkb_state_update_mask(state_, depressed, 0, locked, 0, 0, group_);
    }
    return xkb_state_key_get_one_sym(state_, keycode);
}

bool GroupKeymap::isDead(int keycode, const Mods& m) const { return isDeadKeysym(keysym(keycode, m)); }

std::u32string GroupKeymap::composed(xkb_keysym_t dead, xkb_keysym_t next) const {
    std::u32string out;
    if (!compose_) return out;
    xkb_compose_state_reset(compose_);
    xkb_compose_state_feed(compose_, dead);
    xkb_compose_state_feed(compose_, next);
    if (xkb_compose_state_get_status(compose_) == XKB_COMPOSE_COMPOSED) {
        char buf[64];
        if (xkb_compose_state_get_utf8(compose_, buf, sizeof buf) > 0) appendUtf8(out, buf);
    }
    xkb_compose_state_reset(compose_);
    return out;
}

KeyText GroupKeymap::translate(int keycode, const Mods& m) {
    KeyText r;
    if (keycode < 8 || keycode > 255) return r;
    xkb_keysym_t sym = keysym(keycode, m);  // leaves state_ set for this key
    if (sym == XKB_KEY_NoSymbol) return r;
    if (isDeadKeysym(sym)) {
        if (pendingDead_) {
            std::u32string c = composed(pendingDead_, sym);
            if (c.empty()) c = {deadKeySpacing(pendingDead_), deadKeySpacing(sym)};
            pendingDead_ = 0;
            r.text = toUtf16(c);
            return r;
        }
        pendingDead_ = sym;
        r.text = toUtf16(std::u32string(1, deadKeySpacing(sym)));
        r.dead = true;
        return r;
    }
    char32_t u = xkb_state_key_get_utf32(state_, keycode);
    if (sym == XKB_KEY_Delete || sym == XKB_KEY_KP_Delete) u = 0;
    if (sym == XKB_KEY_ISO_Left_Tab) u = U'\t';
    // Ctrl alone produces control characters only.
    if (m.ctrl && !m.alt && !m.altGr && u >= 0x20 && u != 0x7F) u = 0;
    if (!u) return r;
    std::u32string t(1, u);
    if (pendingDead_) {
        std::u32string c = composed(pendingDead_, sym);
        if (c.empty()) c = deadKeySpacing(pendingDead_) + t;
        pendingDead_ = 0;
        t = c;
    }
    r.text = toUtf16(t);
    return r;
}

void GroupKeymap::buildCharTable() {
    struct Combo {
        bool shift, altGr;
        int bits;
    };
    const Combo combos[] = {
        {false, false, 0}, {true, false, 0x100}, {false, true, 0x600}, {true, true, 0x700}};
    // Keys outside the keypad first, the keypad only for what nothing else types.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Combo& c : combos) {
            if (c.altGr && !rightAltIsAltGr_) continue;
            for (int kc = 8; kc < 256; ++kc) {
                int vk = vkOf_[kc];
                if (!vk) continue;
                bool keypad = (vk >= vk::Numpad0 && vk <= vk::Divide) || vk == vk::NumLock || (kc - 8 == 96);
                if (keypad != (pass == 1)) continue;
                Mods m;
                m.shift = c.shift;
                m.altGr = c.altGr;
                xkb_keysym_t sym = keysym(kc, m);
                if (sym == XKB_KEY_NoSymbol || isDeadKeysym(sym)) continue;
                char32_t u = xkb_keysym_to_utf32(sym);
                if (!u || u == 0x7F) continue;
                charKey_.emplace(u, vk | c.bits);
            }
        }
    }
    // Control characters: Ctrl+Return for line feed, Ctrl+letter for the rest.
    if (keycodeOfVk(vk::Return)) charKey_.emplace(U'\n', 0x200 | vk::Return);
    for (char32_t c = 1; c <= 26; ++c) {
        auto it = charKey_.find(U'a' + c - 1);
        if (it != charKey_.end() && (it->second & 0xFF00) == 0)
            charKey_.emplace(c, 0x200 | (it->second & 0xFF));
    }
}

KeyScan GroupKeymap::charToKey(char32_t ch) const {
    auto it = charKey_.find(ch);
    return it == charKey_.end() ? -1 : it->second;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
