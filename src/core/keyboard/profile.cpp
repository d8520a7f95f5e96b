/*
 * Reads and writes one keyboard profile, stored as a group of entries under the path profilePath
 * gives for its number. Reading checks each stored value. Numbers must fit their type, sizes and
 * stepped values are pulled into their ranges, and choices outside their range take the default.
 * Each value used instead of the stored one is logged. On the logon screen only position and sizes
 * are read and everything else is fixed. Writing stores the keys in the order profileKeyOrder
 * lists, and both directions return the config to the root path.
 */
#include "core/keyboard/profile.h"

#include "core/app/debug_log.h"
#include "core/config/config_store.h"
#include "core/keyboard/layout_tables.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A number that must fit an int; anything else counts as unreadable.
int readInt(wxConfigBase* config, const wxString& key, int defaultValue) {
    // readNumber yields a long; where long is wider than int, a value such as 3000000000 would not
    // survive the cast, so it takes the default instead.
    const long value = readNumber(config, key, defaultValue);
    if (value > INT_MAX || value < INT_MIN) return defaultValue;
    return static_cast<int>(value);
}

// A 32-bit mask; older files may hold it as a signed number.
std::uint32_t readMask(wxConfigBase* config, const wxString& key, std::uint32_t defaultValue) {
    const long value = readNumber(config, key, static_cast<long>(defaultValue));
    // Accepts INT_MIN up to UINT32_MAX; a negative stored value wraps in the cast, so -1 becomes
    // 0xFFFFFFFF with all bits set.
    if (value > static_cast<long>(UINT32_MAX) || value < INT_MIN) return defaultValue;
    return static_cast<std::uint32_t>(value);
}

double readDouble(wxConfigBase* config, const wxString& key, double defaultValue) {
    double value = defaultValue;
    // A failed read gives the default, whatever Read left in value.
    if (!config->Read(key, &value, defaultValue)) return defaultValue;
    return value;
}

// A size value: one that is not a finite number takes the default, one
// outside [low, high] the nearest bound.  A lying file must not make the
// keyboard compute keys of absurd sizes (or overflow while it does).
double bounded(double value, double low, double high, double defaultValue) {
    // Example: NaN or infinity gives defaultValue, while 1e300 with high 5 gives 5.
    if (!std::isfinite(value)) return defaultValue;
    return std::clamp(value, low, high);
}

// A value the Visual page steps, pulled into what its buttons can make.
double stepped(double value, const ProfileStep& step, double defaultValue) {
    return bounded(value, step.lowest(), step.highest(), defaultValue);
}

// Logs a stored value that was not taken as it stood.
void noteAdjusted(const char* key, double stored, double used) {
    // NaN never equals itself, so two NaNs are checked apart to avoid logging an unchanged NaN.
    if (stored == used || (std::isnan(stored) && std::isnan(used))) return;
    debugLine(wxString::Format(
        "Mirelboard::LoadProfile: %s=%g is outside what the settings offer, %g is used", key, stored, used));
}

// The size values, read the same way by both variants.
void readSizes(wxConfigBase* config, KeyboardProfile& p) {
    const KeyboardProfile defaults;
    const double ratio = readDouble(config, "scale_ratio", defaults.scaleRatio);
    // A ratio of zero, a negative one or NaN fails the test and takes the default; a positive one
    // is pulled into the step range.
    p.scaleRatio =
        ratio > 0.0 ? stepped(ratio, profilestep::kScaleRatio, defaults.scaleRatio) : defaults.scaleRatio;
    noteAdjusted("scale_ratio", ratio, p.scaleRatio);
    const double spacing = readDouble(config, "spacing_x", defaults.spacingX);
    // Unlike the others, a negative or NaN spacing becomes 0.0, not the default.
    p.spacingX = spacing >= 0.0 ? stepped(spacing, profilestep::kSpacingX, defaults.spacingX) : 0.0;
    noteAdjusted("spacing_x", spacing, p.spacingX);
    const double spacingRatio = readDouble(config, "spacing_ratio", defaults.spacingRatio);
    // Infinity passes the > 0 test, but bounded then turns it into the default.
    p.spacingRatio = spacingRatio > 0.0 ? bounded(spacingRatio, 0.0, KeyboardProfile::kMaxSpacingRatio,
                                                  defaults.spacingRatio)
                                        : defaults.spacingRatio;
    noteAdjusted("spacing_ratio", spacingRatio, p.spacingRatio);
    const double font = readDouble(config, "font_size", defaults.fontSize);
    p.fontSize = stepped(font, profilestep::kFontSize, defaults.fontSize);
    noteAdjusted("font_size", font, p.fontSize);
    const double border = readDouble(config, "borderwidth", defaults.borderWidth);
    p.borderWidth = bounded(border, 0.0, KeyboardProfile::kMaxBorderWidth, defaults.borderWidth);
    noteAdjusted("borderwidth", border, p.borderWidth);
}

void raiseScale(KeyboardProfile& p) {
    // Written as a negated >= so that a NaN scale also becomes kMinScaleX; +infinity passes it and
    // is cut to kMaxScaleX by the next line.
    if (!(p.scaleX >= KeyboardProfile::kMinScaleX)) p.scaleX = KeyboardProfile::kMinScaleX;
    if (p.scaleX > KeyboardProfile::kMaxScaleX) p.scaleX = KeyboardProfile::kMaxScaleX;
}

// A whole number the Visual page steps, pulled into what its buttons make.
int readStepped(wxConfigBase* config, const char* key, const ProfileStep& step, int defaultValue) {
    const int stored = readInt(config, key, defaultValue);
    // Stored and used are compared as doubles, so only a value that within() changed is logged.
    const int used = static_cast<int>(step.within(stored));
    noteAdjusted(key, stored, used);
    return used;
}

// A choice among first..last; anything else takes the default.
int readChoice(wxConfigBase* config, const char* key, int first, int last, int defaultValue) {
    const int stored = readInt(config, key, defaultValue);
    // Example: a stored 9 for a choice of 0..2 takes defaultValue and is logged; the default
    // itself is not checked against the range.
    const int used = (stored >= first && stored <= last) ? stored : defaultValue;
    noteAdjusted(key, stored, used);
    return used;
}

}  // namespace

wxString profilePath(int profile) {
    // Profile 0 and any negative number share the root group; profile 1 lives under "/profile_1/".
    if (profile <= 0) return "/";
    return wxString::Format("/profile_%d/", profile);
}

const std::vector<wxString>& profileKeyOrder() {
    // Built once, on the first call; the names follow the order in which writeKeyboardProfile
    // writes them, and "actlayout", which is read, is not among them.
    static const std::vector<wxString> keys{
        "enabled",
        "posx",
        "posy",
        "lockposition",
        "scalex",
        "scale_ratio",
        "spacing_x",
        "spacing_ratio",
        "font_size",
        "borderwidth",
        "transparency",
        "keyrounding",
        "actstyle_name",
        "actlayoutname",
        "layoutflags2",
        "actlayer_mask_visible",
        "actlayer_mask_active",
        "showlangswitch",
        "showquickmoveresize",
        "prediction_pos",
        "prediction_enabled",
        "game_mode",
        "hide_control_keys",
        "hide_windows_keys",
        "hide_alt_keys",
    };
    return keys;
}

KeyboardProfile readKeyboardProfile(wxConfigBase* config, int profile, bool logonScreen, int screenHeight) {
    KeyboardProfile p;
    // A null config gives the defaults of KeyboardProfile without reading anything.
    if (!config) return p;
    config->SetPath(profilePath(profile));

    if (logonScreen) {
        p.posX = readInt(config, "posx", 32);
        // The default puts the window 260 pixels above the bottom of the screen, e.g. y=820 on a
        // screen 1080 high.
        p.posY = readInt(config, "posy", screenHeight - 260);
        p.scaleX = readDouble(config, "scalex", 38.0);
        raiseScale(p);
        readSizes(config, p);
        // Everything from here on is fixed for the logon screen, whatever the file holds; the path
        // is reset before this early return, as at the end.
        p.lockPosition = -1;
        p.layoutName = "universal-kioskmode";
        p.layoutIndex = resolveStoredLayout(p.layoutName, 0);
        p.layoutFlags2 = LF_COMPACT;
        p.visibleMask = p.activeMask = LAYER_MASK_DEFAULT;
        p.transparency = 0;
        p.keyRounding = 40;
        p.styleName = "titanium";
        p.showLangSwitch = false;
        p.showQuickMoveResize = 1;
        p.predictionPos = 0;
        p.predictionEnabled = false;
        p.gameMode = false;
        debugLine(wxString::Format("Mirelboard::LoadProfile[%d] x=%d y=%d s=%.2f", profile, p.posX, p.posY,
                                   p.scaleX));
        config->SetPath("/");
        return p;
    }

    const KeyboardProfile d;
    p.posX = readInt(config, "posx", d.posX);
    p.posY = readInt(config, "posy", d.posY);
    p.lockPosition = readInt(config, "lockposition", d.lockPosition);
    // The screen-position keys lock the window, dragging it frees it.
    if (p.lockPosition != -1 && (p.lockPosition < PK_MOVE_UL || p.lockPosition > PK_MOVE_BR)) {
        noteAdjusted("lockposition", p.lockPosition, d.lockPosition);
        p.lockPosition = d.lockPosition;
    }
    p.scaleX = readDouble(config, "scalex", d.scaleX);
    // Logged before raiseScale, so the line shows the stored scale rather than the one used.
    debugLine(
        wxString::Format("Mirelboard::LoadProfile[%d]: x=%d y=%d s=%.2f", profile, p.posX, p.posY, p.scaleX));
    raiseScale(p);
    readSizes(config, p);
    p.transparency = readStepped(config, "transparency", profilestep::kTransparency, d.transparency);
    p.keyRounding = readStepped(config, "keyrounding", profilestep::kKeyRounding, d.keyRounding);
    p.styleName = readText(config, "actstyle_name", d.styleName);
    const int storedIndex = readInt(config, "actlayout", 0);
    // Without "actlayoutname" the index an older version stored decides.
    wxString name = readText(config, "actlayoutname", wxString());
    // The old name is replaced before the layout is resolved, so both the lookup and the stored
    // layoutName use the new name.
    if (name == "german-kioskmode") name = "universal-kioskmode";
    p.layoutIndex = resolveStoredLayout(name, storedIndex);
    // An empty or missing name leaves the default layoutName in place.
    if (!name.empty()) p.layoutName = name;
    p.layoutFlags2 = readMask(config, "layoutflags2", d.layoutFlags2);
    p.visibleMask = readMask(config, "actlayer_mask_visible", d.visibleMask);
    p.activeMask = readMask(config, "actlayer_mask_active", d.activeMask);
    p.showLangSwitch = readFlag(config, "showlangswitch", d.showLangSwitch);
    p.showQuickMoveResize = readChoice(config, "showquickmoveresize", 0,
                                       KeyboardProfile::kLastQuickMoveResize, d.showQuickMoveResize);
    p.predictionPos =
        readChoice(config, "prediction_pos", 0, KeyboardProfile::kLastPredictionPos, d.predictionPos);
    p.predictionEnabled = readFlag(config, "prediction_enabled", d.predictionEnabled);
    p.gameMode = readFlag(config, "game_mode", d.gameMode);
    p.hideControlKeys = readFlag(config, "hide_control_keys", d.hideControlKeys);
    p.hideWindowsKeys = readFlag(config, "hide_windows_keys", d.hideWindowsKeys);
    p.hideAltKeys = readFlag(config, "hide_alt_keys", d.hideAltKeys);
    config->SetPath("/");
    return p;
}

bool writeKeyboardProfile(wxConfigBase* config, int profile, const KeyboardProfile& p, bool writePosition) {
    if (!config) return false;
    config->SetPath(profilePath(profile));
    // Each Write runs before the && ok, so a failed write does not stop the later ones; ok ends
    // false if any write failed.
    bool ok = config->Write("enabled", 1L);
    // With writePosition false, the stored posx and posy stay as they were.
    if (writePosition) {
        ok = config->Write("posx", long(p.posX)) && ok;
        ok = config->Write("posy", long(p.posY)) && ok;
    }
    ok = config->Write("lockposition", long(p.lockPosition)) && ok;
    ok = config->Write("scalex", p.scaleX) && ok;
    ok = config->Write("scale_ratio", p.scaleRatio) && ok;
    ok = config->Write("spacing_x", p.spacingX) && ok;
    ok = config->Write("spacing_ratio", p.spacingRatio) && ok;
    ok = config->Write("font_size", p.fontSize) && ok;
    ok = config->Write("borderwidth", p.borderWidth) && ok;
    ok = config->Write("transparency", long(p.transparency)) && ok;
    ok = config->Write("keyrounding", long(p.keyRounding)) && ok;
    ok = config->Write("actstyle_name", p.styleName) && ok;
    ok = config->Write("actlayoutname", p.layoutName) && ok;
    ok = config->Write("layoutflags2", long(p.layoutFlags2)) && ok;
    ok = config->Write("actlayer_mask_visible", long(p.visibleMask)) && ok;
    ok = config->Write("actlayer_mask_active", long(p.activeMask)) && ok;
    // Flags are stored as the numbers 1 and 0.
    ok = config->Write("showlangswitch", long(p.showLangSwitch ? 1 : 0)) && ok;
    ok = config->Write("showquickmoveresize", long(p.showQuickMoveResize)) && ok;
    ok = config->Write("prediction_pos", long(p.predictionPos)) && ok;
    ok = config->Write("prediction_enabled", long(p.predictionEnabled ? 1 : 0)) && ok;
    ok = config->Write("game_mode", long(p.gameMode ? 1 : 0)) && ok;
    ok = config->Write("hide_control_keys", long(p.hideControlKeys ? 1 : 0)) && ok;
    ok = config->Write("hide_windows_keys", long(p.hideWindowsKeys ? 1 : 0)) && ok;
    ok = config->Write("hide_alt_keys", long(p.hideAltKeys ? 1 : 0)) && ok;
    config->SetPath("/");
    return ok;
}
