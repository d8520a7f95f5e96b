// The extended settings window's pages without a window: the layout switches
// of the additional options, the hidden modifier keys, the settings registry
// switches shown there, the two timing lists (in milliseconds), and the six
// colours of the user's colour scheme.
//
// Layout bits and hidden keys act on the active profile; the caller rebuilds
// the keys afterwards (the page passes every change through the running
// keyboard's rebuild).
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "core/keyboard/style_colour.h"

class Mirelboard;
class SVManager;
struct GlobalKeyboardSettings;

// ---- layout switches and hidden keys -------------------------------------------------

// Bits of the profile's "layoutflags2" that the additional options switch.
enum class ExLayoutBit : std::uint32_t {
    ReplaceCaps = 0x100,            // Caps Lock becomes Shift
    ReplaceTab = 0x200,             // Tab becomes Backspace
    CopyPaste = 0x800000,           // extra keys for copy and paste
    DeleteWordKey = 0x8000000,      // one prediction key becomes "delete last word"
    AdditionalReturn = 0x20000000,  // left Shift becomes Return
};

bool exLayoutBit(const Mirelboard& board, ExLayoutBit bit);
void setExLayoutBit(Mirelboard& board, ExLayoutBit bit, bool on);
// The copy-and-paste keys exist only in layouts that offer them; the box
// keeps its value when they do not.
bool copyPasteOffered(const Mirelboard& board);

enum class HiddenKeys { Control, Windows, Alt };

bool hiddenKeys(const Mirelboard& board, HiddenKeys keys);
// Stores the profile value and hides or shows the keys at once.
void setHiddenKeys(Mirelboard& board, HiddenKeys keys, bool hidden);

// ---- settings registry switches ------------------------------------------------------

// The registry switches the additional options show, in their order.
const std::vector<int>& extendedRegistrySwitches();
// Stores a switch.  "Right click on a macro types Return" and "right click
// capitalises" exclude each other: checking one unchecks the other, and its
// bound check box follows.  False for an id the registry does not know.
bool setRegistrySwitch(SVManager& registry, int id, bool on);

// ---- timing lists --------------------------------------------------------------------

enum class ExTiming {
    ClickDelay,          // "/clickdelayms", clickDelayList()
    KeyboardEventDelay,  // "/keyboardevent_delay_ms", keyboardEventDelayList()
};

int exTimingCount(ExTiming timing);
// The choice items: each entry as "%3d ms".
std::vector<wxString> exTimingItems(ExTiming timing);
// The entry the page shows (the stored position).
int exTimingIndex(const GlobalKeyboardSettings& settings, ExTiming timing);
// Makes the entry at index (clamped to the list) the timing: its position
// and its milliseconds.  Returns the position stored.
int setExTimingIndex(GlobalKeyboardSettings& settings, ExTiming timing, int index);
// "-" and "+": the shown entry moved by step, clamped to the list.
int stepExTiming(GlobalKeyboardSettings& settings, ExTiming timing, int step);

// ---- user colours --------------------------------------------------------------------

// Translation key of a colour's label on the Colours page.
const char* userColourLabelKey(UserColourScheme::Colour which);
// Stores one colour of the scheme and gives the keyboard the whole scheme.
void setUserColour(Mirelboard& board, UserColourScheme& scheme, UserColourScheme::Colour which,
                   const wxColour& colour);
