// The keyboard model's hooks as the program installs them: the click sound
// and the dead-key table go to KeyPress; the word-prediction slots go to
// word prediction's own hooks when KeyPress was given some, and do nothing
// otherwise.  A slot called before the keyboard has started is not handed
// on (the parts behind it may not exist yet) and is listed in early().
#pragma once

#include <string>
#include <vector>

#include "core/keyboard/mirelboard_hooks.h"

class KeyPress;

class InputHooks : public MirelboardHooks {
public:
    // wordHooks is not owned and may be null.
    InputHooks(KeyPress& keyPress, MirelboardHooks* wordHooks);

    void loadClickSound(Mirelboard& board) override;
    void rebuildDeadKeys(Mirelboard& board) override;

    void createWordServices(Mirelboard& board) override;
    bool repairDictionary(Mirelboard& board) override;
    void proposalKeysToWordMode(Mirelboard& board) override;
    void refillPredictionKeys(Mirelboard& board) override;
    void setPredictionShown(Mirelboard& board, bool shown) override;
    wxString dictionaryLanguage(const Mirelboard& board) const override;

    // The slots called before the keyboard started, in order.
    const std::vector<std::string>& early() const { return early_; }

private:
    bool ready(const Mirelboard& board, const char* slot);

    KeyPress& keyPress_;
    std::vector<std::string> early_;
    MirelboardHooks* words_;
};
