// Layout "mediakeys": one row of multimedia and browser keys with the profile and
// move keys of the side panel (layer 7, placed in the row).
#include "core/keyboard/layout_tables.h"
// clang-format off

// Fields: layoutMask, requireMask, excludeMask, code, scanCode, label, labelShift,
// labelAltGr, textId, flags, layer, x, y, width, height, scanGroup.
const KeyTemplate kMediaKeys[] = {
    {0x400000, 0, 0, 0xAE, 0, L"↶", L"↶", L"↶", L"KB_MM_VOLDOWN", 0, 0, -1, -1, -1, -1, 0},  //   0
    {0x400000, 0, 0, 0xAF, 0, L"↷", L"↷", L"↷", L"KB_MM_VOLUP", 0, 0, -1, -1, -1, -1, 0},  //   1
    {0x400000, 0, 0, -1, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  //   2 gap
    {0x400000, 0, 0, 0xB3, 0, L"4", L"4", L"4", L"KB_MM_PLAY", 0x4000, 0, -1, -1, -1, -1, 0},  //   3
    {0x400000, 0, 0, 0xB2, 0, L"<", L"<", L"<", L"KB_MM_STOP", 0x4000, 0, -1, -1, -1, -1, 0},  //   4
    {0x400000, 0, 0, 0xB1, 0, L"9", L"9", L"9", L"KB_MM_PREV", 0x4000, 0, -1, -1, -1, -1, 0},  //   5
    {0x400000, 0, 0, 0xB0, 0, L":", L":", L":", L"KB_MM_NEXT", 0x4000, 0, -1, -1, -1, -1, 0},  //   6
    {0x400000, 0, 0, -1, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  //   7 gap
    {0x400000, 0, 0, 0xA6, 0, L"3", L"3", L"3", L"KB_MM_BROWSERBACK", 0x4000, 0, -1, -1, -1, -1, 0},  //   8
    {0x400000, 0, 0, 0xA7, 0, L"4", L"4", L"4", L"KB_MM_BROWSERFORWARD", 0x4000, 0, -1, -1, -1, -1, 0},  //   9
    {0x400000, 0, 0, 0xA8, 0, L"q", L"q", L"q", L"KB_MM_BROWSERREFRESH", 0x4000, 0, -1, -1, -1, -1, 0},  //  10
    {0x400000, 0, 0, 0xAC, 0, L"H", L"H", L"H", L"KB_MM_BROWSERHOME", 0x4000, 0, -1, -1, -1, -1, 0},  //  11
    {0x400000, 0, 0, 0xB4, 0, L"+", L"+", L"+", L"KB_MM_LAUNCHMAIL", 0x2000, 0, -1, -1, -1, -1, 0},  //  12
    {0x400000, 0, 0, 0xB5, 0, L"¯", L"¯", L"¯", L"KB_MM_MEDIASELECT", 0x4000, 0, -1, -1, -1, -1, 0},  //  13
    {0x400000, 0, 0, -1, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  //  14 gap
    {0x400000, 0, 0, 0x413, 0, L"", L"", L"", L"KB_PROFILE_SWITCH", 0x40, 0x8007, -1, -1, 1, -1, 10},  //  15
    {0x400000, 0, 0, 0x409, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", 0x4040, 0x8007, -1, -1, 1, -1, 10},  //  16
    {0x400000, 0x40000000, 0, 0x405, 0, L"0", L"0", L"0", L"KB_MINIMIZE", 0x4040, 0x8007, -1, -1, 1, -1, 10},  //  17
    {0x400000, 0, 0, 0, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  18 end of table
};
const int kMediaKeysSize = int(sizeof(kMediaKeys) / sizeof(kMediaKeys[0]));
// clang-format on
