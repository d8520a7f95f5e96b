// Layout "macrokeys": two rows of prediction keys that serve as text macro keys.
#include "core/keyboard/layout_tables.h"
// clang-format off

// Fields: layoutMask, requireMask, excludeMask, code, scanCode, label, labelShift,
// labelAltGr, textId, flags, layer, x, y, width, height, scanGroup.
const KeyTemplate kMacroKeys[] = {
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 3, -1, 0},  //   0
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 3, -1, 0},  //   1
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 3, -1, 0},  //   2
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 3, -1, 0},  //   3
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 2, -1, 0},  //   4
    {0x1, 0, 0, 0x414, 0, L"M", L"M", L"M", L"KB_MACROKEYSMODE_MODE", 0x1040, 0, -1, -1, 1, -1, 0},  //   5
    {0x1, 0, 0, -9, 0, L"px", L"py", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   6 store absolute point
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //   7 new row
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 3, -1, 1},  //   8
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 3, -1, 1},  //   9
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 3, -1, 1},  //  10
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 3, -1, 1},  //  11
    {0x1, 0, 0, 0x401, 0, L"", L"", L"", L"TM_EMPTY", 0x20, 0, -1, -1, 2, -1, 1},  //  12
    {0x1, 0, 0, -3, 0, L"px", L"py", L"", L"TM_EMPTY", 0, 0x7, 0.2f, 0, -1, -1, -1},  //  13 origin at point
    {0x1, 0, 0, 0x413, 0, L"", L"", L"", L"KB_PROFILE_SWITCH", 0x40, 0x7, -1, -1, 1, -1, 10},  //  14
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0x7, 0, -1, -1, -1, -1},  //  15 new row
    {0x1, 0, 0, 0x409, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", 0x4040, 0x7, -1, -1, 1, -1, 10},  //  16
    {0x1, 0, 0, 0, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  17 end of table
};
const int kMacroKeysSize = int(sizeof(kMacroKeys) / sizeof(kMacroKeys[0]));
// clang-format on
