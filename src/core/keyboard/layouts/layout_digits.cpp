// Numeric keypad layouts "digits-only", "digits-controlkeys" and "digits-controlkeys-plus".
// The records after the first end marker are an old keypad row that no build uses.
#include "core/keyboard/layout_tables.h"
// clang-format off

// Fields: layoutMask, requireMask, excludeMask, code, scanCode, label, labelShift,
// labelAltGr, textId, flags, layer, x, y, width, height, scanGroup.
const KeyTemplate kDigitsKeys[] = {
    {LF_GERMAN, LF_DIGITS_EDIT_ROW, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   0 group
    {LF_GERMAN, 0, 0, vk::Tab, 0, L"↹", L"↹", L"↹", L"TM_EMPTY", 0, 0, -1, -1, 1.13333f, -1, 0},  //   1 .
    {LF_GERMAN, 0, 0, vk::Delete, 0, L"Entf", L"Entf", L"Entf", L"TM_EMPTY", 0, 0, -1, -1, 1.13333f, -1, 0},  //   2 .
    {LF_GERMAN, 0, 0, vk::Back, 0, L"⇐", L"⇐", L"⇐", L"KB_BACKSPACE", 0, 0, -1, -1, 1.13333f, -1, 0},  //   3 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //   4 . new row
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   5 end group
    {LF_GERMAN, LF_MEDICAL, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   6 group
    {LF_GERMAN, 0, 0, PK_TB_RFID, 0, L"Rfid", L"Rfid", L"Rfid", L"KB_TB_RFID", KF_PROGRAM, 0, -1, -1, 1.13333f, -1, 1},  //   7 .
    {LF_GERMAN, 0, 0, PK_TB_BARCODE, 0, L"BC", L"BC", L"BC", L"KB_TB_BARCODE", KF_PROGRAM, 0, -1, -1, 1.13333f, -1, 1},  //   8 .
    {LF_GERMAN, 0, 0, PK_TB_CAMERA, 0, L"Cam", L"Cam", L"Cam", L"KB_TB_CAMERA", KF_PROGRAM, 0, -1, -1, 1.13333f, -1, 1},  //   9 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  10 . new row
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  11 end group
    {LF_GERMAN, 0, 0, vk::NumLock, 0, L"Num", L"Num", L"Num", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 2},  //  12
    {LF_GERMAN, 0, 0, vk::Divide, 0, L"÷", L"÷", L"÷", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 2},  //  13
    {LF_GERMAN, 0, 0, vk::Multiply, 0, L"×", L"×", L"×", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 2},  //  14
    {LF_GERMAN, 0, 0, vk::Subtract, 0, L"-", L"-", L"-", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 2},  //  15
    {LF_GERMAN, 0, 0, SC_POINT_ABSOLUTE, 0, L"px", L"py", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  16 store absolute point
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  17 new row
    {LF_GERMAN, 0, 0, vk::Numpad7, 0, L"7", L"7", L"7", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 3},  //  18
    {LF_GERMAN, 0, 0, vk::Numpad8, 0, L"8", L"8", L"8", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 3},  //  19
    {LF_GERMAN, 0, 0, vk::Numpad9, 0, L"9", L"9", L"9", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 3},  //  20
    {LF_GERMAN, 0, LF_DIGITS_CTRL, vk::Add, 0, L"+", L"+", L"+", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, 2, 3},  //  21
    {LF_GERMAN, LF_DIGITS_CTRL, 0, vk::LControl, 0, L"Strg", L"Strg", L"Strg", L"TM_EMPTY", KF_CTRL, 0, -1, -1, 0.85f, 2, 3},  //  22
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  23 new row
    {LF_GERMAN, 0, 0, vk::Numpad4, 0, L"4", L"4", L"4", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 4},  //  24
    {LF_GERMAN, 0, 0, vk::Numpad5, 0, L"5", L"5", L"5", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 4},  //  25
    {LF_GERMAN, 0, 0, vk::Numpad6, 0, L"6", L"6", L"6", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 4},  //  26
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  27 new row
    {LF_GERMAN, 0, 0, vk::Numpad1, 0, L"1", L"1", L"1", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 5},  //  28
    {LF_GERMAN, 0, 0, vk::Numpad2, 0, L"2", L"2", L"2", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 5},  //  29
    {LF_GERMAN, 0, 0, vk::Numpad3, 0, L"3", L"3", L"3", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 5},  //  30
    {LF_GERMAN, 0, 0, vk::Return, 0, L"Ent", L"Ent", L"Ent", L"TM_EMPTY", KF_EXTENDED, 0, -1, -1, 0.85f, 2, 5},  //  31
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  32 new row
    {LF_GERMAN, 0, 0, vk::Numpad0, 0, L"0", L"0", L"0", L"TM_EMPTY", 0, 0, -1, -1, 1.7f, -1, 6},  //  33
    {LF_GERMAN, 0, 0, vk::Decimal, 0, L",", L",", L",", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 6},  //  34
    {LF_GERMAN, LF_DIGITS_PANEL, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  35 group
    {LF_GERMAN, 0, 0, SC_ORIGIN_NAMED, 0, L"px", L"py", L"", L"TM_EMPTY", 0, 7, 0.2f, 0, -1, -1, -1},  //  36 . origin at point
    {LF_GERMAN, 0, 0, PK_QUIT, 0, L"r", L"r", L"r", L"KB_QUIT", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  //  37 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, -1, -1, -1, -1},  //  38 . new row
    {LF_GERMAN, 0, 0, PK_MINIMIZE, 0, L"0", L"0", L"0", L"KB_MINIMIZE", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  //  39 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, -1, -1, -1, -1},  //  40 . new row
    {LF_GERMAN, 0, 0, PK_PROFILE_SWITCH, 0, L"", L"", L"", L"KB_PROFILE_SWITCH", KF_PROGRAM, 7, -1, -1, 1, -1, 10},  //  41 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, -1, -1, -1, -1},  //  42 . new row
    {LF_GERMAN, 0, 0, PK_MOVE_COMPACT, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  //  43 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  44 end group
    {LF_GERMAN, 0, 0, SC_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  45 end of table
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  46 new row (after the end marker: never used)
    {LF_GERMAN, 0, 0, vk::Separator, 0, L".", L".", L".", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 7},  //  47  (after the end marker: never used)
    {LF_GERMAN, 0, 0, vk::Delete, 0, L"Entf", L"Entf", L"Entf", L"TM_EMPTY", 0, 0, -1, -1, 0.85f, -1, 7},  //  48  (after the end marker: never used)
    {LF_GERMAN, 0, 0, SC_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  49 end of table (after the end marker: never used)
};
// Counts every array element, including the four records after the first end marker (indices 46 to
// 49). The value is therefore 50, while tableLength(kDigitsKeys) is 46 and a walk stops at index
// 45. When LF_GERMAN is set, Add (record 21) is excluded by LF_DIGITS_CTRL and Ctrl (record 22)
// requires it, so exactly one of the two is kept. The family flags 0xC0001 of
// digits-controlkeys-plus set LF_DIGITS_PANEL and LF_DIGITS_EDIT_ROW but not LF_DIGITS_CTRL.
// digits-controlkeys (0x40001) gets the side panel group at 35 but not the edit row group at 0.
const int kDigitsKeysSize = int(sizeof(kDigitsKeys) / sizeof(kDigitsKeys[0]));
// clang-format on
