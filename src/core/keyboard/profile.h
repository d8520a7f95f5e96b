// The values of one keyboard profile: position, size, look and layout
// choice.  Profile 0 lives at the root of the configuration, profile n >= 1
// under "/profile_n/".  Reading and writing keep the fixed key order; the
// keyboard model (Mirelboard) decides what the values mean.
#pragma once

#include <wx/confbase.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// How a "-" or "+" button of the Visual settings page steps one value of the
// profile, and so every value the page can give it.  The page steps with
// these, the keyboard keeps what it is given within them, and
// readKeyboardProfile() pulls a stored value into [lowest(), highest()]: a
// file then holds nothing the page could not have made, and every value is a
// few presses away from any other.
struct ProfileStep {
    double step;
    double low;   // "-" only while above low; no result below it
    double high;  // "+" only while below high
    // Whether a result is kept within low..high; without, a "+" just below
    // high passes it by less than one step.
    bool keptWithin;

    constexpr double lowest() const { return low; }
    constexpr double highest() const { return keptWithin ? high : high + step; }
    // A value pulled into [lowest(), highest()].
    constexpr double within(double value) const {
        return value < lowest() ? lowest() : value > highest() ? highest() : value;
    }
};

namespace profilestep {
inline constexpr ProfileStep kScaleRatio{0.05, 0.5, 1.5, true};  // "scale_ratio", size ratio
inline constexpr ProfileStep kSpacingX{0.02, 0.0, 0.3, false};   // "spacing_x", key margin (single precision)
inline constexpr ProfileStep kFontSize{0.05, 0.0, 0.7, false};   // "font_size" (single precision)
inline constexpr ProfileStep kKeyRounding{10, 0, 100, true};     // "keyrounding"
inline constexpr ProfileStep kTransparency{10, 0, 90, true};     // "transparency", percent
}  // namespace profilestep

struct KeyboardProfile {
    static constexpr double kMinScaleX = 12.0;
    // "scalex" read from a file: far above any screen (the keyboard shrinks
    // to the screen anyway, and a size preset of the Visual page is one step
    // from any value).
    static constexpr double kMaxScaleX = 1024.0;
    // "spacing_ratio": the page sets 1.0 with every key margin step; a
    // stored ratio keeps a key its face at the widest margin the page
    // offers (2 x 1.5 x 0.32 < 1).
    static constexpr double kMaxSpacingRatio = 1.5;
    // "borderwidth", which no page changes: the outline leaves every key a
    // face at every size ratio and margin the page offers.
    static constexpr double kMaxBorderWidth = 0.25;
    // "prediction_pos" 0..3, "showquickmoveresize" 0..2.
    static constexpr int kLastPredictionPos = 3;
    static constexpr int kLastQuickMoveResize = 2;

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
// defaults; every value the Visual page steps is pulled into the range of
// its ProfileStep, "scalex", "spacing_ratio" and "borderwidth" below the
// bounds above.  A "lockposition" that is no screen position (nor -1), a
// "prediction_pos" or "showquickmoveresize" the Layout page does not offer
// take their defaults.  The layout index comes from "actlayoutname" when a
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
