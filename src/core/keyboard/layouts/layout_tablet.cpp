// Layout "universal-tablet-de": a letter page (layer 1) and a digit and symbol page
// (layer 3) in the same place, switched with "123" and "ABC"; the letter keys follow
// the foreground keyboard layout by scan code.
#include "core/keyboard/layout_tables.h"
// clang-format off

// Fields: layoutMask, requireMask, excludeMask, code, scanCode, label, labelShift,
// labelAltGr, textId, flags, layer, x, y, width, height, scanGroup.
const KeyTemplate kTabletKeys[] = {
    {LF_UNIVERSAL, LF_PRED_TOP, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //   0 group
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 0},  //   1 .
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 0},  //   2 .
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 0},  //   3 .
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 0},  //   4 .
    {LF_UNIVERSAL, 0, LF_DELETE_WORD_KEY, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 0},  //   5 .
    {LF_UNIVERSAL, LF_DELETE_WORD_KEY, 0, PK_DELETE_LAST_WORD, 0, L"⇐ Wort", L"⇐ Wort", L"⇐ Wort", L"KB_DELETE_LAST_WORD", KF_PROGRAM, 0, -1, -1, 2.3f, -1, 0},  //   6 .
    {LF_UNIVERSAL, 0, 0, PK_LEARN_MODE, 0, L"x", L"x", L"x", L"KB_WORDPREDICTION_MODE", KF_PROGRAM | KF_TOGGLE | KF_WEBDINGS, 0, -1, -1, 1, -1, 0},  //   7 .
    {LF_UNIVERSAL, 0, 0, PK_MACRO_MODE, 0, L"M", L"M", L"M", L"KB_MACROKEYSMODE_MODE", KF_PROGRAM | KF_TOGGLE, 0, -1, -1, 1, -1, 0},  //   8 .
    {LF_UNIVERSAL, 0, 0, SC_SHIFT_ORIGINS, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 1.2f, -1, -1, -1},  //   9 . shift origins
    {LF_UNIVERSAL, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  10 end group
    {LF_UNIVERSAL, LF_PRED_LEFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  11 group
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 1},  //  12 .
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  13 . new row
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 2},  //  14 .
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  15 . new row
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 3},  //  16 .
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, -1, -1, -1, -1},  //  17 . new row
    {LF_UNIVERSAL, 0, LF_DELETE_WORD_KEY, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 3, -1, 4},  //  18 .
    {LF_UNIVERSAL, LF_DELETE_WORD_KEY, 0, PK_DELETE_LAST_WORD, 0, L"⇐ Wort", L"⇐ Wort", L"⇐ Wort", L"KB_DELETE_LAST_WORD", KF_PROGRAM, 0, -1, -1, 3, -1, 4},  //  19 .
    {LF_UNIVERSAL, 0, 0, SC_SHIFT_ORIGINS, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 3.2f, 0, -1, -1, -1},  //  20 . shift origins
    {LF_UNIVERSAL, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  21 end group
    {LF_UNIVERSAL, 0, 0, SC_ORIGIN_SHIFTED, 0, L"", L"", L"", L"TM_EMPTY", 0, 1, 0, 0, -1, -1, -1},  //  22 origin + shift
    {LF_UNIVERSAL, 0, 0, 'Q', 0x10, L"q", L"Q", L"@", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  23
    {LF_UNIVERSAL, 0, 0, 'W', 0x11, L"w", L"W", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  24
    {LF_UNIVERSAL, 0, 0, 'E', 0x12, L"e", L"E", L"€", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  25
    {LF_UNIVERSAL, 0, 0, 'R', 0x13, L"r", L"R", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  26
    {LF_UNIVERSAL, 0, 0, 'T', 0x14, L"t", L"T", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  27
    {LF_UNIVERSAL, 0, 0, 'Z', 0x15, L"z", L"Z", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  28
    {LF_UNIVERSAL, 0, 0, 'U', 0x16, L"u", L"U", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  29
    {LF_UNIVERSAL, 0, 0, 'I', 0x17, L"i", L"I", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  30
    {LF_UNIVERSAL, 0, 0, 'O', 0x18, L"o", L"O", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  31
    {LF_UNIVERSAL, 0, 0, 'P', 0x19, L"p", L"P", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  32
    {LF_UNIVERSAL, 0, 0, vk::Oem1, 0x1A, L"ü", L"Ü", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 11},  //  33
    {LF_UNIVERSAL, 0, 0, vk::Back, 0xE, L"⇐", L"⇐", L"⇐", L"KB_BACKSPACE", 0, 1, -1, -1, 1.5f, -1, 11},  //  34
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 1, 0, -1, -1, -1, -1},  //  35 new row
    {LF_UNIVERSAL, 0, 0, 'A', 0x1E, L"a", L"A", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  36
    {LF_UNIVERSAL, 0, 0, 'S', 0x1F, L"s", L"S", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  37
    {LF_UNIVERSAL, 0, 0, 'D', 0x20, L"d", L"D", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  38
    {LF_UNIVERSAL, 0, 0, 'F', 0x21, L"f", L"F", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  39
    {LF_UNIVERSAL, 0, 0, 'G', 0x22, L"g", L"G", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  40
    {LF_UNIVERSAL, 0, 0, 'H', 0x23, L"h", L"H", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  41
    {LF_UNIVERSAL, 0, 0, 'J', 0x24, L"j", L"J", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  42
    {LF_UNIVERSAL, 0, 0, 'K', 0x25, L"k", L"K", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  43
    {LF_UNIVERSAL, 0, 0, 'L', 0x26, L"l", L"L", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  44
    {LF_UNIVERSAL, 0, 0, vk::Oem3, 0x27, L"ö", L"Ö", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  45
    {LF_UNIVERSAL, 0, 0, vk::Oem7, 0x28, L"ä", L"Ä", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 12},  //  46
    {LF_UNIVERSAL, 0, 0, vk::Return, 0, L"Ret ↲", L"Ret ↲", L"Ret ↲", L"TM_EMPTY", 0, 1, -1, -1, 1.5f, -1, 12},  //  47
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 1, 0, -1, -1, -1, -1},  //  48 new row
    {LF_UNIVERSAL, 0, LF_RETURN_FOR_SHIFT, vk::LShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 1, -1, -1, 1, -1, 13},  //  49
    {LF_UNIVERSAL, LF_RETURN_FOR_SHIFT, 0, vk::Return, 0, L"Ret ↲", L"Ret ↲", L"Ret ↲", L"TM_EMPTY", 0, 1, -1, -1, 1, -1, 13},  //  50
    {LF_UNIVERSAL, 0, 0, 'Y', 0x2C, L"y", L"Y", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  51
    {LF_UNIVERSAL, 0, 0, 'X', 0x2D, L"x", L"X", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  52
    {LF_UNIVERSAL, 0, 0, 'C', 0x2E, L"c", L"C", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  53
    {LF_UNIVERSAL, 0, 0, 'V', 0x2F, L"v", L"V", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  54
    {LF_UNIVERSAL, 0, 0, 'B', 0x30, L"b", L"B", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  55
    {LF_UNIVERSAL, 0, 0, 'N', 0x31, L"n", L"N", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  56
    {LF_UNIVERSAL, 0, 0, 'M', 0x32, L"m", L"M", L"µ", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  57
    {LF_UNIVERSAL, 0, 0, vk::OemComma, 0x33, L",", L";", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  58
    {LF_UNIVERSAL, 0, 0, vk::OemPeriod, 0x34, L".", L":", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  59
    {LF_UNIVERSAL, 0, 0, vk::OemMinus, 0x35, L"-", L"_", L"", L"TM_EMPTY", KF_AUTO_LABEL, 1, -1, -1, -1, -1, 13},  //  60
    {LF_UNIVERSAL, 0, 0, vk::RShift, 0, L"⇧", L"⇧", L"⇧", L"TM_EMPTY", KF_SHIFT, 1, -1, -1, 1.5f, -1, 13},  //  61
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 1, 0, -1, -1, -1, -1},  //  62 new row
    {LF_UNIVERSAL, 0, 0, PK_PAGE_KEYPAD, 0, L"123", L"123", L"123", L"TM_EMPTY", KF_PROGRAM, 1, -1, -1, 1.5f, -1, 14},  //  63
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"@", L"@", L"@", L"TM_EMPTY", 0, 1, -1, -1, -1, -1, 14},  //  64
    {LF_UNIVERSAL, 0, 0, vk::Space, 0x39, L"", L"", L"", L"TM_EMPTY", 0, 1, -1, -1, 4.5f, -1, 14},  //  65
    {LF_UNIVERSAL, 0, 0, vk::Left, 0, L"←", L"←", L"←", L"TM_EMPTY", 0, 1, -1, -1, -1, -1, 14},  //  66
    {LF_UNIVERSAL, 0, 0, vk::Right, 0, L"→", L"→", L"→", L"TM_EMPTY", 0, 1, -1, -1, -1, -1, 14},  //  67
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"!", L"!", L"!", L"TM_EMPTY", 0, 1, -1, -1, -1, -1, 14},  //  68
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"?", L"?", L"?", L"TM_EMPTY", 0, 1, -1, -1, -1, -1, 14},  //  69
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L".com", L".com", L".com", L"TM_EMPTY", 0, 1, -1, -1, 1.5f, -1, 14},  //  70
    {LF_UNIVERSAL, 0, 0, SC_ORIGIN_SHIFTED, 0, L"", L"", L"", L"TM_EMPTY", 0, 3, 0, 0, -1, -1, -1},  //  71 origin + shift
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"1", L"1", L"1", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  72
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"2", L"2", L"2", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  73
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"3", L"3", L"3", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  74
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"4", L"4", L"4", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  75
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"5", L"5", L"5", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  76
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"6", L"6", L"6", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  77
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"7", L"7", L"7", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  78
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"8", L"8", L"8", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  79
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"9", L"9", L"9", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  80
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"0", L"0", L"0", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  81
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"=", L"=", L"=", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 11},  //  82
    {LF_UNIVERSAL, 0, 0, vk::Back, 0xE, L"⇐", L"⇐", L"⇐", L"KB_BACKSPACE", 0, 3, -1, -1, 1.5f, -1, 11},  //  83
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 3, 0, -1, -1, -1, -1},  //  84 new row
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"@", L"@", L"@", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  85
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"#", L"#", L"#", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  86
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"€", L"€", L"€", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  87
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"$", L"$", L"$", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  88
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"%", L"%", L"%", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  89
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"&", L"&", L"&", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  90
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"*", L"*", L"*", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  91
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"(", L"(", L"(", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  92
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L")", L")", L")", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  93
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"-", L"-", L"-", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  94
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"+", L"+", L"+", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 12},  //  95
    {LF_UNIVERSAL, 0, 0, vk::Return, 0, L"Ret ↲", L"Ret ↲", L"Ret ↲", L"TM_EMPTY", 0, 3, -1, -1, 1.5f, -1, 12},  //  96
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 3, 0, -1, -1, -1, -1},  //  97 new row
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"§", L"§", L"§", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  //  98
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"\"", L"\"", L"\"", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  //  99
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"'", L"'", L"'", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  // 100
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L":", L":", L":", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  // 101
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L";", L";", L";", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  // 102
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"/", L"/", L"/", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  // 103
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"\\", L"\\", L"\\", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  // 104
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"_", L"_", L"_", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  // 105
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"<", L"<", L"<", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  // 106
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L">", L">", L">", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  // 107
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"|", L"|", L"|", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 13},  // 108
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"~", L"~", L"~", L"TM_EMPTY", 0, 3, -1, -1, 1.5f, -1, 13},  // 109
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 3, 0, -1, -1, -1, -1},  // 110 new row
    {LF_UNIVERSAL, 0, 0, PK_PAGE_NAVIGATION, 0, L"ABC", L"ABC", L"ABC", L"TM_EMPTY", KF_PROGRAM, 3, -1, -1, 1.5f, -1, 14},  // 111
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L",", L",", L",", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 14},  // 112
    {LF_UNIVERSAL, 0, 0, vk::Space, 0x39, L"", L"", L"", L"TM_EMPTY", 0, 3, -1, -1, 4.5f, -1, 14},  // 113
    {LF_UNIVERSAL, 0, 0, vk::Left, 0, L"←", L"←", L"←", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 14},  // 114
    {LF_UNIVERSAL, 0, 0, vk::Right, 0, L"→", L"→", L"→", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 14},  // 115
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L".", L".", L".", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 14},  // 116
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"!", L"!", L"!", L"TM_EMPTY", 0, 3, -1, -1, -1, -1, 14},  // 117
    {LF_UNIVERSAL, 0, 0, PK_TEXT, 0, L"?", L"?", L"?", L"TM_EMPTY", 0, 3, -1, -1, 1.5f, -1, 14},  // 118
    {LF_UNIVERSAL, LF_PRED_BOTTOM, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 119 group
    {LF_UNIVERSAL, 0, 0, SC_ORIGIN_SHIFTED, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0, 4.2f, -1, -1, -1},  // 120 . origin + shift
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 15},  // 121 .
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 15},  // 122 .
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 15},  // 123 .
    {LF_UNIVERSAL, 0, 0, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 15},  // 124 .
    {LF_UNIVERSAL, 0, LF_DELETE_WORD_KEY, PK_WORD, 0, L"", L"", L"", L"TM_EMPTY", KF_WORD, 0, -1, -1, 2.3f, -1, 15},  // 125 .
    {LF_UNIVERSAL, LF_DELETE_WORD_KEY, 0, PK_DELETE_LAST_WORD, 0, L"⇐ Wort", L"⇐ Wort", L"⇐ Wort", L"KB_DELETE_LAST_WORD", KF_PROGRAM, 0, -1, -1, 2.3f, -1, 15},  // 126 .
    {LF_UNIVERSAL, 0, 0, PK_LEARN_MODE, 0, L"x", L"x", L"x", L"KB_WORDPREDICTION_MODE", KF_PROGRAM | KF_TOGGLE | KF_WEBDINGS, 0, -1, -1, 1, -1, 15},  // 127 .
    {LF_UNIVERSAL, 0, 0, PK_MACRO_MODE, 0, L"M", L"M", L"M", L"KB_MACROKEYSMODE_MODE", KF_PROGRAM | KF_TOGGLE, 0, -1, -1, 1, -1, 15},  // 128 .
    {LF_UNIVERSAL, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 129 end group
    {LF_UNIVERSAL, 0, 0, SC_ORIGIN_SHIFTED, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 12.7f, 0, -1, -1, -1},  // 130 origin + shift
    {LF_UNIVERSAL, 0, 0, PK_QUIT, 0, L"r", L"r", L"r", L"KB_QUIT", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 0.6f, 0.8f, 10},  // 131
    {LF_UNIVERSAL, 0, 0, PK_MINIMIZE, 0, L"0", L"0", L"0", L"KB_MINIMIZE", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 0.6f, 0.8f, 10},  // 132
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 0.8f, -1, -1, -1},  // 133 new row
    {LF_UNIVERSAL, 0, 0, PK_PROFILE_SWITCH, 0, L"", L"", L"", L"KB_PROFILE_SWITCH", KF_PROGRAM, 7, -1, -1, 0.6f, 0.8f, 10},  // 134
    {LF_UNIVERSAL, 0, 0, PK_SETTINGS, 0, L"@", L"@", L"@", L"KB_SETTINGS", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 0.6f, 0.8f, 10},  // 135
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 0.8f, -1, -1, -1},  // 136 new row
    {LF_UNIVERSAL, 0, 0, PK_QUICK_MOVE, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", KF_PROGRAM | KF_WEBDINGS, 7, -1, -1, 0.6f, 0.8f, 10},  // 137
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 0, -1, -1, -1},  // 138 new row
    {LF_UNIVERSAL, 0, 0, PK_MOVE_RESIZE, 0, L"åä", L"åä", L"åä", L"KB_MOVE_RESIZE_KEYBOARD", KF_PROGRAM | KF_WINGDINGS, 7, -1, -1, 0.6f, 0.8f, 10},  // 139
    {LF_UNIVERSAL, LF_PRED_LEFT, 0, SC_GROUP_BEGIN, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 140 group
    {LF_UNIVERSAL, 0, 0, PK_LEARN_MODE, 0, L"x", L"x", L"x", L"KB_WORDPREDICTION_MODE", KF_PROGRAM | KF_TOGGLE | KF_WEBDINGS, 7, -1, -1, 0.6f, 0.8f, 10},  // 141 .
    {LF_UNIVERSAL, 0, 0, SC_NEW_ROW, 0, L"", L"", L"", L"TM_EMPTY", 0, 7, 0, 0.8f, -1, -1, -1},  // 142 . new row
    {LF_UNIVERSAL, 0, 0, PK_MACRO_MODE, 0, L"M", L"M", L"M", L"KB_MACROKEYSMODE_MODE", KF_PROGRAM | KF_TOGGLE, 7, -1, -1, 0.6f, 0.8f, 10},  // 143 .
    {LF_UNIVERSAL, 0, 0, SC_GROUP_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 144 end group
    {LF_UNIVERSAL, 0, 0, SC_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  // 145 end of table
};
// Counts every row of kTabletKeys by dividing the array's byte size by the size of one row, so it
// tracks edits to the table with no hand-kept number: rows 0 to 145 give 146. The total includes
// rows that only shape the layout. These are the SC_GROUP_BEGIN and SC_GROUP_END markers, the
// SC_NEW_ROW, SC_ORIGIN_SHIFTED and SC_SHIFT_ORIGINS rows, and the final SC_END. Both rows of each
// pair that puts one flag in opposite mask fields are counted, such as rows 5 and 6 with
// LF_DELETE_WORD_KEY. The layer 1 and layer 3 pages are also both counted.
const int kTabletKeysSize = int(sizeof(kTabletKeys) / sizeof(kTabletKeys[0]));
// clang-format on
