// Layout "mediakeys": one row of multimedia and browser keys with the profile and
// move keys of the side panel (layer 7, placed in the row).
#include "core/keyboard/layout_tables.h"
// clang-format off

// Fields: layoutMask, requireMask, excludeMask, code, scanCode, label, labelShift,
// labelAltGr, textId, flags, layer, x, y, width, height, scanGroup.
const KeyTemplate kMediaKeys[] = {
    {LF_MEDIA_LAYOUT, 0, 0, vk::VolumeDown, 0, L"↶", L"↶", L"↶", L"KB_MM_VOLDOWN", 0, 0, -1, -1, -1, -1, 0},  //   0
    {LF_MEDIA_LAYOUT, 0, 0, vk::VolumeUp, 0, L"↷", L"↷", L"↷", L"KB_MM_VOLUP", 0, 0, -1, -1, -1, -1, 0},  //   1
    {LF_MEDIA_LAYOUT, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  //   2 gap
    {LF_MEDIA_LAYOUT, 0, 0, vk::MediaPlayPause, 0, L"4", L"4", L"4", L"KB_MM_PLAY", KF_WEBDINGS, 0, -1, -1, -1, -1, 0},  //   3
    {LF_MEDIA_LAYOUT, 0, 0, vk::MediaStop, 0, L"<", L"<", L"<", L"KB_MM_STOP", KF_WEBDINGS, 0, -1, -1, -1, -1, 0},  //   4
    {LF_MEDIA_LAYOUT, 0, 0, vk::MediaPrevTrack, 0, L"9", L"9", L"9", L"KB_MM_PREV", KF_WEBDINGS, 0, -1, -1, -1, -1, 0},  //   5
    {LF_MEDIA_LAYOUT, 0, 0, vk::MediaNextTrack, 0, L":", L":", L":", L"KB_MM_NEXT", KF_WEBDINGS, 0, -1, -1, -1, -1, 0},  //   6
    {LF_MEDIA_LAYOUT, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  //   7 gap
    {LF_MEDIA_LAYOUT, 0, 0, vk::BrowserBack, 0, L"3", L"3", L"3", L"KB_MM_BROWSERBACK", KF_WEBDINGS, 0, -1, -1, -1, -1, 0},  //   8
    {LF_MEDIA_LAYOUT, 0, 0, vk::BrowserForward, 0, L"4", L"4", L"4", L"KB_MM_BROWSERFORWARD", KF_WEBDINGS, 0, -1, -1, -1, -1, 0},  //   9
    {LF_MEDIA_LAYOUT, 0, 0, vk::BrowserRefresh, 0, L"q", L"q", L"q", L"KB_MM_BROWSERREFRESH", KF_WEBDINGS, 0, -1, -1, -1, -1, 0},  //  10
    {LF_MEDIA_LAYOUT, 0, 0, vk::BrowserHome, 0, L"H", L"H", L"H", L"KB_MM_BROWSERHOME", KF_WEBDINGS, 0, -1, -1, -1, -1, 0},  //  11
    {LF_MEDIA_LAYOUT, 0, 0, vk::LaunchMail, 0, L"+", L"+", L"+", L"KB_MM_LAUNCHMAIL", KF_WINGDINGS, 0, -1, -1, -1, -1, 0},  //  12
    {LF_MEDIA_LAYOUT, 0, 0, vk::LaunchMediaSelect, 0, L"¯", L"¯", L"¯", L"KB_MM_MEDIASELECT", KF_WEBDINGS, 0, -1, -1, -1, -1, 0},  //  13
    {LF_MEDIA_LAYOUT, 0, 0, SC_MOVE_CURSOR, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, 0.5f, 0, -1, -1, -1},  //  14 gap
    {LF_MEDIA_LAYOUT, 0, 0, PK_PROFILE_SWITCH, 0, L"", L"", L"", L"KB_PROFILE_SWITCH", KF_PROGRAM, LAYER_RECORD_FRAME0 | 7, -1, -1, 1, -1, 10},  //  15
    {LF_MEDIA_LAYOUT, 0, 0, PK_MOVE_COMPACT, 0, L"ë", L"ë", L"ë", L"KB_MOVE_KEYBOARD", KF_PROGRAM | KF_WEBDINGS, LAYER_RECORD_FRAME0 | 7, -1, -1, 1, -1, 10},  //  16
    {LF_MEDIA_LAYOUT, LF_KIOSK_MINIMIZE, 0, PK_MINIMIZE, 0, L"0", L"0", L"0", L"KB_MINIMIZE", KF_PROGRAM | KF_WEBDINGS, LAYER_RECORD_FRAME0 | 7, -1, -1, 1, -1, 10},  //  17
    {LF_MEDIA_LAYOUT, 0, 0, SC_END, 0, L"", L"", L"", L"TM_EMPTY", 0, 0, -1, -1, -1, -1, -1},  //  18 end of table
};
// Counts every row of kMediaKeys by dividing the array's byte size by the size of one row. The
// value therefore follows any row that is added or removed, with no hand edit: rows 0 to 18 give
// 19. The count includes the three SC_MOVE_CURSOR gap rows and the closing SC_END row, so it is
// the number of table rows, not the number of keys drawn. Row 17 carries LF_KIOSK_MINIMIZE in
// requireMask but is counted like every other row. The int cast turns the size_t quotient into the
// declared type; a count of 19 loses nothing.
const int kMediaKeysSize = int(sizeof(kMediaKeys) / sizeof(kMediaKeys[0]));
// clang-format on
