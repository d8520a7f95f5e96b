/*
 * Drives the Layout page through a Mirelboard and a relayout callback. Each setter writes one
 * profile field of the active profile and then calls rebuild(), which runs the callback so the
 * keys are built again from the profile. The free functions hold the page's rules without any
 * state. quickMoveBoxes and quickMoveValue translate between the stored quick-move value and its
 * two check boxes. layoutControlsEnabled turns the active layout's availability word and the
 * prediction position into the controls that may be used.
 */
#include "core/settings/layout_settings.h"

#include <utility>

#include "core/keyboard/layout_tables.h"
#include "core/keyboard/mirelboard.h"

QuickMoveBoxes quickMoveBoxes(int value) {
    QuickMoveBoxes boxes;
    // Only the values 1 and 2 check a box; 0 or any other value leaves both unchecked.
    boxes.move = value == int(QuickMoveBox::Move);
    boxes.moveResize = value == int(QuickMoveBox::MoveResize);
    return boxes;
}

int quickMoveValue(QuickMoveBox box, bool checked, bool otherChecked) {
    // Example: checking MoveResize gives 2, which unchecks Move.
    if (checked) return int(box);
    if (!otherChecked) return 0;
    // Example: unchecking Move while MoveResize is checked keeps 2.
    return box == QuickMoveBox::Move ? int(QuickMoveBox::MoveResize) : int(QuickMoveBox::Move);
}

LayoutControlsEnabled layoutControlsEnabled(std::uint32_t available, int predictionPos) {
    // Example: the layout offers LF_LANGSWITCH_CHOICE but the position is 3 (left), so the
    // language-switch box stays disabled.
    const bool topOrBottom = predictionPos == 1 || predictionPos == 2;
    LayoutControlsEnabled e;
    e.predictionPosition = (available & LF_PRED_POS_CHOICE) != 0;
    e.languageSwitch = topOrBottom && (available & LF_LANGSWITCH_CHOICE) != 0;
    e.characterPrediction = topOrBottom && (available & LF_CHARPRED_ROW) != 0;
    e.quickMove = (available & LF_QUICKMOVE_CHOICE) != 0;
    e.compact = (available & LF_COMPACT) != 0;
    e.hideFunctionKeys = (available & LF_HIDE_FKEYS) != 0;
    e.multimediaKeys = (available & LF_MEDIA_ROW) != 0;
    return e;
}

LayoutSettings::LayoutSettings(Mirelboard& board, std::function<void()> relayout)
    : board_(board), relayout_(std::move(relayout)) {}

void LayoutSettings::rebuild() {
    // Without a callback the profile still changes, but the running keys are not rebuilt.
    if (relayout_) relayout_();
}

std::vector<wxString> LayoutSettings::layoutLabelKeys() {
    std::vector<wxString> keys;
    // Reads the static layout tables, not the board, which is why this method is static.
    for (int i = 0; i < layoutCount(); ++i) keys.push_back(layoutAt(i)->labelKey);
    return keys;
}

int LayoutSettings::layoutIndex() const { return board_.activeLayoutIndex(); }

bool LayoutSettings::selectLayout(int index) {
    // A null entry for the index, such as one past either end, leaves layout and keys untouched.
    if (!layoutAt(index)) return false;
    // The model takes the layout over and builds its keys; the relayout
    // then hands the new keys to everything that holds on to keys.
    board_.selectLayout(index, false);
    rebuild();
    return true;
}

// At either end the index leaves the list, so selectLayout refuses and nothing changes.
bool LayoutSettings::stepLayout(int step) { return selectLayout(layoutIndex() + step); }

int LayoutSettings::predictionPosition() const { return board_.profile().predictionPos; }

bool LayoutSettings::setPredictionPosition(int position) {
    // Checked before the store, so a refused value never reaches the profile.
    if (position < 0 || position > KeyboardProfile::kLastPredictionPos) return false;
    board_.profile().predictionPos = position;
    rebuild();
    return true;
}

bool LayoutSettings::option(LayoutOption option) const {
    return (board_.profile().layoutFlags2 & std::uint32_t(option)) != 0;
}

void LayoutSettings::setOption(LayoutOption option, bool on) {
    // Shares the profile word with the extended page's layout bits; each setter touches only its
    // own bit.
    std::uint32_t& flags = board_.profile().layoutFlags2;
    if (on)
        flags |= std::uint32_t(option);
    else
        flags &= ~std::uint32_t(option);
    rebuild();
}

bool LayoutSettings::languageSwitch() const { return board_.profile().showLangSwitch; }

void LayoutSettings::setLanguageSwitch(bool on) {
    board_.profile().showLangSwitch = on;
    rebuild();
}

int LayoutSettings::quickMove() const { return board_.profile().showQuickMoveResize; }

QuickMoveBoxes LayoutSettings::quickMoveBoxes() const { return ::quickMoveBoxes(quickMove()); }

QuickMoveBoxes LayoutSettings::setQuickMoveBox(QuickMoveBox box, bool checked) {
    // The other box's state comes from the stored value as it was before this change.
    const QuickMoveBoxes now = quickMoveBoxes();
    const bool otherChecked = box == QuickMoveBox::Move ? now.moveResize : now.move;
    board_.profile().showQuickMoveResize = quickMoveValue(box, checked, otherChecked);
    rebuild();
    // Re-derived from the new stored value, so the page can uncheck the other box. Example: stored
    // 1, user checks MoveResize, stored becomes 2, result {false, true}.
    return quickMoveBoxes();
}

LayoutControlsEnabled LayoutSettings::enabled() const {
    // Only the first availability word of the active layout is consulted.
    return layoutControlsEnabled(board_.layout().availableOptions[0], predictionPosition());
}
