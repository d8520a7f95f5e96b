// What the Word prediction and Text macros pages of the settings window do,
// without a window: the proposal selection and sorting of the running word
// prediction, the word options of the keyboard, and the editing of the ten
// macros.  Every change is in use at once: the proposal keys are filled
// again, and the word logic reads the options before each key press.
#pragma once

#include <wx/string.h>

#include "core/input/keyboard_words.h"

struct GlobalKeyboardSettings;

// ---- word prediction ------------------------------------------------------------------

// The keyboard's word options, as the page's check boxes name them.
enum class WordOption {
    AutoSpace,        // "/autospace": a space after a chosen proposal
    AutoSpaceRemove,  // "/autospaceremove": punctuation replaces that space
    AutoCapitalize,   // "/autocapitalize": a capital after a sentence end
    ObeyCapitals,     // "/obey_capital_macrokey": a capitalised proposal replaces the typed prefix
};

bool wordOption(const GlobalKeyboardSettings& settings, WordOption option);
// Stores the option; the word logic follows it from the next key press on.
void setWordOption(GlobalKeyboardSettings& settings, WordOption option, bool on);
// Removing the space before punctuation means something only while a space
// is added after a proposal.
bool wordOptionEnabled(const GlobalKeyboardSettings& settings, WordOption option);

// The selection of proposals (0 intelligent, 1 most used, 2 last used,
// 3 alphabetical) and their final sorting (0 by probability, 1
// alphabetical) of the running prediction, -1 without one.
int proposalSelection(KeyboardWords& words);
int proposalSorting(KeyboardWords& words);
// Stores the mode, clamped to its range, in the running prediction (which
// writes it to Klavo.ini) and fills the proposal keys again.  Returns the
// mode stored, -1 without a prediction.
int setProposalSelection(KeyboardWords& words, int mode);
int setProposalSorting(KeyboardWords& words, int mode);
// The better proposals of the running prediction: 1 on, 0 off, -1 without
// one.  Switching stores the choice in the prediction (which writes
// "/prediction_better" to Klavo.ini), starts the context afresh and fills
// the proposal keys again; it returns the state stored.
int betterProposals(KeyboardWords& words);
int setBetterProposals(KeyboardWords& words, bool on);

// Whether words typed into password fields are neither learned nor proposed
// (stored with the running prediction in Klavo.ini); -1 without a
// prediction, else 0 or 1.
int passwordFieldsSkipped(KeyboardWords& words);
// Stores the choice and applies it at once: a password field that has the
// focus now is skipped, or followed again, from the next key on.  Returns
// what is stored, -1 without a prediction.
int setPasswordFieldsSkipped(KeyboardWords& words, bool on);

// ---- text macros ----------------------------------------------------------------------

// Stores an edited macro in the running list; when stored, the proposal
// keys are filled again, so a key showing macros shows the new label.
// NoSuchMacro without a macro list.
MacroEditResult applyMacro(KeyboardWords& words, int index, const MacroKey& macro);
// The stored macro, or a cleared one without a macro list.
MacroKey storedMacro(KeyboardWords& words, int index);
// A text field of the macro page took or lost the input focus: the word
// being typed and its context are forgotten, so what is typed into the
// field does not complete a word typed elsewhere.
void forgetWordForTextField(KeyboardWords& words);
