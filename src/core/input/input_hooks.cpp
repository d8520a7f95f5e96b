#include "core/input/input_hooks.h"

#include "core/input/key_press.h"

InputHooks::InputHooks(KeyPress& keyPress, MirelboardHooks* wordHooks)
    : keyPress_(keyPress), words_(wordHooks) {}

void InputHooks::loadClickSound(Mirelboard& board) { keyPress_.loadClickSound(board); }

void InputHooks::rebuildDeadKeys(Mirelboard&) { keyPress_.rebuildDeadKeys(); }

void InputHooks::createWordServices(Mirelboard& board) {
    if (words_) words_->createWordServices(board);
}

bool InputHooks::repairDictionary(Mirelboard& board) { return words_ && words_->repairDictionary(board); }

void InputHooks::proposalKeysToWordMode(Mirelboard& board) {
    if (words_) words_->proposalKeysToWordMode(board);
}

void InputHooks::refillPredictionKeys(Mirelboard& board) {
    if (words_) words_->refillPredictionKeys(board);
}

void InputHooks::setPredictionShown(Mirelboard& board, bool shown) {
    if (words_) words_->setPredictionShown(board, shown);
}

wxString InputHooks::dictionaryLanguage(const Mirelboard& board) const {
    return words_ ? words_->dictionaryLanguage(board) : wxString();
}
