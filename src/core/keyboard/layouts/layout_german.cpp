// Layouts "german-standard" and "german-blockmode": the labels of a German (QWERTZ)
// keyboard, fixed whatever the system layout; keys with flag 0x200 type their label.
#include "core/keyboard/layout_tables.h"
// clang-format off

// Fields: layoutMask, requireMask, excludeMask, code, scanCode, label, labelShift,
// labelAltGr, textId, flags, layer, x, y, width, height, scanGroup.
const KeyTemplate kGermanKeys[] = {
    {LF_GERMAN, LF_PRED_TOP, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   0 group
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  //   1 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  //   2 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  //   3 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  //   4 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  //   5 .
    {LF_GERMAN, 0, 0, PK_LEARN_MODE, 0, L"x", L"x", L"x", L"KB_WORDPREDICTION_MODE", KF_PROGRAM | KF_TOGGLE | KF_WEBDINGS, 0, -1, -1, 1, -1, 0},  //   6 .
    {LF_GERMAN, 0, LF_COMPACT, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   7 . group
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, -1},  //   8 . . gap
    {LF_GERMAN, 0, 0, PK_LOGO, 0, L"", L"", L"", L"TM_EMPTY", KF_PROGRAM, 0, -1, -1, 3.4f, 2, -1},  //   9 . .
    {LF_GERMAN, 0, 0, SC_SHIFT_ORIGINS, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 2.2f, -1, -1, -1},  //  10 . . shift origins
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  11 . end group
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  12 . new row
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  //  13 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  //  14 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  //  15 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  //  16 .
    {LF_GERMAN, 0, LF_DELETE_WORD_KEY, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  //  17 .
    {LF_GERMAN, LF_DELETE_WORD_KEY, 0, PK_DELETE_LAST_WORD, 0, L"⇐ Wort", L"⇐ Wort", L"⇐ Wort", L"KB_DELETE_LAST_WORD", KF_PROGRAM, 0, -1, -1, 2.8f, -1, 1},  //  18 .
    {LF_GERMAN, 0, 0, PK_MACRO_MODE, 0, L"M", L"M", L"M", L"KB_MACROKEYSMODE_MODE", KF_PROGRAM | KF_TOGGLE, 0, -1, -1, 1, -1, 1},  //  19 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 1.2f, -1, -1, -1},  //  20 . new row
    {LF_GERMAN, LF_CHARPRED_ROW, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  21 . group
    {LF_GERMAN, 0, 0, vk::Space, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 2},  //  22 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  23 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  24 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  25 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  26 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  27 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  28 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  29 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  30 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  31 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  32 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  33 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  34 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  35 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  //  36 . .
    {LF_GERMAN, 0, 0, SC_SHIFT_ORIGINS, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 1.2f, -1, -1, -1},  //  37 . . shift origins
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 1.2f, -1, -1, -1},  //  38 . . new row
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  39 . end group
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  40 end group
    {LF_GERMAN, 0, LF_HIDE_FKEYS, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  41 group
    {LF_GERMAN, LF_PRED_LEFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  42 . group
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 3},  //  43 . .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 3},  //  44 . .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, 3},  //  45 . . gap
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  46 . end group
    {LF_GERMAN, 0, 0, vk::Escape, 0, L"Esc", L"Esc", L"Esc", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  47 .
    {LF_GERMAN, 0, LF_BLOCK, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 1, 0, -1, -1, -1},  //  48 . gap
    {LF_GERMAN, 0, 0, vk::F1, 0, L"F1", L"F1", L"F1", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  49 .
    {LF_GERMAN, 0, 0, vk::F2, 0, L"F2", L"F2", L"F2", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  50 .
    {LF_GERMAN, 0, 0, vk::F3, 0, L"F3", L"F3", L"F3", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  51 .
    {LF_GERMAN, 0, 0, vk::F4, 0, L"F4", L"F4", L"F4", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  52 .
    {LF_GERMAN, 0, LF_BLOCK, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  //  53 . gap
    {LF_GERMAN, LF_BLOCK, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 1, 0, -1, -1, -1},  //  54 . gap
    {LF_GERMAN, 0, 0, vk::F5, 0, L"F5", L"F5", L"F5", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  55 .
    {LF_GERMAN, 0, 0, vk::F6, 0, L"F6", L"F6", L"F6", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  56 .
    {LF_GERMAN, 0, 0, vk::F7, 0, L"F7", L"F7", L"F7", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  57 .
    {LF_GERMAN, 0, 0, vk::F8, 0, L"F8", L"F8", L"F8", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  58 .
    {LF_GERMAN, 0, LF_BLOCK, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  //  59 . gap
    {LF_GERMAN, LF_BLOCK, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 1, 0, -1, -1, -1},  //  60 . gap
    {LF_GERMAN, 0, 0, vk::F9, 0, L"F9", L"F9", L"F9", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  61 .
    {LF_GERMAN, 0, 0, vk::F10, 0, L"F10", L"F10", L"F10", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  62 .
    {LF_GERMAN, 0, 0, vk::F11, 0, L"F11", L"F11", L"F11", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  63 .
    {LF_GERMAN, 0, 0, vk::F12, 0, L"F12", L"F12", L"F12", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 3},  //  64 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 1.2f, -1, -1, -1},  //  65 . new row
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  66 end group
    {LF_GERMAN, LF_HIDE_FKEYS, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  67 group
    {LF_GERMAN, 0, 0, SC_DEFAULT_SIZE, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, 1.24f, -1},  //  68 . default size
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  69 end group
    {LF_GERMAN, LF_PRED_LEFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  70 group
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 4},  //  71 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 4},  //  72 .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, 4},  //  73 . gap
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  74 end group
    {LF_GERMAN, 0, 0, vk::Oem5, 0, L"^", L"°", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, 1, -1, 4},  //  75
    {LF_GERMAN, 0, 0, '1', 0, L"1", L"!", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  76
    {LF_GERMAN, 0, 0, '2', 0, L"2", L"\"", L"²", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  77
    {LF_GERMAN, 0, 0, '3', 0, L"3", L"§", L"³", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  78
    {LF_GERMAN, 0, 0, '4', 0, L"4", L"$", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  79
    {LF_GERMAN, 0, 0, '5', 0, L"5", L"%", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  80
    {LF_GERMAN, 0, 0, '6', 0, L"6", L"&", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  81
    {LF_GERMAN, 0, 0, '7', 0, L"7", L"/", L"{", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  82
    {LF_GERMAN, 0, 0, '8', 0, L"8", L"(", L"[", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  83
    {LF_GERMAN, 0, 0, '9', 0, L"9", L")", L"]", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  84
    {LF_GERMAN, 0, 0, '0', 0, L"0", L"=", L"}", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  85
    {LF_GERMAN, 0, 0, vk::Oem4, 0, L"ß", L"?", L"\\", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  86
    {LF_GERMAN, 0, 0, vk::Oem6, 0, L"´", L"`", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 4},  //  87
    {LF_GERMAN, 0, LF_COMPACT, vk::Back, 0, L"⇐", L"⇐", L"⇐", L"KB_BACKSPACE", 0, 0, -1, -1, 2, -1, 4},  //  88
    {LF_GERMAN, LF_COMPACT, 0, vk::Delete, 0, L"Entf", L"Entf", L"Entf", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 4},  //  89
    {LF_GERMAN, LF_COMPACT, 0, vk::Back, 0, L"⇐", L"⇐", L"⇐", L"KB_BACKSPACE", 0, 0, -1, -1, -1, -1, 4},  //  90
    {LF_GERMAN, 0, 0, SC_POINT_RELATIVE, 0, L"x", L"y", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  91 store point
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  92 new row
    {LF_GERMAN, LF_PRED_LEFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  93 group
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 5},  //  94 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 5},  //  95 .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, 5},  //  96 . gap
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  97 end group
    {LF_GERMAN, 0, LF_BACKSPACE_FOR_TAB, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  98 group
    {LF_GERMAN, 0, LF_BLOCK, vk::Tab, 0, L"↹", L"↹", L"↹", L"TM_EMPTY", 0, 0, -1, -1, 1.5f, -1, 5},  //  99 .
    {LF_GERMAN, LF_BLOCK, 0, vk::Tab, 0, L"↹", L"↹", L"↹", L"TM_EMPTY", 0, 0, -1, -1, 2, -1, 5},  // 100 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 101 end group
    {LF_GERMAN, LF_BACKSPACE_FOR_TAB, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 102 group
    {LF_GERMAN, 0, LF_BLOCK, vk::Back, 0, L"⇐", L"⇐", L"⇐", L"KB_BACKSPACE", 0, 0, -1, -1, 1.5f, -1, 5},  // 103 .
    {LF_GERMAN, LF_BLOCK, 0, vk::Back, 0, L"⇐", L"⇐", L"⇐", L"KB_BACKSPACE", 0, 0, -1, -1, 2, -1, 5},  // 104 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 105 end group
    {LF_GERMAN, 0, 0, 'Q', 0, L"q", L"Q", L"@", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 106
    {LF_GERMAN, 0, 0, 'W', 0, L"w", L"W", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 107
    {LF_GERMAN, 0, 0, 'E', 0, L"e", L"E", L"€", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 108
    {LF_GERMAN, 0, 0, 'R', 0, L"r", L"R", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 109
    {LF_GERMAN, 0, 0, 'T', 0, L"t", L"T", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 110
    {LF_GERMAN, 0, 0, 'Z', 0, L"z", L"Z", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 111
    {LF_GERMAN, 0, 0, 'U', 0, L"u", L"U", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 112
    {LF_GERMAN, 0, 0, 'I', 0, L"i", L"I", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 113
    {LF_GERMAN, 0, 0, 'O', 0, L"o", L"O", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 114
    {LF_GERMAN, 0, 0, 'P', 0, L"p", L"P", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 115
    {LF_GERMAN, 0, 0, vk::Oem1, 0, L"ü", L"Ü", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 116
    {LF_GERMAN, 0, 0, vk::OemPlus, 0, L"+", L"*", L"~", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 5},  // 117
    {LF_GERMAN, 0, LF_BLOCK, vk::Oem2, 0, L"#", L"'", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, 1.5f, -1, 5},  // 118
    {LF_GERMAN, LF_BLOCK, 0, vk::Oem2, 0, L"#", L"'", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, 1, -1, 5},  // 119
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  // 120 new row
    {LF_GERMAN, LF_PRED_LEFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 121 group
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 6},  // 122 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 6},  // 123 .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, 6},  // 124 . gap
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 125 end group
    {LF_GERMAN, 0, LF_SHIFT_FOR_CAPS, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 126 group
    {LF_GERMAN, 0, LF_BLOCK, vk::Capital, 0, L"⇩", L"⇩", L"⇩", L"TM_EMPTY", KF_CAPSLOCK | KF_TOGGLE, 0, -1, -1, 1.75f, -1, 6},  // 127 .
    {LF_GERMAN, LF_BLOCK, 0, vk::Capital, 0, L"⇩", L"⇩", L"⇩", L"TM_EMPTY", KF_CAPSLOCK | KF_TOGGLE, 0, -1, -1, 2, -1, 6},  // 128 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 129 end group
    {LF_GERMAN, LF_SHIFT_FOR_CAPS, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 130 group
    {LF_GERMAN, 0, LF_BLOCK, vk::LShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 0, -1, -1, 1.75f, -1, 6},  // 131 .
    {LF_GERMAN, LF_BLOCK, 0, vk::LShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 0, -1, -1, 2, -1, 6},  // 132 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 133 end group
    {LF_GERMAN, 0, 0, 'A', 0, L"a", L"A", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 134
    {LF_GERMAN, 0, 0, 'S', 0, L"s", L"S", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 135
    {LF_GERMAN, 0, 0, 'D', 0, L"d", L"D", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 136
    {LF_GERMAN, 0, 0, 'F', 0, L"f", L"F", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 137
    {LF_GERMAN, 0, 0, 'G', 0, L"g", L"G", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 138
    {LF_GERMAN, 0, 0, 'H', 0, L"h", L"H", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 139
    {LF_GERMAN, 0, 0, 'J', 0, L"j", L"J", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 140
    {LF_GERMAN, 0, 0, 'K', 0, L"k", L"K", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 141
    {LF_GERMAN, 0, 0, 'L', 0, L"l", L"L", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 142
    {LF_GERMAN, 0, 0, vk::Oem3, 0, L"ö", L"Ö", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 143
    {LF_GERMAN, 0, 0, vk::Oem7, 0, L"ä", L"Ä", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 6},  // 144
    {LF_GERMAN, 0, LF_BLOCK, vk::Return, 0, L"↲", L"↲", L"↲", L"TM_EMPTY", 0, 0, -1, -1, 2.25f, -1, 6},  // 145
    {LF_GERMAN, LF_BLOCK, 0, vk::Return, 0, L"↲", L"↲", L"↲", L"TM_EMPTY", 0, 0, -1, -1, 2, -1, 6},  // 146
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  // 147 new row
    {LF_GERMAN, LF_PRED_LEFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 148 group
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 7},  // 149 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 7},  // 150 .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, 7},  // 151 . gap
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 152 end group
    {LF_GERMAN, 0, LF_RETURN_FOR_SHIFT, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 153 group
    {LF_GERMAN, 0, LF_BLOCK, vk::LShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 0, -1, -1, 1.25f, -1, 7},  // 154 .
    {LF_GERMAN, LF_BLOCK, 0, vk::LShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 0, -1, -1, 2, -1, 7},  // 155 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 156 end group
    {LF_GERMAN, LF_RETURN_FOR_SHIFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 157 group
    {LF_GERMAN, 0, LF_BLOCK, vk::Return, 0, L"↲", L"↲", L"↲", L"TM_EMPTY", 0, 0, -1, -1, 1.25f, -1, 7},  // 158 .
    {LF_GERMAN, LF_BLOCK, 0, vk::Return, 0, L"↲", L"↲", L"↲", L"TM_EMPTY", 0, 0, -1, -1, 2, -1, 7},  // 159 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 160 end group
    {LF_GERMAN, 0, 0, vk::Oem102, 0, L"<", L">", L"|", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 161
    {LF_GERMAN, 0, 0, 'Y', 0, L"y", L"Y", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 162
    {LF_GERMAN, 0, 0, 'X', 0, L"x", L"X", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 163
    {LF_GERMAN, 0, 0, 'C', 0, L"c", L"C", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 164
    {LF_GERMAN, 0, 0, 'V', 0, L"v", L"V", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 165
    {LF_GERMAN, 0, 0, 'B', 0, L"b", L"B", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 166
    {LF_GERMAN, 0, 0, 'N', 0, L"n", L"N", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 167
    {LF_GERMAN, 0, 0, 'M', 0, L"m", L"M", L"µ", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 168
    {LF_GERMAN, 0, 0, vk::OemComma, 0, L",", L";", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 169
    {LF_GERMAN, 0, 0, vk::OemPeriod, 0, L".", L":", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 170
    {LF_GERMAN, 0, 0, vk::OemMinus, 0, L"-", L"_", L"", L"TM_EMPTY", KF_AUTO_LABEL, 0, -1, -1, -1, -1, 7},  // 171
    {LF_GERMAN, 0, LF_COMPACT, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 172 group
    {LF_GERMAN, 0, LF_BLOCK, vk::RShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 0, -1, -1, 2.75f, -1, 7},  // 173 .
    {LF_GERMAN, LF_BLOCK, 0, vk::RShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 0, -1, -1, 2, -1, 7},  // 174 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 175 end group
    {LF_GERMAN, LF_COMPACT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 176 group
    {LF_GERMAN, 0, LF_BLOCK, vk::RShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 0, -1, -1, 1.75f, -1, 7},  // 177 .
    {LF_GERMAN, LF_BLOCK, 0, vk::RShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 0, -1, -1, 1, -1, 7},  // 178 .
    {LF_GERMAN, 0, 0, vk::Up, 0, L"↑", L"↑", L"↑", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 7},  // 179 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 180 end group
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  // 181 new row
    {LF_GERMAN, LF_PRED_LEFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 182 group
    {LF_GERMAN, 0, LF_DELETE_WORD_KEY, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 8},  // 183 .
    {LF_GERMAN, LF_DELETE_WORD_KEY, 0, PK_DELETE_LAST_WORD, 0, L"⇐ Wort", L"⇐ Wort", L"⇐ Wort", L"KB_DELETE_LAST_WORD", KF_PROGRAM, 0, -1, -1, 3, -1, 8},  // 184 .
    {LF_GERMAN, 0, 0, PK_LEARN_MODE, 0, L"x", L"x", L"x", L"KB_WORDPREDICTION_MODE", KF_PROGRAM | KF_TOGGLE | KF_WEBDINGS, 0, -1, -1, 1.5f, -1, 8},  // 185 .
    {LF_GERMAN, 0, 0, PK_MACRO_MODE, 0, L"M", L"M", L"M", L"TM_EMPTY", KF_PROGRAM | KF_TOGGLE, 0, -1, -1, 1.5f, -1, 8},  // 186 .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, 8},  // 187 . gap
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 188 end group
    {LF_GERMAN, 0, LF_BLOCK, vk::LControl, 0, L"Strg", L"Strg", L"Strg", L"TM_EMPTY", KF_CTRL, 0, -1, -1, 1.5f, -1, 8},  // 189
    {LF_GERMAN, LF_BLOCK, 0, vk::LControl, 0, L"Strg", L"Strg", L"Strg", L"TM_EMPTY", KF_CTRL, 0, -1, -1, 2, -1, 8},  // 190
    {LF_GERMAN, 0, LF_KIOSK, vk::LWin, 0, L"ÿ", L"ÿ", L"ÿ", L"TM_EMPTY", KF_WIN | KF_WINGDINGS, 0, -1, -1, -1, -1, 8},  // 191
    {LF_GERMAN, LF_KIOSK, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 1, 0, -1, -1, 8},  // 192 gap
    {LF_GERMAN, 0, 0, vk::LMenu, 0, L"Alt", L"Alt", L"Alt", L"TM_EMPTY", KF_ALT, 0, -1, -1, 1.5f, -1, 8},  // 193
    {LF_GERMAN, 0, LF_COMPACT, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 194 group
    {LF_GERMAN, 0, LF_BLOCK, vk::Space, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, 7, -1, 8},  // 195 .
    {LF_GERMAN, LF_BLOCK, 0, vk::Space, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, 6.5f, -1, 8},  // 196 .
    {LF_GERMAN, 0, 0, vk::RMenu, 0, L"Alt Gr", L"Alt Gr", L"Alt Gr", L"TM_EMPTY", KF_ALTGR, 0, -1, -1, 1.5f, -1, 8},  // 197 .
    {LF_GERMAN, 0, LF_KIOSK, vk::Apps, 0, L"3", L"3", L"3", L"TM_EMPTY", KF_WINGDINGS, 0, -1, -1, -1, -1, 8},  // 198 .
    {LF_GERMAN, LF_KIOSK, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 1, 0, -1, -1, 8},  // 199 . gap
    {LF_GERMAN, 0, 0, vk::RControl, 0, L"Strg", L"Strg", L"Strg", L"TM_EMPTY", KF_CTRL, 0, -1, -1, 1.5f, -1, 8},  // 200 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 201 end group
    {LF_GERMAN, LF_COMPACT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 202 group
    {LF_GERMAN, 0, LF_BLOCK, vk::Space, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, 5.5f, -1, 8},  // 203 .
    {LF_GERMAN, LF_BLOCK, 0, vk::Space, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, 5, -1, 8},  // 204 .
    {LF_GERMAN, 0, 0, vk::RMenu, 0, L"Alt Gr", L"Alt Gr", L"Alt Gr", L"TM_EMPTY", KF_ALTGR, 0, -1, -1, 1.5f, -1, 8},  // 205 .
    {LF_GERMAN, 0, LF_KIOSK, vk::Apps, 0, L"3", L"3", L"3", L"TM_EMPTY", KF_WINGDINGS, 0, -1, -1, -1, -1, 8},  // 206 .
    {LF_GERMAN, LF_KIOSK, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 1, 0, -1, -1, 8},  // 207 . gap
    {LF_GERMAN, 0, 0, vk::Left, 0, L"←", L"←", L"←", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 8},  // 208 .
    {LF_GERMAN, 0, 0, vk::Right, 0, L"→", L"→", L"→", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 8},  // 209 .
    {LF_GERMAN, 0, 0, vk::Down, 0, L"↓", L"↓", L"↓", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 8},  // 210 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 211 end group
    {LF_GERMAN, LF_MEDIA_ROW, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 212 group
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 1.2f, -1, -1, -1},  // 213 . new row
    {LF_GERMAN, LF_PRED_LEFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 214 . group
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 9},  // 215 . .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 9},  // 216 . .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, 9},  // 217 . . gap
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 218 . end group
    {LF_GERMAN, 0, 0, vk::VolumeMute, 0, L"X", L"X", L"X", L"KB_MM_MUTE", KF_WEBDINGS, 0, -1, -1, 1.5f, -1, 9},  // 219 .
    {LF_GERMAN, 0, 0, vk::VolumeDown, 0, L"↶", L"↶", L"↶", L"KB_MM_VOLDOWN", 0, 0, -1, -1, -1, -1, 9},  // 220 .
    {LF_GERMAN, 0, 0, vk::VolumeUp, 0, L"↷", L"↷", L"↷", L"KB_MM_VOLUP", 0, 0, -1, -1, -1, -1, 9},  // 221 .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  // 222 . gap
    {LF_GERMAN, 0, 0, vk::MediaPlayPause, 0, L"4", L"4", L"4", L"KB_MM_PLAY", KF_WEBDINGS, 0, -1, -1, -1, -1, 9},  // 223 .
    {LF_GERMAN, 0, 0, vk::MediaStop, 0, L"<", L"<", L"<", L"KB_MM_STOP", KF_WEBDINGS, 0, -1, -1, -1, -1, 9},  // 224 .
    {LF_GERMAN, 0, 0, vk::MediaPrevTrack, 0, L"9", L"9", L"9", L"KB_MM_PREV", KF_WEBDINGS, 0, -1, -1, -1, -1, 9},  // 225 .
    {LF_GERMAN, 0, 0, vk::MediaNextTrack, 0, L":", L":", L":", L"KB_MM_NEXT", KF_WEBDINGS, 0, -1, -1, -1, -1, 9},  // 226 .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  // 227 . gap
    {LF_GERMAN, 0, 0, vk::BrowserBack, 0, L"3", L"3", L"3", L"KB_MM_BROWSERBACK", KF_WEBDINGS, 0, -1, -1, -1, -1, 9},  // 228 .
    {LF_GERMAN, 0, 0, vk::BrowserForward, 0, L"4", L"4", L"4", L"KB_MM_BROWSERFORWARD", KF_WEBDINGS, 0, -1, -1, -1, -1, 9},  // 229 .
    {LF_GERMAN, 0, 0, vk::BrowserRefresh, 0, L"q", L"q", L"q", L"KB_MM_BROWSERREFRESH", KF_WEBDINGS, 0, -1, -1, -1, -1, 9},  // 230 .
    {LF_GERMAN, 0, 0, vk::BrowserHome, 0, L"H", L"H", L"H", L"KB_MM_BROWSERHOME", KF_WEBDINGS, 0, -1, -1, -1, -1, 9},  // 231 .
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  // 232 . gap
    {LF_GERMAN, 0, 0, vk::LaunchMail, 0, L"+", L"+", L"+", L"KB_MM_LAUNCHMAIL", KF_WINGDINGS, 0, -1, -1, -1, -1, 9},  // 233 .
    {LF_GERMAN, 0, 0, vk::LaunchMediaSelect, 0, L"¯", L"¯", L"¯", L"KB_MM_MEDIASELECT", KF_WEBDINGS, 0, -1, -1, -1, -1, 9},  // 234 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 235 end group
    {LF_GERMAN, 0, 0, SC_DEFAULT_SIZE, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, 1, -1},  // 236 default size
    {LF_GERMAN, LF_PRED_BOTTOM, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 237 group
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 1.4f, -1, -1, -1},  // 238 . new row
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  // 239 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  // 240 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  // 241 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  // 242 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 0},  // 243 .
    {LF_GERMAN, 0, 0, PK_LEARN_MODE, 0, L"x", L"x", L"x", L"KB_WORDPREDICTION_MODE", KF_PROGRAM | KF_TOGGLE | KF_WEBDINGS, 0, -1, -1, 1, -1, 0},  // 244 .
    {LF_GERMAN, 0, LF_COMPACT, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 245 . group
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.4f, 0, -1, -1, -1},  // 246 . . gap
    {LF_GERMAN, 0, 0, PK_LOGO, 0, L"", L"", L"", L"TM_EMPTY", KF_PROGRAM, 0, -1, -1, 3.4f, 2, -1},  // 247 . .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 248 . end group
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  // 249 . new row
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  // 250 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  // 251 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  // 252 .
    {LF_GERMAN, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  // 253 .
    {LF_GERMAN, 0, LF_DELETE_WORD_KEY, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.8f, -1, 1},  // 254 .
    {LF_GERMAN, LF_DELETE_WORD_KEY, 0, PK_DELETE_LAST_WORD, 0, L"⇐ Wort", L"⇐ Wort", L"⇐ Wort", L"KB_DELETE_LAST_WORD", KF_PROGRAM, 0, -1, -1, 2.8f, -1, 1},  // 255 .
    {LF_GERMAN, 0, 0, PK_MACRO_MODE, 0, L"M", L"M", L"M", L"TM_EMPTY", KF_PROGRAM | KF_TOGGLE, 0, -1, -1, 1, -1, 1},  // 256 .
    {LF_GERMAN, LF_CHARPRED_ROW, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 257 . group
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 1.2f, -1, -1, -1},  // 258 . . new row
    {LF_GERMAN, 0, 0, vk::Space, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, 2},  // 259 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 260 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 261 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 262 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 263 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 264 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 265 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 266 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 267 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 268 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 269 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 270 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 271 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 272 . .
    {LF_GERMAN, 0, 0, PK_CHAR, 0, L"", L"", L"", L"TM_EMPTY", KF_CHARPRED | KF_AUTO_LABEL, 0, -1, -1, -1, -1, 2},  // 273 . .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 274 . end group
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 275 end group
    {LF_GERMAN, 0, LF_COMPACT, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 276 group
    {LF_GERMAN, 0, LF_MEDICAL, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 277 . group
    {LF_GERMAN, 0, 0, SC_ORIGIN_NAMED_SHIFTED, 0, L"x", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, -1},  // 278 . . origin at point + shift
    {LF_GERMAN, 0, 0, vk::Snapshot, 0, L"Druck", L"Druck", L"Druck", L"TM_EMPTY", 0, 0, -1, -1, 1.13333f, -1, 3},  // 279 . .
    {LF_GERMAN, 0, 0, vk::Scroll, 0, L"Rollen", L"Rollen", L"Rollen", L"TM_EMPTY", 0, 0, -1, -1, 1.13333f, -1, 3},  // 280 . .
    {LF_GERMAN, 0, 0, vk::Pause, 0, L"Pause", L"Pause", L"Pause", L"TM_EMPTY", 0, 0, -1, -1, 1.13333f, -1, 3},  // 281 . .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 282 . end group
    {LF_GERMAN, LF_MEDICAL, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 283 . group
    {LF_GERMAN, 0, 0, SC_ORIGIN_NAMED_SHIFTED, 0, L"x", L"", L"", L"TM_EMPTY", 0, 0, 0.2f, 0, -1, -1, -1},  // 284 . . origin at point + shift
    {LF_GERMAN, 0, 0, PK_TB_RFID, 0, L"Rfid", L"Rfid", L"Rfid", L"KB_TB_RFID", KF_PROGRAM, 0, -1, -1, 1.13333f, -1, 3},  // 285 . .
    {LF_GERMAN, 0, 0, PK_TB_BARCODE, 0, L"BC", L"BC", L"BC", L"KB_TB_BARCODE", KF_PROGRAM, 0, -1, -1, 1.13333f, -1, 3},  // 286 . .
    {LF_GERMAN, 0, 0, PK_TB_CAMERA, 0, L"Cam", L"Cam", L"Cam", L"KB_TB_CAMERA", KF_PROGRAM, 0, -1, -1, 1.13333f, -1, 3},  // 287 . .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 288 . end group
    {LF_GERMAN, 0, 0, SC_ORIGIN_NAMED_SHIFTED, 0, L"x", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, 0.2f, 1.2f, -1, -1, -1},  // 289 . origin at point + shift
    {LF_GERMAN, 0, 0, PK_DELETE_LAST_WORD, 0, L"⇐ Wort", L"⇐ Wort", L"⇐ Wort", L"KB_DELETE_LAST_WORD", KF_PROGRAM, LAYER_RECORD_FRAME0 | 1, -1, -1, 3.4f, -1, 4},  // 290 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, 0, 1, -1, -1, -1},  // 291 . new row
    {LF_GERMAN, 0, 0, vk::Insert, 0, L"Einf", L"Einf", L"Einf", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 5},  // 292 .
    {LF_GERMAN, 0, 0, vk::Home, 0, L"Pos1", L"Pos1", L"Pos1", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 5},  // 293 .
    {LF_GERMAN, 0, 0, vk::Prior, 0, L"Bild↑", L"Bild↑", L"Bild↑", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 5},  // 294 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, 0, 1, -1, -1, -1},  // 295 . new row
    {LF_GERMAN, 0, 0, vk::Delete, 0, L"Entf", L"Entf", L"Entf", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 6},  // 296 .
    {LF_GERMAN, 0, 0, vk::End, 0, L"Ende", L"Ende", L"Ende", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 6},  // 297 .
    {LF_GERMAN, 0, 0, vk::Next, 0, L"Bild↓", L"Bild↓", L"Bild↓", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 6},  // 298 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, 0, 1, -1, -1, -1},  // 299 . new row
    {LF_GERMAN, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, 1.13333f, 0, -1, -1, -1},  // 300 . gap
    {LF_GERMAN, 0, 0, vk::Up, 0, L"↑", L"↑", L"↑", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 7},  // 301 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, 0, 1, -1, -1, -1},  // 302 . new row
    {LF_GERMAN, 0, 0, vk::Left, 0, L"←", L"←", L"←", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 8},  // 303 .
    {LF_GERMAN, 0, 0, vk::Down, 0, L"↓", L"↓", L"↓", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 8},  // 304 .
    {LF_GERMAN, 0, 0, vk::Right, 0, L"→", L"→", L"→", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 1, -1, -1, 1.13333f, -1, 8},  // 305 .
    {LF_GERMAN, 0, 0, SC_ORIGIN_NAMED_SHIFTED, 0, L"x", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 2, 0.2f, 1.2f, -1, -1, -1},  // 306 . origin at point + shift
    {LF_GERMAN, 0, 0, PK_MOVE, 0, L"Verschieben", L"Verschieben", L"Verschieben", L"KB_MOVE_KEYBOARD", KF_PROGRAM, LAYER_RECORD_FRAME0 | 2, -1, -1, 3.4f, -1, 4},  // 307 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 2, 0, 2, -1, -1, -1},  // 308 . new row
    {LF_GERMAN, 0, 0, PK_MOVE_UL, 0, L"ë", L"ë", L"ë", L"KB_MOVE_UL", KF_PROGRAM | KF_WINGDINGS, LAYER_RECORD_FRAME0 | 2, -1, -1, 1.13333f, -1, 6},  // 309 .
    {LF_GERMAN, 0, 0, PK_MOVE_UC, 0, L"é", L"é", L"é", L"KB_MOVE_UC", KF_PROGRAM | KF_WINGDINGS, LAYER_RECORD_FRAME0 | 2, -1, -1, 1.13333f, -1, 6},  // 310 .
    {LF_GERMAN, 0, 0, PK_MOVE_UR, 0, L"ì", L"ì", L"ì", L"KB_MOVE_UR", KF_PROGRAM | KF_WINGDINGS, LAYER_RECORD_FRAME0 | 2, -1, -1, 1.13333f, -1, 6},  // 311 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 2, 0, 1, -1, -1, -1},  // 312 . new row
    {LF_GERMAN, 0, 0, PK_MOVE_BL, 0, L"í", L"í", L"í", L"KB_MOVE_BL", KF_PROGRAM | KF_WINGDINGS, LAYER_RECORD_FRAME0 | 2, -1, -1, 1.13333f, -1, 7},  // 313 .
    {LF_GERMAN, 0, 0, PK_MOVE_BC, 0, L"ê", L"ê", L"ê", L"KB_MOVE_BC", KF_PROGRAM | KF_WINGDINGS, LAYER_RECORD_FRAME0 | 2, -1, -1, 1.13333f, -1, 7},  // 314 .
    {LF_GERMAN, 0, 0, PK_MOVE_BR, 0, L"î", L"î", L"î", L"KB_MOVE_BR", KF_PROGRAM | KF_WINGDINGS, LAYER_RECORD_FRAME0 | 2, -1, -1, 1.13333f, -1, 7},  // 315 .
    {LF_GERMAN, 0, 0, SC_ORIGIN_NAMED_SHIFTED, 0, L"x", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, 0.2f, 1.2f, -1, -1, -1},  // 316 . origin at point + shift
    {LF_GERMAN, 0, 0, vk::NumLock, 0, L"Num", L"Num", L"Num", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 4},  // 317 .
    {LF_GERMAN, 0, 0, vk::Divide, 0, L"/", L"/", L"/", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 4},  // 318 .
    {LF_GERMAN, 0, 0, vk::Multiply, 0, L"*", L"*", L"*", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 4},  // 319 .
    {LF_GERMAN, 0, 0, vk::Subtract, 0, L"-", L"-", L"-", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 4},  // 320 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 2, 0, 1, -1, -1, -1},  // 321 . new row
    {LF_GERMAN, 0, 0, vk::Numpad7, 0, L"7", L"7", L"7", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 5},  // 322 .
    {LF_GERMAN, 0, 0, vk::Numpad8, 0, L"8", L"8", L"8", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 5},  // 323 .
    {LF_GERMAN, 0, 0, vk::Numpad9, 0, L"9", L"9", L"9", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 5},  // 324 .
    {LF_GERMAN, 0, 0, vk::Add, 0, L"+", L"+", L"+", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, 2, 5},  // 325 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 2, 0, 1, -1, -1, -1},  // 326 . new row
    {LF_GERMAN, 0, 0, vk::Numpad4, 0, L"4", L"4", L"4", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 6},  // 327 .
    {LF_GERMAN, 0, 0, vk::Numpad5, 0, L"5", L"5", L"5", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 6},  // 328 .
    {LF_GERMAN, 0, 0, vk::Numpad6, 0, L"6", L"6", L"6", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 6},  // 329 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 2, 0, 1, -1, -1, -1},  // 330 . new row
    {LF_GERMAN, 0, 0, vk::Numpad1, 0, L"1", L"1", L"1", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 7},  // 331 .
    {LF_GERMAN, 0, 0, vk::Numpad2, 0, L"2", L"2", L"2", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 7},  // 332 .
    {LF_GERMAN, 0, 0, vk::Numpad3, 0, L"3", L"3", L"3", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 7},  // 333 .
    {LF_GERMAN, 0, 0, vk::Return, 0, L"Ent", L"Ent", L"Ent", L"TM_EMPTY", KF_EXTENDED, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, 2, 7},  // 334 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 2, 0, 1, -1, -1, -1},  // 335 . new row
    {LF_GERMAN, 0, 0, vk::Numpad0, 0, L"0", L"0", L"0", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 1.7f, -1, 8},  // 336 .
    {LF_GERMAN, 0, 0, vk::Decimal, 0, L",", L",", L",", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 3, -1, -1, 0.85f, -1, 8},  // 337 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, LAYER_RECORD_FRAME0 | 2, 0, 1, -1, -1, -1},  // 338 . new row
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 339 end group
    {LF_GERMAN, LF_COMPACT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 340 group
    {LF_GERMAN, 0, 0, SC_ORIGIN_NAMED, 0, L"x", L"", L"", L"TM_EMPTY", 0, 7, 0.2f, 0, -1, -1, -1},  // 341 . origin at point
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 342 end group
    {LF_GERMAN, 0, LF_COMPACT, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 343 group
    {LF_GERMAN, 0, 0, SC_ORIGIN_NAMED, 0, L"x", L"", L"", L"TM_EMPTY", 0, 7, 3.8f, 0, -1, -1, -1},  // 344 . origin at point
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 345 end group
    {LF_GERMAN, 0, LF_KIOSK, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 346 group
    {LF_GERMAN, 0, 0, PK_QUIT, 0, L"r", L"r", L"r", L"KB_QUIT", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  // 347 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 1, -1, -1, -1},  // 348 . new row
    {LF_GERMAN, 0, 0, PK_MINIMIZE, 0, L"0", L"0", L"0", L"KB_MINIMIZE", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  // 349 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 1, -1, -1, -1},  // 350 . new row
    {LF_GERMAN, 0, 0, PK_PROFILE_SWITCH, 0, L"", L"", L"", L"KB_PROFILE_SWITCH", KF_PROGRAM, 7, -1, -1, 1, -1, 10},  // 351 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 1, -1, -1, -1},  // 352 . new row
    {LF_GERMAN, 0, LF_COMPACT, PK_TOGGLE_PAGE, 0, L"q", L"q", L"q", L"KB_TOGGLE_PAGE", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  // 353 .
    {LF_GERMAN, 0, LF_PRED_LEFT | LF_PRED_NONE, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 354 . group
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 1.7f, -1, -1, -1},  // 355 . . new row
    {LF_GERMAN, 0, 0, PK_QUICK_MOVE, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  // 356 . .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, -1, 0, -1, -1, -1},  // 357 . . new row
    {LF_GERMAN, 0, 0, PK_MOVE_RESIZE, 0, L"åä", L"åä", L"åä", L"KB_MOVE_RESIZE_KEYBOARD", KF_PROGRAM | KF_WINGDINGS, 7, -1, -1, 1, -1, 10},  // 358 . .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 1.7f, -1, -1, -1},  // 359 . . new row
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 360 . end group
    {LF_GERMAN, LF_PRED_LEFT | LF_PRED_NONE, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 361 . group
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 1.2f, -1, -1, -1},  // 362 . . new row
    {LF_GERMAN, 0, 0, PK_QUICK_MOVE, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  // 363 . .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, -1, 0, -1, -1, -1},  // 364 . . new row
    {LF_GERMAN, 0, 0, PK_MOVE_RESIZE, 0, L"åä", L"åä", L"åä", L"KB_MOVE_RESIZE_KEYBOARD", KF_PROGRAM | KF_WINGDINGS, 7, -1, -1, 1, -1, 10},  // 365 . .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 366 . end group
    {LF_GERMAN, 0, LF_PRED_LEFT | LF_PRED_NONE, PK_LANGSWITCH, 0, L"", L"", L"", L"KB_LANGSWITCH", KF_PROGRAM, 7, -1, -1, 1, -1, 10},  // 367 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 1, -1, -1, -1},  // 368 . new row
    {LF_GERMAN, 0, 0, PK_SETTINGS, 0, L"@", L"@", L"@", L"KB_SETTINGS", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 1, -1, 10},  // 369 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 370 end group
    {LF_GERMAN, LF_KIOSK, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 371 group
    {LF_GERMAN, 0, 0, PK_MOVE_COMPACT, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, -1, 1.5f, 10},  // 372 .
    {LF_GERMAN, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 1.5f, -1, -1, -1},  // 373 . new row
    {LF_GERMAN, LF_KIOSK_MINIMIZE, 0, PK_MINIMIZE, 0, L"0", L"0", L"0", L"KB_MINIMIZE", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, -1, 1.5f, 10},  // 374 .
    {LF_GERMAN, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 375 end group
    {LF_GERMAN, 0, 0, SC_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 376 end of table
};
// Counts every array element, 377 in all with the end marker at index 376, so it equals
// tableLength(kGermanKeys). Paired records carry one bit once as excludeMask and once as
// requireMask, so any flag set keeps only one side. For example, 173 (right Shift, 2.75 wide) is
// used when LF_BLOCK is clear, and 174 (2 wide) when it is set, as german-blockmode's family flags
// 0x21 always do. Records 289 to 338 carry bit 15 and so use layer 0's frame while belonging to
// layers 1 to 3.
const int kGermanKeysSize = int(sizeof(kGermanKeys) / sizeof(kGermanKeys[0]));
// clang-format on
