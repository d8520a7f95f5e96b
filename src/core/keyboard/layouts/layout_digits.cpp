// Numeric keypad layouts "digits-only", "digits-controlkeys" and "digits-controlkeys-plus".
// The records after the first end marker are an old keypad row that no build uses.
#include "core/keyboard/layout_tables.h"
// clang-format off

// Fields: layoutMask, requireMask, excludeMask, code, scanCode, label, labelShift,
// labelAltGr, textId, flags, layer, x, y, width, height, scanGroup.
const KeyTemplate kDigitsKeys[] = {
    {0x1, 0x80000, 0, -31, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   0 group
    {0x1, 0, 0, 0x9, 0, L"↹", L"↹", L"↹", L"TM_EMPTY", 0, 0, -1, -1, 1.13333f, -1, 0},  //   1 .
    {0x1, 0, 0, 0x2E, 0, L"Entf", L"Entf", L"Entf", L"TM_EMPTY", 0, 0, -1, -1, 1.13333f, -1, 0},  //   2 .
    {0x1, 0, 0, 0x8, 0, L"⇐", L"⇐", L"⇐", L"KB_BACKSPACE", 0, 0, -1, -1, 1.13333f, -1, 0},  //   3 .
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //   4 . new row
    {0x1, 0, 0, -32, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   5 end group
    {0x1, 0x200000, 0, -31, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   6 group
    {0x1, 0, 0, 0x418, 0, L"Rfid", L"Rfid", L"Rfid", L"KB_TB_RFID", 0x40, 0, -1, -1, 1.13333f, -1, 1},  //   7 .
    {0x1, 0, 0, 0x419, 0, L"BC", L"BC", L"BC", L"KB_TB_BARCODE", 0x40, 0, -1, -1, 1.13333f, -1, 1},  //   8 .
    {0x1, 0, 0, 0x41A, 0, L"Cam", L"Cam", L"Cam", L"KB_TB_CAMERA", 0x40, 0, -1, -1, 1.13333f, -1, 1},  //   9 .
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  10 . new row
    {0x1, 0, 0, -32, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  11 end group
    {0x1, 0, 0, 0x90, 0, L"Num", L"Num", L"Num", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 2},  //  12
    {0x1, 0, 0, 0x6F, 0, L"÷", L"÷", L"÷", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 2},  //  13
    {0x1, 0, 0, 0x6A, 0, L"×", L"×", L"×", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 2},  //  14
    {0x1, 0, 0, 0x6D, 0, L"-", L"-", L"-", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 2},  //  15
    {0x1, 0, 0, -9, 0, L"px", L"py", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  16 store absolute point
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  17 new row
    {0x1, 0, 0, 0x67, 0, L"7", L"7", L"7", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 3},  //  18
    {0x1, 0, 0, 0x68, 0, L"8", L"8", L"8", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 3},  //  19
    {0x1, 0, 0, 0x69, 0, L"9", L"9", L"9", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 3},  //  20
    {0x1, 0, 0x10000000, 0x6B, 0, L"+", L"+", L"+", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, 2, 3},  //  21
    {0x1, 0x10000000, 0, 0xA2, 0, L"Strg", L"Strg", L"Strg", L"TM_EMPTY", 0x2, 0, -1, -1, 0.85f, 2, 3},  //  22
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  23 new row
    {0x1, 0, 0, 0x64, 0, L"4", L"4", L"4", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 4},  //  24
    {0x1, 0, 0, 0x65, 0, L"5", L"5", L"5", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 4},  //  25
    {0x1, 0, 0, 0x66, 0, L"6", L"6", L"6", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 4},  //  26
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  27 new row
    {0x1, 0, 0, 0x61, 0, L"1", L"1", L"1", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 5},  //  28
    {0x1, 0, 0, 0x62, 0, L"2", L"2", L"2", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 5},  //  29
    {0x1, 0, 0, 0x63, 0, L"3", L"3", L"3", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 5},  //  30
    {0x1, 0, 0, 0xD, 0, L"Ent", L"Ent", L"Ent", L"TM_EMPTY", 0x400, 0, -1, -1, 0.85f, 2, 5},  //  31
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  32 new row
    {0x1, 0, 0, 0x60, 0, L"0", L"0", L"0", L"TM_EMPTY", 0, 0, -1, -1, 1.7f, -1, 6},  //  33
    {0x1, 0, 0, 0x6E, 0, L",", L",", L",", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 6},  //  34
    {0x1, 0x40000, 0, -31, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  35 group
    {0x1, 0, 0, -3, 0, L"px", L"py", L"", L"TM_EMPTY", 0, 0x7, 0.2f, 0, -1, -1, -1},  //  36 . origin at point
    {0x1, 0, 0, 0x406, 0, L"r", L"r", L"r", L"KB_QUIT", 0x4040, 0x7, -1, -1, 1, -1, 10},  //  37 .
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0x7, 0, -1, -1, -1, -1},  //  38 . new row
    {0x1, 0, 0, 0x405, 0, L"0", L"0", L"0", L"KB_MINIMIZE", 0x4040, 0x7, -1, -1, 1, -1, 10},  //  39 .
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0x7, 0, -1, -1, -1, -1},  //  40 . new row
    {0x1, 0, 0, 0x413, 0, L"", L"", L"", L"KB_PROFILE_SWITCH", 0x40, 0x7, -1, -1, 1, -1, 10},  //  41 .
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0x7, 0, -1, -1, -1, -1},  //  42 . new row
    {0x1, 0, 0, 0x409, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", 0x4040, 0x7, -1, -1, 1, -1, 10},  //  43 .
    {0x1, 0, 0, -32, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  44 end group
    {0x1, 0, 0, 0, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  45 end of table
    {0x1, 0, 0, -13, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  46 new row (after the end marker: never used)
    {0x1, 0, 0, 0x6C, 0, L".", L".", L".", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 7},  //  47  (after the end marker: never used)
    {0x1, 0, 0, 0x2E, 0, L"Entf", L"Entf", L"Entf", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 7},  //  48  (after the end marker: never used)
    {0x1, 0, 0, 0, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  49 end of table (after the end marker: never used)
};
const int kDigitsKeysSize = int(sizeof(kDigitsKeys) / sizeof(kDigitsKeys[0]));
// clang-format on
