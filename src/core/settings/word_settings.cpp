/*
 * Thin free functions that turn the actions of the Word prediction and Text macros pages into
 * calls on the keyboard's word objects. The word options are read and written through one template
 * field selector over GlobalKeyboardSettings. Every prediction accessor returns -1 when
 * KeyboardWords has no prediction. Each prediction setter stores its value, refills the proposal
 * keys through the word logic when there is one, and returns the value read back from the
 * prediction rather than the argument. Macro edits go to the macro list, and the proposal keys are
 * refilled only when the list reports Stored.
 */
#include "core/settings/word_settings.h"

#include <algorithm>

#include "core/config/global_settings.h"

namespace {

// The field of the option, const or not as the settings are.
template <typename Settings>
auto& optionField(Settings& s, WordOption option) {
    // The returned reference is const exactly when Settings is, so this one switch serves both the
    // getter and the setter.
    switch (option) {
    case WordOption::AutoSpace: return s.autoSpace;
    case WordOption::AutoSpaceRemove: return s.autoSpaceRemove;
    case WordOption::AutoCapitalize: return s.autoCapitalize;
    case WordOption::ObeyCapitals: break;
    }
    // ObeyCapitals breaks out to here, and so would any value outside the listed enumerators.
    return s.obeyCapitalMacroKey;
}

// Does nothing when the keyboard has no word logic.
void refillProposals(KeyboardWords& words) {
    if (WordLogic* logic = words.logic()) logic->updateProposalKeys(true);
}

}  // namespace

bool wordOption(const GlobalKeyboardSettings& settings, WordOption option) {
    return optionField(settings, option);
}

void setWordOption(GlobalKeyboardSettings& settings, WordOption option, bool on) {
    optionField(settings, option) = on;
}

bool wordOptionEnabled(const GlobalKeyboardSettings& settings, WordOption option) {
    // Only AutoSpaceRemove depends on another option: it is enabled only while autoSpace is set,
    // and every other option is always enabled.
    return option != WordOption::AutoSpaceRemove || settings.autoSpace;
}

int proposalSelection(KeyboardWords& words) {
    return words.prediction() ? words.prediction()->getSelectionMode() : -1;
}

int proposalSorting(KeyboardWords& words) {
    return words.prediction() ? words.prediction()->getSortMode() : -1;
}

int setProposalSelection(KeyboardWords& words, int mode) {
    WordPrediction* prediction = words.prediction();
    if (!prediction) return -1;
    // Out-of-range modes are pulled to the nearest end, so 5 is stored as 3 and -2 as 0.
    prediction->setSelectionMode(std::clamp(mode, 0, 3));
    refillProposals(words);
    // Reads the mode back, so the caller sees what the prediction actually holds.
    return prediction->getSelectionMode();
}

int setProposalSorting(KeyboardWords& words, int mode) {
    WordPrediction* prediction = words.prediction();
    if (!prediction) return -1;
    prediction->setSortMode(std::clamp(mode, 0, 1));
    refillProposals(words);
    return prediction->getSortMode();
}

int passwordFieldsSkipped(KeyboardWords& words) {
    const WordPrediction* prediction = words.prediction();
    return prediction ? (prediction->skipsPasswordFields() ? 1 : 0) : -1;
}

int setPasswordFieldsSkipped(KeyboardWords& words, bool on) {
    WordPrediction* prediction = words.prediction();
    if (!prediction) return -1;
    prediction->setSkipPasswordFields(on);
    // The logic is told only after the rule is stored, so it acts on the new value.
    if (WordLogic* logic = words.logic()) logic->passwordFieldRuleChanged();
    return passwordFieldsSkipped(words);
}

int betterProposals(KeyboardWords& words) {
    return words.prediction() ? (words.prediction()->betterProposals() ? 1 : 0) : -1;
}

int setBetterProposals(KeyboardWords& words, bool on) {
    WordPrediction* prediction = words.prediction();
    if (!prediction) return -1;
    prediction->setBetterProposals(on);
    refillProposals(words);
    return betterProposals(words);
}

MacroEditResult applyMacro(KeyboardWords& words, int index, const MacroKey& macro) {
    MacroKeyList* macros = words.macros();
    if (!macros) return MacroEditResult::NoSuchMacro;
    const MacroEditResult result = macros->setRecord(index, macro);
    // Other results leave the proposal keys as they are.
    if (result == MacroEditResult::Stored) refillProposals(words);
    return result;
}

MacroKey storedMacro(KeyboardWords& words, int index) {
    MacroKeyList* macros = words.macros();
    const MacroKey* stored = macros ? macros->getRecord(index) : nullptr;
    // A cleared record is also returned when the list exists but has no record at this index.
    return stored ? *stored : MacroKeyList::clearedRecord(index);
}

void forgetWordForTextField(KeyboardWords& words) {
    // Without word logic there is nothing to forget, and the call does nothing.
    if (WordLogic* logic = words.logic()) logic->resetWord(false);
}
