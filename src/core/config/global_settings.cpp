/*
 * Reads and writes the keyboard model's root-group settings and the geometry of four windows
 * through a wxConfigBase, and snaps the four timing values onto fixed lists. read() pulls each key
 * with readInt, readFlag or readText, using the current member as the default, range-checks the
 * profile and access mode, then calls snapTimings(), which replaces each timing with a list entry
 * and records that entry's position. write() emits the same keys in the order keyOrder() lists.
 * readInt narrows the shared readNumber result to int and keeps the default when the stored number
 * does not fit.
 */
#include "core/config/global_settings.h"

#include "core/config/config_store.h"

// Example with dwellDelayList(): 120 gives 150 at index 1, 9000 gives 5000 at index 19, and -5
// with fallback 700 gives 700 at index 8.
SnappedValue snapToList(long value, const std::vector<long>& list, long fallback) {
    // An empty list cannot snap anything, so the value (or the fallback, for a negative value)
    // comes back unchanged with index -1.
    if (list.empty()) return {value < 0 ? fallback : value, -1};
    // The fallback is then searched like any value, so a fallback that is not in the list is
    // snapped too.
    if (value < 0) value = fallback;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] >= value) return {list[i], static_cast<int>(i)};
    // Reached only when value exceeds every entry.
    return {list.back(), static_cast<int>(list.size() - 1)};
}

const std::vector<long>& keyboardEventDelayList() {
    // A function-local static is built on the first call and returned by reference, so every
    // caller shares one list.
    static const std::vector<long> list{0, 1, 2, 5, 10, 20, 50};
    return list;
}

const std::vector<long>& dwellDelayList() {
    static const std::vector<long> list{100, 150,  200,  250,  300,  400,  500,  600,  700,  800,
                                        900, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000};
    return list;
}

const std::vector<long>& clickDelayList() {
    static const std::vector<long> list{0, 100, 250, 500, 750, 1000, 2000, 3000};
    return list;
}

const std::vector<long>& scanAutoDelayList() {
    static const std::vector<long> list{300, 500, 700, 800, 900, 1000, 1200, 1400, 1600, 1800, 2000};
    return list;
}

namespace {

// Snaps one timing value and remembers its position.
void snapInto(int& value, int& index, const std::vector<long>& list, long fallback) {
    // The narrowing back to int cannot lose data: the result is a list entry, the int value
    // itself, or the int fallback.
    const SnappedValue snapped = snapToList(value, list, fallback);
    value = static_cast<int>(snapped.value);
    index = snapped.index;
}

// A number that must fit an int; a larger one counts as unreadable.
int readInt(wxConfigBase* config, const char* key, int defaultValue) {
    long value = readNumber(config, key, defaultValue);
    // These are the 32-bit int bounds, so a stored 3000000000 yields the default instead of a
    // wrapped value.
    if (value > 0x7FFFFFFFL || value < -0x7FFFFFFFL - 1) return defaultValue;
    return static_cast<int>(value);
}

}  // namespace

// This list must follow write() entry for entry. "/logosettings" is listed here although read()
// never reads it.
const std::vector<wxString>& GlobalKeyboardSettings::keyOrder() {
    static const std::vector<wxString> keys{
        "/act_profile",
        "/clickmode",
        "/keyboardevent_delay_ms",
        "/dwelldelayms",
        "/clickdelayms",
        "/scanautodelayms",
        "/scancode_action",
        "/scancode_advance",
        "/autorepeat",
        "/shifted_on_rightclick",
        "/autoclick_on_mouseleave",
        "/obey_capital_macrokey",
        "/playsound",
        "/clicksoundmode",
        "/clicksound_pathname",
        "/displaylogo",
        "/logosettings",
        "/touchscreen",
        "/usecleartype",
        "/visualizekeypresses",
        "/alternative_delete_word",
        "/autospace",
        "/autospaceremove",
        "/autocapitalize",
    };
    return keys;
}

void GlobalKeyboardSettings::snapTimings() {
    // A freshly constructed struct supplies the fallbacks, so a negative stored timing becomes the
    // member initializer (for example, dwell 700 at index 8) rather than the value just read.
    const GlobalKeyboardSettings defaults;
    snapInto(keyboardEventDelayMs, keyboardEventDelayIndex, keyboardEventDelayList(),
             defaults.keyboardEventDelayMs);
    snapInto(dwellDelayMs, dwellDelayIndex, dwellDelayList(), defaults.dwellDelayMs);
    snapInto(clickDelayMs, clickDelayIndex, clickDelayList(), defaults.clickDelayMs);
    snapInto(scanAutoDelayMs, scanAutoDelayIndex, scanAutoDelayList(), defaults.scanAutoDelayMs);
}

void GlobalKeyboardSettings::read(wxConfigBase* config) {
    if (!config) return;
    // Passing the member as the default keeps its current value when the key is absent or
    // unreadable.
    actProfile = readInt(config, "/act_profile", actProfile);
    if (actProfile != 0 && actProfile != 1) actProfile = 0;
    clickMode = readInt(config, "/clickmode", clickMode);
    // An out-of-range mode resets to 0, not to the value held before the read.
    if (clickMode < 0 || clickMode > 3) clickMode = 0;
    keyboardEventDelayMs = readInt(config, "/keyboardevent_delay_ms", keyboardEventDelayMs);
    dwellDelayMs = readInt(config, "/dwelldelayms", dwellDelayMs);
    clickDelayMs = readInt(config, "/clickdelayms", clickDelayMs);
    scanAutoDelayMs = readInt(config, "/scanautodelayms", scanAutoDelayMs);
    // Runs only after all four timing keys are read. The four index fields change only here, so
    // they always match the snapped values.
    snapTimings();
    scancodeAction = readInt(config, "/scancode_action", scancodeAction);
    scancodeAdvance = readInt(config, "/scancode_advance", scancodeAdvance);
    autoRepeat = readFlag(config, "/autorepeat", autoRepeat);
    shiftedOnRightClick = readFlag(config, "/shifted_on_rightclick", shiftedOnRightClick);
    autoClickOnMouseLeave = readFlag(config, "/autoclick_on_mouseleave", autoClickOnMouseLeave);
    obeyCapitalMacroKey = readFlag(config, "/obey_capital_macrokey", obeyCapitalMacroKey);
    playSound = readFlag(config, "/playsound", playSound);
    clickSoundMode = readInt(config, "/clicksoundmode", clickSoundMode);
    clickSoundPathname = readText(config, "/clicksound_pathname", clickSoundPathname);
    displayLogo = readFlag(config, "/displaylogo", displayLogo);
    touchScreen = readFlag(config, "/touchscreen", touchScreen);
    useClearType = readFlag(config, "/usecleartype", useClearType);
    visualizeKeyPresses = readFlag(config, "/visualizekeypresses", visualizeKeyPresses);
    alternativeDeleteWord = readFlag(config, "/alternative_delete_word", alternativeDeleteWord);
    autoSpace = readFlag(config, "/autospace", autoSpace);
    autoSpaceRemove = readFlag(config, "/autospaceremove", autoSpaceRemove);
    autoCapitalize = readFlag(config, "/autocapitalize", autoCapitalize);
}

bool GlobalKeyboardSettings::write(wxConfigBase* config) const {
    if (!config) return false;
    bool ok = true;
    // Write() is called before the && test, so every key is still attempted after a failure, and
    // ok stays false once any write fails.
    auto number = [&](const char* key, long value) { ok = config->Write(key, value) && ok; };
    auto flag = [&](const char* key, bool value) { ok = config->Write(key, value) && ok; };
    number("/act_profile", actProfile);
    number("/clickmode", clickMode);
    number("/keyboardevent_delay_ms", keyboardEventDelayMs);
    number("/dwelldelayms", dwellDelayMs);
    number("/clickdelayms", clickDelayMs);
    number("/scanautodelayms", scanAutoDelayMs);
    number("/scancode_action", scancodeAction);
    number("/scancode_advance", scancodeAdvance);
    flag("/autorepeat", autoRepeat);
    flag("/shifted_on_rightclick", shiftedOnRightClick);
    flag("/autoclick_on_mouseleave", autoClickOnMouseLeave);
    flag("/obey_capital_macrokey", obeyCapitalMacroKey);
    flag("/playsound", playSound);
    number("/clicksoundmode", clickSoundMode);
    // Text has no lambda, so it is written directly with the same failure accumulation.
    ok = config->Write("/clicksound_pathname", clickSoundPathname) && ok;
    flag("/displaylogo", displayLogo);
    // Written as false whatever the settings hold.
    flag("/logosettings", false);
    flag("/touchscreen", touchScreen);
    flag("/usecleartype", useClearType);
    flag("/visualizekeypresses", visualizeKeyPresses);
    flag("/alternative_delete_word", alternativeDeleteWord);
    flag("/autospace", autoSpace);
    flag("/autospaceremove", autoSpaceRemove);
    flag("/autocapitalize", autoCapitalize);
    return ok;
}

// ---- window geometry ---------------------------------------------------------

const WindowGeometryKeys kMainWindowGeometry{"/UI/mainx", "/UI/mainy", "/UI/mainw", "/UI/mainh",
                                             -1,          -1,          600,         300};
const WindowGeometryKeys kMinimizeWindowGeometry{
    "/UI/minimize_x", "/UI/minimize_y", "/UI/minimize_w", "/UI/minimize_h", -1, -1, 112, 80};
const WindowGeometryKeys kSettingsWindowGeometry{
    "/UI/settingsx", "/UI/settingsy", "/UI/settingsw", "/UI/settingsh", -1, -1, 620, 375};
const WindowGeometryKeys kSettingsExWindowGeometry{
    "/UI/settings_ex_x", "/UI/settings_ex_y", "/UI/settings_ex_w", "/UI/settings_ex_h", -1, -1, 200, 200};

// With a null config, every readInt falls back to the default, so the result is the default
// geometry.
WindowGeometry readWindowGeometry(wxConfigBase* config, const WindowGeometryKeys& keys) {
    return {readInt(config, keys.x, keys.defaultX), readInt(config, keys.y, keys.defaultY),
            readInt(config, keys.w, keys.defaultW), readInt(config, keys.h, keys.defaultH)};
}

bool writeWindowGeometry(wxConfigBase* config, const WindowGeometryKeys& keys,
                         const WindowGeometry& geometry) {
    if (!config) return false;
    // As in write(), each coordinate is attempted even after an earlier write fails.
    bool ok = config->Write(keys.x, static_cast<long>(geometry.x));
    ok = config->Write(keys.y, static_cast<long>(geometry.y)) && ok;
    ok = config->Write(keys.w, static_cast<long>(geometry.w)) && ok;
    ok = config->Write(keys.h, static_cast<long>(geometry.h)) && ok;
    return ok;
}
