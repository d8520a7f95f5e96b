// The Layout settings page without its window: the layout choice, where the
// word prediction keys go, and the optional key groups of the active
// profile.  Each change is applied to the running keyboard at once: the keys
// are rebuilt from the profile through the relayout the window hands in.
//
// Which controls the page enables follows from the active layout's
// availability word (LayoutEntry::availableOptions) and the prediction
// position: layoutControlsEnabled().
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class Mirelboard;

// The optional key groups: their bits of the profile's "layoutflags2".
enum class LayoutOption : std::uint32_t {
    Compact = 0x40,
    HideFunctionKeys = 0x80,
    MultimediaKeys = 0x8000,
    CharacterPredictionKeys = 0x10000,
};

// The two boxes of the quick-move key ("showquickmoveresize"): the box of
// the move key (value 1) and the box of the move-and-resize key (value 2).
enum class QuickMoveBox { Move = 1, MoveResize = 2 };

struct QuickMoveBoxes {
    bool move = false;
    bool moveResize = false;
};

// The boxes that show a "showquickmoveresize" value.
QuickMoveBoxes quickMoveBoxes(int value);
// "showquickmoveresize" after the user set one box: a checked box gives its
// own value (and the other box is unchecked); an unchecked box leaves the
// value of the other box when that one is checked, else 0.
int quickMoveValue(QuickMoveBox box, bool checked, bool otherChecked);

// Which controls of the page can be used.
struct LayoutControlsEnabled {
    bool predictionPosition = false;  // the four radio buttons
    bool languageSwitch = false;
    bool characterPrediction = false;
    bool quickMove = false;  // both quick-move boxes
    bool compact = false;
    bool hideFunctionKeys = false;
    bool multimediaKeys = false;
};

// From the layout's availability word (first word) and "prediction_pos":
// the language-switch and character-prediction boxes need the prediction keys
// at the top or the bottom (1 or 2).
LayoutControlsEnabled layoutControlsEnabled(std::uint32_t available, int predictionPos);

class LayoutSettings {
public:
    // relayout rebuilds the keys from the active profile and lets everything
    // that holds on to keys know (the window passes its running keyboard's
    // rebuild).
    LayoutSettings(Mirelboard& board, std::function<void()> relayout);

    // Translation keys of the layouts' names, in list order.
    static std::vector<wxString> layoutLabelKeys();
    int layoutIndex() const;
    // Selects the layout at index and rebuilds the keys; an index outside
    // the list changes nothing (false).
    bool selectLayout(int index);
    // The layout before or after the active one; nothing at either end.
    bool stepLayout(int step);

    // "prediction_pos": 0 none, 1 top, 2 bottom, 3 left.  Other values are
    // refused (false).
    int predictionPosition() const;
    bool setPredictionPosition(int position);

    bool option(LayoutOption option) const;
    void setOption(LayoutOption option, bool on);

    // "showlangswitch".
    bool languageSwitch() const;
    void setLanguageSwitch(bool on);

    // "showquickmoveresize" and the boxes that show it.
    int quickMove() const;
    QuickMoveBoxes quickMoveBoxes() const;
    // One of the boxes was checked or unchecked; the other box's state is
    // read from the stored value.  Returns the boxes that show the result.
    QuickMoveBoxes setQuickMoveBox(QuickMoveBox box, bool checked);

    // The enabling rules for the active layout and prediction position.
    LayoutControlsEnabled enabled() const;

private:
    void rebuild();

    Mirelboard& board_;
    std::function<void()> relayout_;
};
