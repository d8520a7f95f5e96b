// The keyboard's configuration: the two profiles, the global keys and the
// conversion of values written by older versions.
#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/app/screen_rules.h"
#include "core/config/config_migration.h"
#include "core/config/sv_manager.h"
#include "core/keyboard/mirelboard.h"

// Globals are written first, and the profile is saved even when they fail. The result is true only
// when both writes succeed, and false with nothing written for a null config.
bool Mirelboard::WriteConfig(wxConfigBase* config) {
    if (!config) return false;
    const bool globalsOk = globals_.write(config);
    const bool profileOk = SaveProfile(config);
    return globalsOk && profileOk;
}

bool Mirelboard::LoadProfile() { return LoadProfile(configObject()); }

// Reads the profile numbered by globals_.actProfile. The masks pass through layers_.setStored and
// are copied back from layers_, so profile_ and layers_ agree afterwards.
bool Mirelboard::LoadProfile(wxConfigBase* config) {
    const int number = globals_.actProfile;
    if (!config) {
        debugLine(wxString::Format("Mirelboard::LoadProfile[%d] - no conf", number));
        return false;
    }
    profile_ = readKeyboardProfile(config, number, appState().onLogonScreen, host_.screenSize().y);
    layers_.setStored(profile_.visibleMask, profile_.activeMask);
    profile_.visibleMask = layers_.visible;
    profile_.activeMask = layers_.active;
    actLayoutIndex_ = profile_.layoutIndex;
    // The logon screen's style is fixed, not chosen.
    config->SetPath(profilePath(number));
    const bool stored = !appState().onLogonScreen && config->HasEntry("actstyle_name");
    config->SetPath("/");
    selectStyleByName(profile_.styleName, stored);
    return true;
}

bool Mirelboard::SaveProfile() { return SaveProfile(configObject()); }

bool Mirelboard::SaveProfile(wxConfigBase* config) {
    const int number = globals_.actProfile;
    if (!config) {
        debugLine(wxString::Format("Mirelboard::SaveProfile[%d] - no conf", number));
        return false;
    }
    const klavo::platform::Rect window = host_.windowRect();
    const bool allowOffscreen = svManager() && svManager()->getBool(SV_ALLOW_WINDOW_OFFSCREEN);
    // The window position is taken only when the check accepts the window inside the virtual
    // screen. Otherwise profile_ keeps its last position, and writeKeyboardProfile leaves the
    // stored posx and posy untouched.
    const bool inside = checkWindowInsideScreenRect(window, appState().virtualScreen, allowOffscreen);
    if (inside) {
        profile_.posX = window.x;
        profile_.posY = window.y;
        debugLine(wxString::Format("Mirelboard::SaveProfile[%d]: x=%d, y=%d", number, window.x, window.y));
    } else {
        debugLine(wxString::Format("Mirelboard::SaveProfile[%d], win out of bounds: x=%d y=%d w=%d h=%d",
                                   number, window.x, window.y, window.width, window.height));
    }
    profile_.styleName = styles_.active().name;
    // When actLayoutIndex_ has no entry, the previous layout name is kept while the index is still
    // saved.
    if (const LayoutEntry* entry = layoutAt(actLayoutIndex_)) profile_.layoutName = entry->id;
    profile_.layoutIndex = actLayoutIndex_;
    profile_.visibleMask = layers_.visible;
    profile_.activeMask = layers_.active;
    return writeKeyboardProfile(config, number, profile_, inside);
}

void Mirelboard::switchProfile(int number, bool wrap, bool saveFirst, bool rebuild) {
    if (saveFirst) SaveProfile();
    // Above 1 becomes 0 with wrap or 1 without; below 0 becomes 1 with wrap or 0 without, so 2
    // with wrap gives 0. The save above runs before actProfile changes, so it writes the profile
    // being left.
    if (number > 1)
        number = wrap ? 0 : 1;
    else if (number < 0)
        number = wrap ? 1 : 0;
    globals_.actProfile = number;
    LoadProfile();
    if (rebuild) host_.requestRelayout();
}

void Mirelboard::convertOldProfileValues(const wxString& storedVersionCode) {
    const ProfileValues converted =
        migrateProfileValues(storedVersionCode, ProfileValues{profile_.layoutFlags2, profile_.predictionPos});
    profile_.layoutFlags2 = converted.layoutFlags2;
    profile_.predictionPos = converted.predictionPos;
}

void Mirelboard::runStartupConversion(wxConfigBase* config) {
    // The logon screen's values are fixed, not read from an older file.
    if (appState().onLogonScreen) return;
    convertOldProfileValues(storedVersion2(config, appState().versionCode));
}
