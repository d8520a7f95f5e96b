/*
 * Routes the keyboard model's hooks: the click-sound and dead-key hooks go to KeyPress, and the
 * word-prediction hooks go to an optional second hooks object. Each hook that acts on the board
 * passes through ready(), which lets the call through only once the board has started.
 */
#include "core/input/input_hooks.h"

#include "core/app/debug_log.h"
#include "core/input/key_press.h"
#include "core/keyboard/mirelboard.h"

InputHooks::InputHooks(KeyPress& keyPress, MirelboardHooks* wordHooks)
    : keyPress_(keyPress), words_(wordHooks) {}

bool InputHooks::ready(const Mirelboard& board, const char* slot) {
    if (board.started()) return true;
    // The parts behind the hooks may not exist yet: the call is dropped, and
    // kept so that tests see the order go wrong.
    early_.push_back(slot);
    // Each early call also leaves a line in the debug log naming the slot.
    debugLine(wxString::Format("InputHooks: %s called before the keyboard started", slot));
    return false;
}

void InputHooks::loadClickSound(Mirelboard& board) {
    if (ready(board, "loadClickSound")) keyPress_.loadClickSound(board);
}

void InputHooks::rebuildDeadKeys(Mirelboard& board) {
    if (ready(board, "rebuildDeadKeys")) keyPress_.rebuildDeadKeys();
}

void InputHooks::createWordServices(Mirelboard& board) {
    // ready() is evaluated first, so an early call is recorded even when there are no word hooks.
    if (ready(board, "createWordServices") && words_) words_->createWordServices(board);
}

bool InputHooks::repairDictionary(Mirelboard& board) {
    // False when called early, when there are no word hooks, or when their repair fails.
    return ready(board, "repairDictionary") && words_ && words_->repairDictionary(board);
}

void InputHooks::proposalKeysToWordMode(Mirelboard& board) {
    if (ready(board, "proposalKeysToWordMode") && words_) words_->proposalKeysToWordMode(board);
}

void InputHooks::refillPredictionKeys(Mirelboard& board) {
    if (ready(board, "refillPredictionKeys") && words_) words_->refillPredictionKeys(board);
}

void InputHooks::setPredictionShown(Mirelboard& board, bool shown) {
    if (ready(board, "setPredictionShown") && words_) words_->setPredictionShown(board, shown);
}

wxString InputHooks::dictionaryLanguage(const Mirelboard& board) const {
    // This query bypasses ready(), so it is answered even before start; it is empty when there are
    // no word hooks.
    return words_ ? words_->dictionaryLanguage(board) : wxString();
}
