/*
 * Connects the Click mode page to GlobalKeyboardSettings and to the running keyboard. The two
 * timings share one code path through TimingFields, which names each timing's list, its
 * millisecond and position members and its display format; reading, setting and stepping all use
 * it, so the position and the milliseconds are always stored together. The sound functions map
 * list items to click sound modes one to one, item n being mode n.
 */
#include "core/settings/clickmode_settings.h"

#include <wx/filename.h>

#include <algorithm>

#include "core/config/global_settings.h"
#include "core/input/click_sound.h"
#include "core/input/key_press.h"
#include "core/keyboard/mirelboard.h"
#include "core/session/running_keyboard.h"
#include "core/text/text_manager.h"

namespace {

// Where a timing lives in the settings and how its choice shows it.
struct TimingFields {
    const std::vector<long>& list;
    // Pointers to members let one function write either timing's fields.
    int GlobalKeyboardSettings::*ms;
    int GlobalKeyboardSettings::*index;
    const char* format;  // seconds, unit
};

TimingFields fieldsOf(ClickTiming timing) {
    if (timing == ClickTiming::Dwell)
        return {dwellDelayList(), &GlobalKeyboardSettings::dwellDelayMs,
                &GlobalKeyboardSettings::dwellDelayIndex, "%.2f %s"};
    return {scanAutoDelayList(), &GlobalKeyboardSettings::scanAutoDelayMs,
            &GlobalKeyboardSettings::scanAutoDelayIndex, "%.1f %s"};
}

}  // namespace

// ---- click mode ---------------------------------------------------------------------

int setClickMode(GlobalKeyboardSettings& settings, int mode) {
    // setClickMode(7) stores 3; setClickMode(-2) stores 0.
    settings.clickMode = std::clamp(mode, 0, 3);
    return settings.clickMode;
}

void applyClickMode(RunningKeyboard& keyboard, int mode) {
    setClickMode(keyboard.board().globals(), mode);
    keyboard.clickModeChanged();
}

// ---- dwell time and scanning step time ------------------------------------------------

int clickTimingCount(ClickTiming timing) { return static_cast<int>(fieldsOf(timing).list.size()); }

std::vector<wxString> clickTimingItems(ClickTiming timing) {
    const TimingFields f = fieldsOf(timing);
    const wxString unit = tr("SCM_SECONDS");
    std::vector<wxString> items;
    items.reserve(f.list.size());
    // With the unit "sec", 100 ms in the dwell format gives "0.10 sec", and 300 ms in the scan
    // format gives "0.3 sec".
    for (long ms : f.list) items.push_back(wxString::Format(f.format, ms / 1000.0, unit));
    return items;
}

int shownClickTimingIndex(const GlobalKeyboardSettings& settings, ClickTiming timing) {
    // The same snapping as reading Klavo.ini, on a copy: the stored
    // position may disagree with the milliseconds, which are what the
    // access modes use.
    GlobalKeyboardSettings snapped = settings;
    // Snapping a copy keeps the const settings unchanged while giving the position the
    // milliseconds snap to.
    snapped.snapTimings();
    return snapped.*(fieldsOf(timing).index);
}

int setClickTimingIndex(GlobalKeyboardSettings& settings, ClickTiming timing, int index) {
    const TimingFields f = fieldsOf(timing);
    // On a ten-entry list, index 12 becomes 9 and -1 becomes 0.
    index = std::clamp(index, 0, static_cast<int>(f.list.size()) - 1);
    settings.*(f.index) = index;
    // The milliseconds come from the list, so they always match the stored position.
    settings.*(f.ms) = static_cast<int>(f.list[index]);
    return index;
}

int stepClickTiming(GlobalKeyboardSettings& settings, ClickTiming timing, int step) {
    // Steps from the shown entry, not the stored position, so "+" moves one entry on from what the
    // page shows.
    return setClickTimingIndex(settings, timing, shownClickTimingIndex(settings, timing) + step);
}

// ---- click sound --------------------------------------------------------------------

std::vector<wxString> clickSoundItems() {
    // Item 0 is the external file, matching mode 0.
    std::vector<wxString> items{tr("MISC_CLICKOUND_EXTERNAL")};
    // Replace rather than format: a translation file that lacks "%d" or
    // holds another directive must not break the list.
    const wxString pattern = tr("MISC_CLICKOUND_INTERNAL");
    for (int n = 1; n <= ClickSound::kBuiltInCount; ++n) {
        wxString item = pattern;
        // Only the first "%d" is replaced: "Click %d" gives "Click 1", "Click 2", and so on.
        item.Replace("%d", wxString::Format("%d", n), false);
        items.push_back(item);
    }
    return items;
}

int shownClickSoundItem(const GlobalKeyboardSettings& settings) {
    const int mode = settings.clickSoundMode;
    // Mode 0 gives item 0; a negative mode or one above the built-in count gives -1.
    return mode >= 0 && mode <= ClickSound::kBuiltInCount ? mode : -1;
}

wxString soundDialogFolder(const wxString& soundPath, const wxString& fallbackFolder) {
    if (!soundPath.empty()) {
        const wxFileName file(soundPath);
        // A relative path or a missing folder falls back; "/home/u/snd/a.wav" gives
        // "/home/u/snd/".
        if (file.IsAbsolute() && wxFileName::DirExists(file.GetPath()))
            return file.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    }
    return fallbackFolder;
}

void useSoundFile(GlobalKeyboardSettings& settings, const wxString& path) {
    settings.clickSoundPathname = path;
    // Nothing is loaded here; applySoundFile loads the file afterwards.
    settings.clickSoundMode = 0;
}

bool applyClickSound(RunningKeyboard& keyboard, int item) {
    // An item outside the list is turned down before the keyboard is touched.
    if (item < 0 || item > ClickSound::kBuiltInCount) return false;
    return keyboard.keyPress().setClickSound(item);
}

bool applySoundFile(RunningKeyboard& keyboard, const wxString& path) {
    useSoundFile(keyboard.board().globals(), path);
    // Loads mode 0, which now names the new path.
    return keyboard.keyPress().setClickSound(0);
}

bool playClickSound(RunningKeyboard& keyboard) { return keyboard.keyPress().clickSound().play(); }
