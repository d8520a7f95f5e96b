/*
 * Provides the window-free logic behind the extended settings window's pages. Layout switches and
 * hidden keys read and write the active profile of a Mirelboard. Registry switches go through
 * SVManager. The two timing lists keep a position and its milliseconds in GlobalKeyboardSettings.
 * The user colours are stored in a UserColourScheme that is then handed whole to the keyboard.
 * Only setHiddenKeys and setUserColour push the change to the keyboard themselves; the layout bits
 * change the profile alone.
 */
#include "core/settings/extended_settings.h"

#include <algorithm>

#include "core/config/global_settings.h"
#include "core/config/sv_manager.h"
#include "core/keyboard/mirelboard.h"

// ---- layout switches and hidden keys -------------------------------------------------

bool exLayoutBit(const Mirelboard& board, ExLayoutBit bit) {
    // Reads the same profile word that setExLayoutBit writes.
    return (board.profile().layoutFlags2 & std::uint32_t(bit)) != 0;
}

void setExLayoutBit(Mirelboard& board, ExLayoutBit bit, bool on) {
    // Changes only the profile word; no keys are rebuilt here.
    std::uint32_t& flags = board.profile().layoutFlags2;
    if (on)
        flags |= std::uint32_t(bit);
    else
        flags &= ~std::uint32_t(bit);
}

bool copyPasteOffered(const Mirelboard& board) {
    // Tests the active layout's first availability word with the CopyPaste bit value. This is the
    // layout's offer, not the profile's choice.
    return (board.layout().availableOptions[0] & std::uint32_t(ExLayoutBit::CopyPaste)) != 0;
}

namespace {

// Returns a reference into the profile, so the getter and setter read and write the same field.
// Any value other than Windows or Alt, Control included, selects the control-key flag.
bool& hiddenFlag(KeyboardProfile& profile, HiddenKeys keys) {
    switch (keys) {
    case HiddenKeys::Windows: return profile.hideWindowsKeys;
    case HiddenKeys::Alt: return profile.hideAltKeys;
    default: return profile.hideControlKeys;
    }
}

}  // namespace

bool hiddenKeys(const Mirelboard& board, HiddenKeys keys) {
    return hiddenFlag(const_cast<KeyboardProfile&>(board.profile()), keys);
}

void setHiddenKeys(Mirelboard& board, HiddenKeys keys, bool hidden) {
    hiddenFlag(board.profile(), keys) = hidden;
    // Applied right after the store, so the keyboard hides or shows the keys without a rebuild
    // from the caller.
    board.applyHiddenKeys();
}

// ---- settings registry switches ------------------------------------------------------

const std::vector<int>& extendedRegistrySwitches() {
    // Built once, on the first call; the order here is the order the page lists the switches.
    static const std::vector<int> ids{SV_LOGO_DRAG, SV_MACRO_RIGHT_CLICK_RETURN,
                                      SV_MACRO_RIGHT_CLICK_CAPITALIZE, SV_ALLOW_WINDOW_OFFSCREEN,
                                      SV_ALTERNATIVE_KEYHOOK};
    return ids;
}

bool setRegistrySwitch(SVManager& registry, int id, bool on) {
    // A store the registry refuses returns before the partner switch is touched.
    if (!registry.setBool(id, on, true)) return false;
    // Unchecking one of the pair leaves the other as it was; only checking clears the partner. The
    // partner's store result is not checked.
    if (!on) return true;
    if (id == SV_MACRO_RIGHT_CLICK_RETURN) registry.setBool(SV_MACRO_RIGHT_CLICK_CAPITALIZE, false, true);
    if (id == SV_MACRO_RIGHT_CLICK_CAPITALIZE) registry.setBool(SV_MACRO_RIGHT_CLICK_RETURN, false, true);
    return true;
}

// ---- timing lists --------------------------------------------------------------------

namespace {

const std::vector<long>& timingList(ExTiming timing) {
    // Any value other than ClickDelay selects the keyboard-event list.
    return timing == ExTiming::ClickDelay ? clickDelayList() : keyboardEventDelayList();
}

// References into the settings, so writing through a TimingFields changes the settings directly.
struct TimingFields {
    int& ms;
    int& index;
};

TimingFields fields(GlobalKeyboardSettings& s, ExTiming timing) {
    if (timing == ExTiming::ClickDelay) return {s.clickDelayMs, s.clickDelayIndex};
    return {s.keyboardEventDelayMs, s.keyboardEventDelayIndex};
}

}  // namespace

int exTimingCount(ExTiming timing) { return int(timingList(timing).size()); }

std::vector<wxString> exTimingItems(ExTiming timing) {
    std::vector<wxString> items;
    // "%3d" pads to three characters, so 5 gives "  5 ms" and 120 gives "120 ms".
    for (long ms : timingList(timing)) items.push_back(wxString::Format("%3d ms", int(ms)));
    return items;
}

int exTimingIndex(const GlobalKeyboardSettings& settings, ExTiming timing) {
    const int index = fields(const_cast<GlobalKeyboardSettings&>(settings), timing).index;
    // A stored position outside the list is shown as the nearest end.
    return std::clamp(index, 0, exTimingCount(timing) - 1);
}

int setExTimingIndex(GlobalKeyboardSettings& settings, ExTiming timing, int index) {
    const int clamped = std::clamp(index, 0, exTimingCount(timing) - 1);
    TimingFields f = fields(settings, timing);
    f.index = clamped;
    // Index and milliseconds are written together, so they always name the same entry. Example:
    // index 99 in a 10-entry list stores position 9 and the ninth entry's value.
    f.ms = int(timingList(timing)[clamped]);
    return clamped;
}

int stepExTiming(GlobalKeyboardSettings& settings, ExTiming timing, int step) {
    // Steps from the clamped position, not the raw stored one, so an out-of-range stored index is
    // corrected first.
    return setExTimingIndex(settings, timing, exTimingIndex(settings, timing) + step);
}

// ---- user colours --------------------------------------------------------------------

const char* userColourLabelKey(UserColourScheme::Colour which) {
    static const char* const keys[UserColourScheme::ColourCount] = {
        "SC_BACKGROUNDCOLOR", "SC_KEYBORDERCOLOR",  "SC_KEYBGCOLOR",
        "SC_KEYTEXTCOLOR",    "SC_KEYBGCOLOR_HIGH", "SC_KEYTEXTCOLOR_HIGH",
    };
    // An out-of-range colour falls back to the background label.
    return which >= 0 && which < UserColourScheme::ColourCount ? keys[which] : keys[0];
}

void setUserColour(Mirelboard& board, UserColourScheme& scheme, UserColourScheme::Colour which,
                   const wxColour& colour) {
    // Rebuilt from red, green and blue only, so the stored colour is opaque whatever alpha the
    // chosen one had.
    scheme.colour(which) = wxColour(colour.Red(), colour.Green(), colour.Blue());
    board.applyUserColours(scheme);
}
