// Program-wide keys of the root group that the keyboard model owns, the
// fixed value lists of the four timing keys, and the window geometry keys.
#pragma once

#include <wx/confbase.h>
#include <wx/string.h>

#include <vector>

// ---- value snapping ------------------------------------------------------------

// A timing value after snapping, with the position of its list entry.
struct SnappedValue {
    long value;
    int index;  // position in the list
};

// The first entry of list that is greater than or equal to value; a value
// larger than every entry becomes the last entry, so that no wait grows
// beyond what the list offers.  A negative value stands for nothing the
// user chose and becomes fallback (snapped the same way).
SnappedValue snapToList(long value, const std::vector<long>& list, long fallback);

// The allowed values of "/keyboardevent_delay_ms", "/dwelldelayms",
// "/clickdelayms" and "/scanautodelayms", in the order the settings pages
// offer them.
const std::vector<long>& keyboardEventDelayList();
const std::vector<long>& dwellDelayList();
const std::vector<long>& clickDelayList();
const std::vector<long>& scanAutoDelayList();

// ---- the keyboard model's root-group keys ----------------------------------------

struct GlobalKeyboardSettings {
    int actProfile = 0;                  // "/act_profile": 0 or 1
    int clickMode = 0;                   // "/clickmode": 0 click, 1 dwell, 2 one switch, 3 two switches
    int keyboardEventDelayMs = 0;        // "/keyboardevent_delay_ms"
    int dwellDelayMs = 700;              // "/dwelldelayms"
    int clickDelayMs = 0;                // "/clickdelayms" (0 = off)
    int scanAutoDelayMs = 1000;          // "/scanautodelayms"
    int scancodeAction = 122;            // "/scancode_action": virtual key F11
    int scancodeAdvance = 123;           // "/scancode_advance": virtual key F12
    bool autoRepeat = false;             // "/autorepeat"
    bool shiftedOnRightClick = false;    // "/shifted_on_rightclick"
    bool autoClickOnMouseLeave = false;  // "/autoclick_on_mouseleave"
    bool obeyCapitalMacroKey = true;     // "/obey_capital_macrokey"
    bool playSound = false;              // "/playsound"
    int clickSoundMode = 1;              // "/clicksoundmode": 0 external file, n >= 1 built-in "click%d"
    wxString clickSoundPathname;         // "/clicksound_pathname"
    bool displayLogo = true;             // "/displaylogo"
    bool touchScreen = false;            // "/touchscreen"
    bool useClearType = true;            // "/usecleartype"
    bool visualizeKeyPresses = false;    // "/visualizekeypresses": kept, not used
    bool alternativeDeleteWord = false;  // "/alternative_delete_word"
    bool autoSpace = true;               // "/autospace"
    bool autoSpaceRemove = true;         // "/autospaceremove"
    bool autoCapitalize = true;          // "/autocapitalize"

    // Positions of the four timing values in their lists (for the settings
    // pages).
    int keyboardEventDelayIndex = 0;
    int dwellDelayIndex = 8;
    int clickDelayIndex = 0;
    int scanAutoDelayIndex = 5;

    // Reads every key (absent or unreadable keys keep the default), snaps the
    // timing values to their lists (see snapToList; a negative one takes the
    // default) and remembers their positions.  A switch
    // is true only when stored as exactly 1.  An active profile other than 0
    // or 1, or an access mode outside 0..3, falls back to 0.  Null config:
    // nothing changes.
    void read(wxConfigBase* config);
    // Writes every key in the fixed order of keyOrder(); "/logosettings" is
    // always 0.  False without configuration.
    bool write(wxConfigBase* config) const;
    // Snaps the timing values and updates their positions.
    void snapTimings();

    // The keys in the order write() writes them.
    static const std::vector<wxString>& keyOrder();
};

// ---- window geometry keys in the group "UI" --------------------------------------

struct WindowGeometryKeys {
    const char* x;
    const char* y;
    const char* w;
    const char* h;
    int defaultX, defaultY, defaultW, defaultH;
};

// "/UI/mainx" ... of the keyboard window: -1, -1, 600, 300.
extern const WindowGeometryKeys kMainWindowGeometry;
// "/UI/minimize_x" ... of the restore window: -1, -1, 112, 80.
extern const WindowGeometryKeys kMinimizeWindowGeometry;
// "/UI/settingsx" ... of the settings window: -1, -1, 620, 375.
extern const WindowGeometryKeys kSettingsWindowGeometry;
// "/UI/settings_ex_x" ... of the extended settings window: -1, -1, 200, 200.
extern const WindowGeometryKeys kSettingsExWindowGeometry;

struct WindowGeometry {
    int x, y, w, h;
};

WindowGeometry readWindowGeometry(wxConfigBase* config, const WindowGeometryKeys& keys);
bool writeWindowGeometry(wxConfigBase* config, const WindowGeometryKeys& keys,
                         const WindowGeometry& geometry);
