// The places where the keyboard model hands work to the parts that sit above
// it: word prediction and text macros, the click sound, the dead-key table
// and the shown state of the modifier keys.  Those parts live in modules
// that depend on the keyboard, so the keyboard calls them through this
// interface.  The base class does nothing in every slot; the program installs
// a subclass that forwards to the real objects.
#pragma once

#include <wx/string.h>

class Mirelboard;

class MirelboardHooks {
public:
    virtual ~MirelboardHooks() = default;

    // Creation step: the text macro list and the word prediction engine are
    // created (the initial prediction mode is chosen there).
    virtual void createWordServices(Mirelboard& board) {}
    // Creation step: the click sound of the stored click sound mode is loaded.
    virtual void loadClickSound(Mirelboard& board) {}
    // The one-time dictionary repair.  Returns true only when it ran, so that
    // the configuration records it as done.
    virtual bool repairDictionary(Mirelboard& board) { return false; }

    // Start of every rebuild: the proposal keys return to word mode.
    virtual void proposalKeysToWordMode(Mirelboard& board) {}
    // The dead-key table of the current keyboard layout is built again.
    virtual void rebuildDeadKeys(Mirelboard& board) {}
    // The word and character proposal keys are filled again.
    virtual void refillPredictionKeys(Mirelboard& board) {}
    // Word prediction is shown (learning mode) or hidden.
    virtual void setPredictionShown(Mirelboard& board, bool shown) {}
    // Two-letter code of the current dictionary language ("" when none).
    virtual wxString dictionaryLanguage(const Mirelboard& board) const { return wxString(); }
};
