// What the Click mode page of the settings window offers and does, without a
// window: the click mode, the dwell and scanning step times as entries of
// their fixed lists, the click sound, and the folder the sound file dialog
// opens in.
//
// The value functions act on the keyboard's GlobalKeyboardSettings.  The
// access modes read the click mode's times from there whenever a dwell or a
// one-switch scan starts, so a stored time is in use from the next dwell or
// scan on; the click mode and the click sound also need the running keyboard
// to follow them, which the apply functions below do.
#pragma once

#include <wx/string.h>

#include <vector>

struct GlobalKeyboardSettings;
class RunningKeyboard;

// ---- click mode ---------------------------------------------------------------------

// Stores the click mode, clamped to 0 (click) .. 3 (two switches); returns
// the stored mode.
int setClickMode(GlobalKeyboardSettings& settings, int mode);
// Stores the click mode and makes the running keyboard follow it: the
// access modes' timers and the dwell progress look.
void applyClickMode(RunningKeyboard& keyboard, int mode);

// ---- dwell time and scanning step time ------------------------------------------------

enum class ClickTiming {
    Dwell,     // "/dwelldelayms", dwellDelayList()
    ScanStep,  // "/scanautodelayms", scanAutoDelayList()
};

// Number of entries of the timing's list.
int clickTimingCount(ClickTiming timing);
// The choice items: each entry in seconds followed by the translated unit,
// "0.10 sec" for the dwell time (two decimals), "0.3 sec" for the scanning
// step (one decimal).
std::vector<wxString> clickTimingItems(ClickTiming timing);
// The entry the page shows: the one the time in use (the milliseconds, not
// the stored position) snaps to, by the rule that reading the settings
// applies, so a time from outside the list shows as the entry it becomes
// when Klavo.ini is read, whatever position was stored with it.
int shownClickTimingIndex(const GlobalKeyboardSettings& settings, ClickTiming timing);
// Makes the list entry at index (clamped to the list) the timing: its
// position and its milliseconds.  Returns the position stored.
int setClickTimingIndex(GlobalKeyboardSettings& settings, ClickTiming timing, int index);
// The "-" and "+" buttons: the shown entry moved by step, clamped to the
// list (so "-" on the first entry and "+" on the last keep it).  Returns the
// position stored.
int stepClickTiming(GlobalKeyboardSettings& settings, ClickTiming timing, int step);

// ---- click sound --------------------------------------------------------------------

// The sound choice's items, one per click sound mode: the external file
// (mode 0), then the built-in clicks numbered from 1.
std::vector<wxString> clickSoundItems();
// The item of the stored click sound mode; -1 for a mode that names no
// sound (nothing is loaded for it, so no item is shown as chosen).
int shownClickSoundItem(const GlobalKeyboardSettings& settings);
// The folder the sound file dialog starts in: the folder of soundPath when
// that folder exists, otherwise fallbackFolder.  With a trailing separator
// (fallbackFolder is returned as given).
wxString soundDialogFolder(const wxString& soundPath, const wxString& fallbackFolder);
// Makes the file at path the click sound: the external file mode (0) with
// that path.  The click mode is left alone.
void useSoundFile(GlobalKeyboardSettings& settings, const wxString& path);

// Stores the sound choice's item as the click sound mode and loads its
// sound at once.  False when no sound could be loaded (an external file
// that does not exist); an item outside the list changes nothing.
bool applyClickSound(RunningKeyboard& keyboard, int item);
// useSoundFile, then loads the file at once.  False when it could not be
// loaded.
bool applySoundFile(RunningKeyboard& keyboard, const wxString& path);
// Plays the loaded click sound, whether or not keys play it; false when none
// is loaded or it could not be played.
bool playClickSound(RunningKeyboard& keyboard);
