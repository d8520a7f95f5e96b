// The key codes and flag names every part of Klavo speaks: virtual-key codes
// (the platform's key vocabulary, 1..255), the program keys of the layouts
// (0x400 and up), the key flags of a keyboard key and the modifier bits of the
// combined character look-up.  Nothing else defines its own names for these
// numbers.
#pragma once

#include <cstdint>
#include <vector>

// Virtual-key codes.  Letters and digits have the code of their upper-case
// character ('A' = 0x41, '0' = 0x30) and have no names of their own.
namespace vk {
enum : int {
    LButton = 0x01,
    RButton = 0x02,
    Cancel = 0x03,  // Ctrl+Break
    MButton = 0x04,
    Back = 0x08,
    Tab = 0x09,
    Clear = 0x0C,
    Return = 0x0D,
    Shift = 0x10,
    Control = 0x11,
    Menu = 0x12,  // Alt
    Pause = 0x13,
    Capital = 0x14,  // Caps Lock
    Escape = 0x1B,
    Space = 0x20,
    Prior = 0x21,  // Page Up
    Next = 0x22,   // Page Down
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Select = 0x29,
    Execute = 0x2B,
    Snapshot = 0x2C,  // Print Screen
    Insert = 0x2D,
    Delete = 0x2E,
    Help = 0x2F,
    LWin = 0x5B,
    RWin = 0x5C,
    Apps = 0x5D,  // context menu key
    Sleep = 0x5F,
    Numpad0 = 0x60,
    Numpad1 = 0x61,
    Numpad2 = 0x62,
    Numpad3 = 0x63,
    Numpad4 = 0x64,
    Numpad5 = 0x65,
    Numpad6 = 0x66,
    Numpad7 = 0x67,
    Numpad8 = 0x68,
    Numpad9 = 0x69,
    Multiply = 0x6A,
    Add = 0x6B,
    Separator = 0x6C,
    Subtract = 0x6D,
    Decimal = 0x6E,
    Divide = 0x6F,
    F1 = 0x70,
    F2 = 0x71,
    F3 = 0x72,
    F4 = 0x73,
    F5 = 0x74,
    F6 = 0x75,
    F7 = 0x76,
    F8 = 0x77,
    F9 = 0x78,
    F10 = 0x79,
    F11 = 0x7A,
    F12 = 0x7B,
    F24 = 0x87,
    NumLock = 0x90,
    Scroll = 0x91,
    // Codes the system leaves to keyboard makers; the X11 backend gives them
    // to keys that no other code names.
    OemFjJisho = 0x92,
    OemFjMasshou = 0x93,
    OemFjTouroku = 0x94,
    OemFjLoya = 0x95,
    OemFjRoya = 0x96,
    LShift = 0xA0,
    RShift = 0xA1,
    LControl = 0xA2,
    RControl = 0xA3,
    LMenu = 0xA4,  // left Alt
    RMenu = 0xA5,  // right Alt (AltGr)
    BrowserBack = 0xA6,
    BrowserForward = 0xA7,
    BrowserRefresh = 0xA8,
    BrowserStop = 0xA9,
    BrowserSearch = 0xAA,
    BrowserFavorites = 0xAB,
    BrowserHome = 0xAC,
    VolumeMute = 0xAD,
    VolumeDown = 0xAE,
    VolumeUp = 0xAF,
    MediaNextTrack = 0xB0,
    MediaPrevTrack = 0xB1,
    MediaStop = 0xB2,
    MediaPlayPause = 0xB3,
    LaunchMail = 0xB4,
    LaunchMediaSelect = 0xB5,
    LaunchApp1 = 0xB6,
    LaunchApp2 = 0xB7,
    // Keys of the main block named after their place on a US keyboard.
    Oem1 = 0xBA,       // ;:
    OemPlus = 0xBB,    // =+
    OemComma = 0xBC,   // ,<
    OemMinus = 0xBD,   // -_
    OemPeriod = 0xBE,  // .>
    Oem2 = 0xBF,       // /?
    Oem3 = 0xC0,       // `~
    AbntC1 = 0xC1,     // /? of Brazilian keyboards
    AbntC2 = 0xC2,     // the keypad's . of Brazilian keyboards
    Oem4 = 0xDB,       // [{
    Oem5 = 0xDC,       // \|
    Oem6 = 0xDD,       // ]}
    Oem7 = 0xDE,       // '"
    Oem8 = 0xDF,
    OemAx = 0xE1,
    Oem102 = 0xE2,  // the extra key beside the left Shift on ISO keyboards
    IcoHelp = 0xE3,
    Ico00 = 0xE4,
    IcoClear = 0xE6,
    OemReset = 0xE9,
    OemJump = 0xEA,
    OemPa1 = 0xEB,
    OemPa2 = 0xEC,
    OemPa3 = 0xED,
    OemWsCtrl = 0xEE,
    OemCuSel = 0xEF,
    OemAttn = 0xF0,
    OemFinish = 0xF1,
    OemCopy = 0xF2,
    OemAuto = 0xF3,
    OemEnlw = 0xF4,
    OemBackTab = 0xF5,
};
// The part of a key code that is the virtual-key code (the combined form of
// a character look-up keeps the modifiers in the next byte).
constexpr int kCodeMask = 0xFF;
}  // namespace vk

// One step of a key sequence: a key going down or up.  A sequence ends at
// the first step with key 0.
struct KeySequenceStep {
    int key;
    bool up;
};

// The sequence that deletes the word left of the cursor without knowing it:
// Ctrl+Left, Ctrl+Shift+Right, Delete.
inline const std::vector<KeySequenceStep>& deleteWordSequence() {
    static const std::vector<KeySequenceStep> kSteps = {
        {vk::LControl, false}, {vk::Left, false},  {vk::Left, true},   {vk::LShift, false},
        {vk::Right, false},    {vk::Right, true},  {vk::LShift, true}, {vk::LControl, true},
        {vk::Delete, false},   {vk::Delete, true}, {0, false},
    };
    return kSteps;
}

// Modifier bits of the combined character look-up (its high byte) and of
// setting modifiers for a keystroke.
enum ModifierBits : int { MOD_SHIFT = 0x1, MOD_CTRL = 0x2, MOD_ALT = 0x4, MOD_ALTGR = 0x6 };

// Program key codes (a key's code 0x400 and up).
enum ProgramKey : int32_t {
    PK_SETTINGS = 0x400,
    PK_WORD = 0x401,         // word prediction key (flag KF_WORD)
    PK_LOGO = 0x402,         // logo; can drag the window
    PK_TOGGLE_PAGE = 0x404,  // cycles the pages of layers 1 to 3
    PK_MINIMIZE = 0x405,
    PK_QUIT = 0x406,
    PK_MOVE = 0x407,          // move key with a text label
    PK_QUICK_MOVE = 0x408,    // side-panel quick-move key
    PK_MOVE_COMPACT = 0x409,  // move key of compact side panels
    PK_MOVE_UL = 0x40A,       // screen positions: upper left ...
    PK_MOVE_UC = 0x40B,
    PK_MOVE_UR = 0x40C,
    PK_MOVE_BL = 0x40D,
    PK_MOVE_BC = 0x40E,
    PK_MOVE_BR = 0x40F,  // ... bottom right
    PK_DELETE_LAST_WORD = 0x410,
    PK_LANGSWITCH = 0x411,
    PK_CHAR = 0x412,  // character prediction key (flag KF_CHARPRED)
    PK_PROFILE_SWITCH = 0x413,
    PK_MACRO_MODE = 0x414,
    PK_LEARN_MODE = 0x415,
    PK_TB_RFID = 0x418,
    PK_TB_BARCODE = 0x419,
    PK_TB_CAMERA = 0x41A,
    PK_MOVE_OVERLAY = 0x41B,  // added by the keyboard construction
    PK_MOVE_RESIZE = 0x41C,
    PK_RESIZE_FINISH = 0x41E,  // added by the keyboard construction
    PK_RESIZE_UL = 0x41F,      // resize handles, added by the keyboard construction
    PK_RESIZE_UR = 0x420,
    PK_RESIZE_BL = 0x421,
    PK_RESIZE_BR = 0x422,
    PK_COPY = 0x44E,
    PK_PASTE = 0x44F,
    PK_TEXT = 0x452,             // types its label text
    PK_PAGE_NAVIGATION = 0x453,  // select page: layers {0,1,7}
    PK_PAGE_KEYPAD = 0x454,      // layers {0,3,7}
    PK_PAGE_MOVE = 0x455,        // layers {0,2,7}
};

// Window edges a resize handle drags (1 top, 2 bottom, 4 left, 8 right); 0
// for any other key.
inline int resizeEdges(int code) {
    switch (code) {
    case PK_RESIZE_UL: return 1 | 4;
    case PK_RESIZE_UR: return 1 | 8;
    case PK_RESIZE_BL: return 2 | 4;
    case PK_RESIZE_BR: return 2 | 8;
    default: return 0;
    }
}

// Key flag bits (a key table record's flags, kept on every keyboard key).
enum KeyFlag : uint32_t {
    KF_SHIFT = 0x1,
    KF_CTRL = 0x2,
    KF_ALT = 0x4,  // KF_CTRL | KF_ALT = AltGr
    KF_ALTGR = 0x6,
    KF_WIN = 0x8,
    KF_CAPSLOCK = 0x10,
    KF_WORD = 0x20,              // word prediction key
    KF_PROGRAM = 0x40,           // runs a program function, no keystroke
    KF_CHARPRED = 0x80,          // character prediction key
    KF_INERT = 0x100,            // ignores hover and press (set at run time)
    KF_AUTO_LABEL = 0x200,       // labels follow the foreground keyboard layout
    KF_EXTENDED = 0x400,         // sent as extended key (keypad Enter)
    KF_TOGGLE = 0x1000,          // shown down while its state is on
    KF_WINGDINGS = 0x2000,       // label is a glyph code of the first symbol font
    KF_WEBDINGS = 0x4000,        // label is a glyph code of the second symbol font
    KF_MASK_KIND = 0x7F,         // the bits that make a key more than a typing key
    KF_MASK_NO_REPEAT = 0x10FF,  // never auto-repeat, not shifted by a right click
    KF_MASK_NO_GAME = 0x7F,      // not typed through the game-mode path
};
