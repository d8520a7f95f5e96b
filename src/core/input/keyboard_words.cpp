/*
 * Connects word prediction to the on-screen keyboard. When the keyboard model asks for its word
 * services, it creates the macro list, the prediction engine and the word logic. It implements the
 * word steps KeyPress calls around each press. It also gives the word logic a keyboard to act on:
 * the modifier state, typing through the keystroke output, and the labels of the proposal and
 * character-proposal keys. Until attach runs, keyPress_ is null and every typing call does
 * nothing. The capitalize-next flag lives both in the board's modifier state and in the word
 * logic, so it is copied across before and after each step that may type. Dead-key state
 * (deadIndex_, deadState_) persists between presses, so a dead key composes with the next
 * character key.
 */
#include "core/input/keyboard_words.h"

#include <algorithm>

#include "core/app/debug_log.h"
#include "core/config/config_store.h"
#include "core/config/sv_manager.h"
#include "core/input/keystroke_output.h"
#include "core/keyboard/layout_tables.h"
#include "core/keyboard/mirelboard.h"
#include "platform/platform.h"

KeyboardWords::KeyboardWords(WordsHost& host, DictionaryUi* ui, bool logonScreen)
    : host_(host), ui_(ui), logonScreen_(logonScreen) {}

KeyboardWords::~KeyboardWords() {
    // The focus callback captures this, so it is removed before the object goes; this only happens
    // when followFocusedField installed it.
    if (followingFocus_) klavo::platform::get().focus().followFocus(nullptr);
    // The keyboard's settings are written when it goes, before the store
    // writes the file: the prediction settings go with them (the macro list
    // writes its own when it goes).
    if (prediction_) prediction_->writeNow();
    // The word logic refers to the prediction engine: it goes first.
    logic_.reset();
    prediction_.reset();
    macros_.reset();
}

// createWordServices may already have set board_; attach points it at the same model and makes
// this object KeyPress's word steps.
void KeyboardWords::attach(KeyPress& keyPress) {
    keyPress_ = &keyPress;
    board_ = &keyPress.board();
    keyPress.setWordSteps(this);
}

void KeyboardWords::followFocusedField() {
    // Never on the logon screen, and at most once, since a second call would install the callback
    // again.
    if (logonScreen_ || followingFocus_) return;
    followingFocus_ = true;
    klavo::platform::get().focus().followFocus(
        [this](const klavo::platform::FocusedField& field) { focusedFieldChanged(field); });
}

void KeyboardWords::focusedFieldChanged(const klavo::platform::FocusedField& field) {
    // A non-empty problem carries the platform's reason why field kinds cannot be told; it goes to
    // both the debug log's info and its log.
    if (!field.problem.empty()) {
        const wxString line = "password fields cannot be recognised: " + wxString::FromUTF8(field.problem);
        if (DebugLog* log = debugLog()) {
            log->addInfo(line);
            log->log(line);
        }
    }
    const bool secret = field.kind == klavo::platform::FieldKind::Secret;
    debugLine(wxString("KeyboardWords::focusedField: ") + (secret ? "password" : "other"));
    // Before createWordServices there is no word logic, and the field kind is dropped.
    if (logic_) logic_->setFocusInPasswordField(secret);
}

// ---- classification ----------------------------------------------------------------------

int KeyboardWords::proposalIndex(const KeyboardKey& key) const {
    // The index counts proposal keys in board order, so the third PK_WORD key gives 2; a key that
    // is not a proposal key, or a missing board, gives -1.
    const std::vector<KeyboardKey*> keys = keysWhere(isProposalKey);
    const auto it = std::find(keys.begin(), keys.end(), &key);
    return it == keys.end() ? -1 : int(it - keys.begin());
}

bool KeyboardWords::producesText(const KeyboardKey& key) {
    if (key.code == PK_TEXT || (key.flags & (KF_CHARPRED | KF_AUTO_LABEL))) return true;
    const int c = key.code;
    if (c == vk::Back || c == vk::Tab || c == vk::Return || c == vk::Space) return true;
    // Digit and letter keys use their ASCII codes as key codes, so 'A'..'Z' covers 0x41..0x5A.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return true;
    if (c >= 0x60 && c <= 0x6F) return true;  // keypad digits and operators
    if (c >= 0xBA && c <= 0xC0) return true;  // punctuation keys
    if (c >= 0xDB && c <= 0xDF) return true;
    if (c == 0xE2) return true;  // the extra key of 102-key keyboards
    return false;
}

CharacterKey KeyboardWords::characterKey(const KeyboardKey& key, const wxString& label) {
    CharacterKey ck;
    ck.label = label;
    ck.code = key.code;
    ck.producesText = producesText(key);
    // Without attach, the dead-key state is left alone and only label, code and producesText are
    // filled.
    if (!keyPress_) return ck;

    // Dead keys compose with the next key: the composition is the text of
    // the pair in the dead-key table of the current layout.
    const ModifierState& m = board_->modifiers();
    // AltGr wins over Shift: AltGr with Shift gives StateAltGr.
    const int state = m.altGr   ? DeadKeyTable::StateAltGr
                      : m.shift ? DeadKeyTable::StateShift
                                : DeadKeyTable::StateNone;
    const DeadKeyTable& dead = keyPress_->output().deadKeys();
    // A dead key came before, so this key completes it, looked up by the dead key's state and this
    // key's state. A pair with no entry leaves composed empty. Either way the dead key is used up,
    // and this key is not checked as a new dead key.
    if (deadIndex_ >= 0) {
        const auto& following = dead.following(deadIndex_, deadState_, state);
        const auto it = following.find(key.code);
        if (it != following.end()) {
            for (char16_t u : it->second) ck.composed += wxUniChar(static_cast<unsigned>(u));
        }
        deadIndex_ = -1;
        return ck;
    }
    // Proposed characters and the printed characters of fixed layouts are
    // typed as text, never as a dead key.
    const bool fixedLabel = (key.flags & KF_AUTO_LABEL) && !board_->layout().automatic;
    if ((key.flags & KF_CHARPRED) || fixedLabel) return ck;
    for (int i = 0; i < dead.count(); ++i) {
        if (dead.deadKey(i) != key.code) continue;
        // A dead key in this state has keys to compose with.
        bool any = false;
        // A key is a dead key in this state only when some following state has keys to compose
        // with; otherwise it types as a plain key. Break ends the search at the first entry for
        // this code in both cases.
        for (int next = 0; next < DeadKeyTable::StateCount && !any; ++next)
            any = !dead.following(i, state, next).empty();
        if (any) {
            ck.deadKey = true;
            deadIndex_ = i;
            deadState_ = state;
        }
        break;
    }
    return ck;
}

void KeyboardWords::capitalToOutput() {
    // capitalToOutput copies the word logic's flag to the board and capitalFromOutput copies it
    // back; both need the board and the logic.
    if (board_ && logic_) board_->modifiers().capitalizeNext = logic_->capitalizeNext();
}

void KeyboardWords::capitalFromOutput() {
    if (board_ && logic_) logic_->setCapitalizeNext(board_->modifiers().capitalizeNext);
}

// ---- MirelboardHooks -------------------------------------------------------------------

void KeyboardWords::createWordServices(Mirelboard& board) {
    // board_ is recorded even when the services exist, so a repeated call only updates the board
    // pointer.
    board_ = &board;
    if (logic_) return;
    macros_ = std::make_unique<MacroKeyList>();
    const KeyboardProfile& profile = board.profile();
    // The logon screen keeps prediction off for good, since setPredictionShown never leaves Off. A
    // profile with prediction enabled at a nonzero position starts learning; otherwise prediction
    // starts hidden.
    const int mode = logonScreen_                                              ? PredictionOff
                     : profile.predictionEnabled && profile.predictionPos != 0 ? PredictionLearning
                                                                               : PredictionHidden;
    prediction_ = std::make_unique<WordPrediction>(mode, ui_);
    logic_ = std::make_unique<WordLogic>(*prediction_, *this);
    syncOptions();
}

void KeyboardWords::syncOptions() {
    // Most steps call this first, so settings changed between presses take effect; without an
    // SVManager the four macro options keep their previous values.
    if (!logic_ || !board_) return;
    const GlobalKeyboardSettings& g = board_->globals();
    WordOptions& o = logic_->options();
    o.autoSpace = g.autoSpace;
    o.autoSpaceRemove = g.autoSpaceRemove;
    o.autoCapitalize = g.autoCapitalize;
    o.obeyCapitalMacroKey = g.obeyCapitalMacroKey;
    o.alternativeDeleteWord = g.alternativeDeleteWord;
    if (SVManager* sv = svManager()) {
        o.rightClickReturn = sv->getBool(SV_MACRO_RIGHT_CLICK_RETURN);
        o.rightClickCapitalize = sv->getBool(SV_MACRO_RIGHT_CLICK_CAPITALIZE);
        o.macroKeyObeysCaps = sv->getBool(SV_MACROKEY_OBEYS_CAPS);
        o.notifyOnModeChange = sv->getBool(SV_NOTIFY_ON_WP_MODE_CHANGE);
    }
}

bool KeyboardWords::repairDictionary(Mirelboard&) {
    // false when there is no prediction engine or no open dictionary.
    if (!prediction_ || !prediction_->isOpen()) return false;
    prediction_->removeDuplicateLinks();
    return true;
}

void KeyboardWords::proposalKeysToWordMode(Mirelboard&) {
    // Only switches when the proposals are not already in mode 0.
    if (logic_ && logic_->proposalMode() != 0) logic_->setProposalMode(0);
}

void KeyboardWords::refillPredictionKeys(Mirelboard& board) {
    board_ = &board;
    // board_ follows the model passed in, which may have been rebuilt.
    if (logic_) logic_->updateProposalKeys(true);
}

void KeyboardWords::setPredictionShown(Mirelboard&, bool shown) {
    // Off stays off; otherwise shown selects learning and not shown selects hidden.
    if (!prediction_ || prediction_->getMode() == PredictionOff) return;
    prediction_->setMode(shown ? PredictionLearning : PredictionHidden);
}

wxString KeyboardWords::dictionaryLanguage(const Mirelboard&) const {
    return prediction_ ? prediction_->getDictionaryLanguage() : wxString();
}

// ---- KeyWordSteps ------------------------------------------------------------------------

void KeyboardWords::proposalKeyPressed(const KeyboardKey& key, const wxString& text, bool rightClick) {
    if (!logic_) return;
    syncOptions();
    // The logic may type the proposal through typeText, so the flag goes to the board before and
    // comes back after.
    capitalToOutput();
    logic_->proposalKeyPressed(text, rightClick, proposalIndex(key));
    capitalFromOutput();
}

void KeyboardWords::beforeTyping(const KeyboardKey& key, const wxString& label) {
    if (!logic_) return;
    syncOptions();
    // typing_ is kept for afterTyping, because characterKey advances the dead-key state and must
    // not run twice for one press.
    typing_ = characterKey(key, label);
    logic_->beforeCharacterKey(typing_);
    // The key itself is typed next, by the keystroke output.
    capitalToOutput();
}

void KeyboardWords::afterTyping(const KeyboardKey& key, const wxString& label) {
    if (!logic_) return;
    capitalFromOutput();
    // Recomputed only when a different key or label arrives; the same press reuses the result of
    // beforeTyping.
    if (typing_.code != key.code || typing_.label != label) typing_ = characterKey(key, label);
    logic_->afterCharacterKey(typing_);
    // Cleared so the next press cannot match a stale key.
    typing_ = CharacterKey();
    capitalToOutput();
}

void KeyboardWords::deleteLastWord() {
    if (!logic_) return;
    syncOptions();
    logic_->deleteLastWord();
}

void KeyboardWords::quickLanguageSwitch() {
    if (logic_) logic_->quickLanguageSwitch();
}

void KeyboardWords::toggleProposalMode() {
    if (logic_) logic_->toggleMacroMode();
}

void KeyboardWords::toggleLearning() {
    if (!logic_) return;
    syncOptions();
    logic_->toggleLearning();
}

// ---- WordKeyboard --------------------------------------------------------------------------

WordModifiers KeyboardWords::modifiers() const {
    WordModifiers w;
    if (!board_) return w;
    const ModifierState& m = board_->modifiers();
    w.shift = m.shift;
    // AltGr is Ctrl and Alt together.
    w.ctrl = m.ctrl || m.altGr;
    w.alt = m.alt || m.altGr;
    w.capsLock = m.capsLock;
    w.win = m.win;
    return w;
}

void KeyboardWords::typeText(const wxString& text) {
    if (!keyPress_) return;
    capitalToOutput();
    keyPress_->output().typeText(text);
    capitalFromOutput();
}

void KeyboardWords::typeKey(int vk) {
    if (!keyPress_) return;
    KeystrokeOutput& out = keyPress_->output();
    // A down event followed by its up event; the modifier state is not touched.
    out.sendKeyEvent(vk, false);
    out.sendKeyEvent(vk, true);
}

void KeyboardWords::sendKeyEvent(int vk, bool up) {
    if (keyPress_) keyPress_->output().sendKeyEvent(vk, up);
}

void KeyboardWords::releaseModifiers() {
    if (!keyPress_) return;
    KeystrokeOutput& out = keyPress_->output();
    // The modifier state is saved before it is cleared, and relatchModifiers restores it, so each
    // call needs a matching relatchModifiers.
    out.saveModifiers();
    out.setModifiers(0);
}

void KeyboardWords::relatchModifiers() {
    if (keyPress_) keyPress_->output().restoreModifiers();
}

void KeyboardWords::releaseShift() {
    // Only a latched Shift is released: its up event is sent, the flag is cleared and every key is
    // redrawn with the new labels.
    if (!keyPress_ || !board_->modifiers().shift) return;
    keyPress_->output().sendKeyEvent(vk::Shift, true);
    board_->modifiers().shift = false;
    board_->showModifierState();
    board_->markAllDirty();
    board_->host().refreshAll();
}

bool KeyboardWords::predictionShown() const {
    // Judged from the profile, not from the prediction engine's mode.
    return board_ && board_->profile().predictionEnabled && board_->profile().predictionPos != 0;
}

// Keys come in board order and are held by the board; the result is empty without a board.
std::vector<KeyboardKey*> KeyboardWords::keysWhere(bool (*wanted)(const KeyboardKey&)) const {
    std::vector<KeyboardKey*> out;
    if (!board_) return out;
    for (const auto& k : board_->keys())
        if (wanted(*k)) out.push_back(k.get());
    return out;
}

bool KeyboardWords::isProposalKey(const KeyboardKey& key) { return key.code == PK_WORD; }

bool KeyboardWords::isCharProposalKey(const KeyboardKey& key) { return (key.flags & KF_CHARPRED) != 0; }

bool KeyboardWords::charPredictionShown() const { return charProposalKeyCount() > 0; }

int KeyboardWords::proposalKeyCount() const { return int(keysWhere(isProposalKey).size()); }

void KeyboardWords::setProposalTexts(const std::vector<wxString>& texts) {
    if (!board_) return;
    if (DebugLog* log = debugLog(); log && log->enabled()) {
        wxString line = "KeyboardWords::proposals:";
        for (const wxString& t : texts) line += " [" + t + "]";
        log->log(line);
    }
    // Extra texts are dropped and extra keys get an empty label: three proposal keys with two
    // texts clear the third.
    size_t i = 0;
    for (KeyboardKey* k : keysWhere(isProposalKey)) {
        board_->setKeyLabels(*k, i < texts.size() ? texts[i] : wxString());
        ++i;
    }
}

int KeyboardWords::charProposalKeyCount() const { return int(keysWhere(isCharProposalKey).size()); }

void KeyboardWords::setCharProposalKeys(const std::vector<CharProposalKey>& keys) {
    if (!board_) return;
    size_t i = 0;
    for (KeyboardKey* k : keysWhere(isCharProposalKey)) {
        const CharProposalKey empty;
        // Keys past the end of the list take a default-made CharProposalKey.
        const CharProposalKey& p = i < keys.size() ? keys[i] : empty;
        ++i;
        // Keys that already show these labels and this code are skipped, so only changed keys are
        // redrawn.
        if (k->label == p.label && k->labelShift == p.shiftedLabel && k->labelAltGr == p.altGrLabel &&
            k->code == p.keyCode)
            continue;
        // The Caps labels follow the plain and shifted labels.
        k->label = k->labelCaps = p.label;
        k->labelShift = k->labelShiftCaps = p.shiftedLabel;
        k->labelAltGr = p.altGrLabel;
        k->code = p.keyCode;
        board_->invalidateKey(*k);
    }
}

std::vector<wxString> KeyboardWords::macroLabels() const {
    std::vector<wxString> labels;
    if (!macros_) return labels;
    // The result always has kCount entries, one per macro slot.
    for (int i = 0; i < MacroKeyList::kCount; ++i) labels.push_back(macros_->getLabel(i));
    return labels;
}

const MacroKey* KeyboardWords::macroRecord(int k) const { return macros_ ? macros_->getRecord(k) : nullptr; }

void KeyboardWords::showMacroModeKey(bool pressed) {
    if (!board_) return;
    for (const auto& k : board_->keys()) {
        // Only keys whose latched look differs from pressed are changed and redrawn.
        if (k->code != PK_MACRO_MODE || k->latched == pressed) continue;
        k->latched = pressed;
        board_->invalidateKey(*k);
    }
}

void KeyboardWords::setLanguageKeyLabel(const wxString& label) {
    if (!board_) return;
    // Nothing happens when the board has no language key.
    if (KeyboardKey* key = board_->findKey(PK_LANGSWITCH)) board_->setKeyLabels(*key, label);
}

void KeyboardWords::dictionaryLanguageChanged() { host_.dictionaryLanguageChanged(); }

void KeyboardWords::showNotice(const wxString& title, const wxString& text) { host_.showNotice(title, text); }

void KeyboardWords::postAfterPress(std::function<void()> request) {
    host_.postAfterPress(std::move(request));
}
