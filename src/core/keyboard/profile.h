// The values of one keyboard profile: position, size, look and layout
// choice.  Profile 0 lives at the root of the configuration, profile n >= 1
// under "/profile_n/".  Reading and writing keep the fixed key order; the
// keyboard model (Mirelboard) decides what the values mean.
#pragma once

#include <wx/confbase.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

struct KeyboardProfile {
    static constexpr double kMinScaleX = 12.0;
    // Upper bounds of the size values read from a file: "scalex" (far above
    // any screen; the keyboard shrinks to the screen anyway), "spacing_x"
    // (a key keeps a face) and the two ratios.
    static constexpr double kMaxScaleX = 1024.0;
    static constexpr double kMaxSpacingX = 0.45;
    static constexpr double kMaxRatio = 10.0;

    int posX = -1;                               // "posx": -1 lets the window choose
    int posY = -1;                               // "posy"
    int lockPosition = 0x40F;                    // "lockposition": 0x40A..0x40F, -1 free
    double scaleX = 38.0;                        // "scalex": pixels per key unit at 96 dpi
    double scaleRatio = 0.6;                     // "scale_ratio"
    double spacingX = 0.04;                      // "spacing_x"
    double spacingRatio = 1.0;                   // "spacing_ratio"
    double fontSize = 0.6;                       // "font_size"
    double borderWidth = 0.0;                    // "borderwidth"
    int transparency = 0;                        // "transparency", percent
    int keyRounding = 40;                        // "keyrounding"
    wxString styleName = "titanium";             // "actstyle_name"
    wxString layoutName = "universal-standard";  // "actlayoutname"
    int layoutIndex = 0;                         // resolved from "actlayoutname" / "actlayout"
    std::uint32_t layoutFlags2 = 0;              // "layoutflags2"
    std::uint32_t visibleMask = 131;             // "actlayer_mask_visible"
    std::uint32_t activeMask = 131;              // "actlayer_mask_active"
    bool showLangSwitch = true;                  // "showlangswitch"
    int showQuickMoveResize = 1;    // "showquickmoveresize": 0 none, 1 quick move, 2 move-and-resize
    int predictionPos = 1;          // "prediction_pos": 0 none, 1 top, 2 bottom, 3 left
    bool predictionEnabled = true;  // "prediction_enabled"
    bool gameMode = false;          // "game_mode"
    bool hideControlKeys = false;   // "hide_control_keys"
    bool hideWindowsKeys = false;   // "hide_windows_keys"
    bool hideAltKeys = false;       // "hide_alt_keys"
};

// "/" for profile 0, "/profile_n/" for n >= 1.
wxString profilePath(int profile);

// The keys in the order writeKeyboardProfile() writes them (without the
// path), starting with "enabled".
const std::vector<wxString>& profileKeyOrder();

// Reads a profile.  Absent or unreadable keys take their defaults; booleans
// are true only when stored as 1; "scalex" is raised to 12; a non-positive
// "scale_ratio" or "spacing_ratio" keeps its default and a negative
// "spacing_x" becomes 0.  Size values that are not finite take their
// defaults, larger ones the upper bounds above ("font_size" and
// "borderwidth" at most 1); "transparency" stays in 0..90 and "keyrounding"
// in 0..100.  The layout index comes from "actlayoutname" when a
// layout of that id exists (with "german-kioskmode" read as
// "universal-kioskmode"), else from "actlayout" (also when "actlayoutname"
// is absent), an index outside the list giving 0.  On the logon screen a fixed variant is used: only position
// and size values are read (position defaults 32 and screenHeight - 260), the rest is fixed (no lock, compact
// universal layout, no prediction).  The configuration path is "/" afterwards.
KeyboardProfile readKeyboardProfile(wxConfigBase* config, int profile, bool logonScreen, int screenHeight);

// Writes a profile in key order; "posx" and "posy" only with writePosition.
// The configuration path is "/" afterwards.  False when a write failed.
bool writeKeyboardProfile(wxConfigBase* config, int profile, const KeyboardProfile& values,
                          bool writePosition);
