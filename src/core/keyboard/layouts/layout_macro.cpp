// Layout "macrokeys": two rows of prediction keys that serve as text macro keys.
#include "core/keyboard/layout_tables.h"
// clang-format off

// Fields: layoutMask, requireMask, excludeMask, code, scanCode, label, labelShift,
// labelAltGr, textId, flags, layer, x, y, width, height, scanGroup.
const KeyTemplate kMacroKeys[] = {
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 0},  //   0
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 0},  //   1
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 0},  //   2
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 0},  //   3
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2, -1, 0},  //   4
    {LF_GERMAN, 0, 0, PK_MACRO_MODE, 0, L"M", L"M", L"M", L"KB_MACROKEYSMODE_MODE", KF_PROGRAM | KF_TOGGLE, 0, -1, -1, 1, -1, 0},  //   5
    {LF_GERMAN, 0, 0, SC_POINT_ABSOLUTE, 0, L"px", L"py", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   6 store absolute point
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //   7 new row
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 1},  //   8
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 1},  //   9
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 1},  //  10
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 1},  //  11
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2, -1, 1},  //  12
    {LF_GERMAN, 0, 0, SC_ORIGIN_NAMED, 0, L"px", L"py", L"", L"TM_EMPTY", 0, 7, 0.2f, 0, -1, -1, -1},  //  13 origin at point
    {LF_GERMAN, 0, 0, PK_PROFILE_SWITCH, 0, L"", L"", L"", L"KB_PROFILE_SWITCH", KF_PROGRAM, 7, -1, -1, 1, -1, 10},  //  14
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, -1, -1, -1, -1},  //  15 new row
    {LF_GERMAN, 0, 0, PK_MOVE_COMPACT, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  //  16
    {LF_GERMAN, 0, 0, SC_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  17 end of table
};
const int kMacroKeysSize = int(sizeof(kMacroKeys) / sizeof(kMacroKeys[0]));
// clang-format on
