// The keyboard's side of word prediction: where words begin and end while
// the user types, the automatic space after a chosen proposal and its removal
// before punctuation, capitals at the start of a sentence, typing a chosen
// proposal, Backspace and "delete last word", the quick language switch and
// the learning key, filling the proposal keys, and the text macros that the
// proposal keys offer instead of words in macro mode.
//
// WordLogic owns no window.  It talks to the keyboard through WordKeyboard,
// which the keyboard's word services (KeyboardWords) implement and tests fake.
// It decides when a sentence capital is pending (capitalizeNext()); the
// keystroke output applies it to the next letter.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/key_codes.h"
#include "core/macros/macro_key_list.h"
#include "core/prediction/word_prediction.h"

// Latched modifier state of the keyboard.
struct WordModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool capsLock = false;
    bool win = false;
};

// What WordLogic needs of the keyboard model.
class WordKeyboard {
public:
    virtual ~WordKeyboard() = default;

    virtual WordModifiers modifiers() const = 0;

    // Types a text character by character through the keystroke output
    // (whose first letter key uses up a pending sentence capital).
    virtual void typeText(const wxString& text) = 0;
    // Presses and releases one key: Backspace (8), Return (13), Space (32).
    virtual void typeKey(int vk) = 0;
    // One key event, for the alternative delete sequence (Ctrl, Shift, Left,
    // Right, Delete).
    virtual void sendKeyEvent(int vk, bool up) = 0;
    // Releases the latched modifiers (key-ups injected, the keys still shown
    // latched) and latches them again.
    virtual void releaseModifiers() = 0;
    virtual void relatchModifiers() = 0;
    // Injects a Shift key-up and shows the Shift keys released.
    virtual void releaseShift() = 0;

    // Proposal keys are filled only when the profile enables prediction and
    // its position is not "none".
    virtual bool predictionShown() const = 0;
    // The layout option "Display character prediction keys".
    virtual bool charPredictionShown() const = 0;
    // Number of proposal keys of the current layout.
    virtual int proposalKeyCount() const = 0;
    // texts go to the proposal keys in the layout's key order; the keys
    // after them are emptied.  texts.size() <= proposalKeyCount().
    virtual void setProposalTexts(const std::vector<wxString>& texts) = 0;
    virtual int charProposalKeyCount() const = 0;
    // Same for the character proposal keys (emptied keys get key code 0).
    virtual void setCharProposalKeys(const std::vector<CharProposalKey>& keys) = 0;
    // Labels of the ten text macros, in order.
    virtual std::vector<wxString> macroLabels() const = 0;
    // Macro k (0 to 9) of the same list as macroLabels(); null for any
    // other k.
    virtual const MacroKey* macroRecord(int k) const = 0;
    // Runs request once, after the key press being handled has been handled
    // completely (for example queued to the keyboard window's event loop),
    // never inside this call.  The keyboard may drop requests still pending
    // when it goes away; a request of a WordLogic that has ended does
    // nothing.
    virtual void postAfterPress(std::function<void()> request) = 0;
    // The macro mode key (code 0x414) shown pressed or not.
    virtual void showMacroModeKey(bool pressed) = 0;
    // The label of the quick language switch key.
    virtual void setLanguageKeyLabel(const wxString& label) = 0;
    // The dictionary language changed (an open dictionary page reloads).
    virtual void dictionaryLanguageChanged() = 0;
    // A transient notice near the pointer that closes after 4000 ms.
    virtual void showNotice(const wxString& title, const wxString& text) = 0;
};

// Options of the keyboard model and global options that word logic uses.
struct WordOptions {
    bool autoSpace = true;               // "/autospace"
    bool autoSpaceRemove = true;         // "/autospaceremove"
    bool autoCapitalize = true;          // "/autocapitalize"
    bool obeyCapitalMacroKey = true;     // "/obey_capital_macrokey"
    bool alternativeDeleteWord = false;  // "/alternative_delete_word"
    bool rightClickReturn = true;        // "macro_right_click_return"
    bool rightClickCapitalize = false;   // "macro_right_click_capitalize"
    bool macroKeyObeysCaps = true;       // "macrokey_obeys_caps"
    bool notifyOnModeChange = true;      // "notify_on_wp_mode_change"
};

// One press of a plain character key.
struct CharacterKey {
    wxString label;            // the key's label in the current shift state
    int code = 0;              // its key code (virtual key)
    bool producesText = true;  // false for arrows, function keys and the like
    bool deadKey = false;      // the press starts a dead-key composition
    wxString composed;         // the text of a dead-key composition this key completes
};

class WordLogic {
public:
    WordLogic(WordPrediction& prediction, WordKeyboard& keyboard);
    WordLogic(const WordLogic&) = delete;
    WordLogic& operator=(const WordLogic&) = delete;

    WordOptions& options() { return options_; }
    const WordOptions& options() const { return options_; }

    // ---- plain character keys: call before and after typing the key -------
    void beforeCharacterKey(const CharacterKey& key);
    void afterCharacterKey(const CharacterKey& key);

    // Proposal key (0x401) pressed with a non-empty text.  keyIndex is the
    // key's position among the proposal keys of the layout (0 for the
    // first).  In proposal mode 0 the word on the key is typed; in mode 1
    // the macro of that position (macroKeyPressed), and nothing happens
    // without an index.
    void proposalKeyPressed(const wxString& text, bool rightClick, int keyIndex = -1);
    // The proposal key at keyIndex, showing text (the macro's label), pressed
    // in proposal mode 1: types the macro's text with its date and time
    // placeholders replaced and line breaks turned into carriage returns,
    // then a Space when the macro's autospace is on, or a Return on a right
    // click (with "macro_right_click_return").  A macro is never learned.
    // With autoswitchback the proposal keys show words again once the press
    // has been handled.  Nothing happens for an empty text or a position
    // that is not a proposal key of the layout.
    void macroKeyPressed(int keyIndex, const wxString& text, bool rightClick);
    // Key 0x414: proposal keys between words (mode 0) and macros (mode 1).
    void toggleMacroMode();
    // After a Backspace has been typed (also the remote command "backspace").
    void backspaceInWord();
    // Key 0x410.
    void deleteLastWord();
    // Key 0x411.
    void quickLanguageSwitch();
    // Key 0x415.
    void toggleLearning();
    void resetWord(bool capital);
    void endWord(bool capital);
    // Typing goes to one of the keyboard's own windows (a text field of the
    // settings window), not to another application: while on, character
    // keys and Backspace neither follow nor learn a word, no sentence
    // capital is pending and the word proposal keys stay empty.  Switching
    // either way starts a new word.
    void setTypingIntoOwnWindow(bool on);
    bool typingIntoOwnWindow() const { return ownWindow_; }
    // The focused field of the application is a password field, or is no
    // longer one.  While it is, and the prediction skips password fields
    // (WordPrediction::skipsPasswordFields), nothing typed is learned or
    // kept as a word or as context, no sentence capital is pending, and the
    // word and character proposal keys stay empty; the keys themselves are
    // typed as always.  Entering or leaving that state starts a new word
    // with a fresh context.
    void setFocusInPasswordField(bool on);
    bool focusInPasswordField() const { return passwordField_; }
    // Call after the prediction's skipsPasswordFields changed.
    void passwordFieldRuleChanged() { followPasswordField(); }
    // Words are not followed now (typing into a password field that is skipped).
    bool inSkippedPasswordField() const { return skippingPassword_; }
    void updateProposalKeys(bool showModeKey = false);

    // ---- state ---------------------------------------------------------------
    const wxString& currentWord() const { return currentWord_; }
    bool capitalizeNext() const { return capitalizeNext_; }
    void setCapitalizeNext(bool on) { capitalizeNext_ = on; }
    bool autoSpaceTyped() const { return autoSpaceTyped_; }
    bool urlMode() const { return urlMode_; }
    int proposalMode() const { return proposalMode_; }
    // Sets the mode (0 or 1) and refreshes the proposal keys and the macro
    // mode key.
    void setProposalMode(int mode);

    // Source of the current local time for the date and time placeholders
    // of macros; tests install a fixed one.
    void setClock(std::function<wxDateTime()> clock) { clock_ = std::move(clock); }

    static bool isWordSeparator(wxUniChar c);
    static bool isSentenceEnd(wxUniChar c);
    static bool isSpaceRemover(wxUniChar c);
    // Not empty and its first character is unchanged by upper-casing.
    static bool beginsWithCapital(const wxString& s);

private:
    // Character keys and Backspace neither follow nor learn a word.
    bool wordsIgnored() const { return ownWindow_ || skippingPassword_; }
    void followPasswordField();
    void wordBoundary();
    void wordProposalPressed(const wxString& text, bool rightClick);
    // Types a chosen proposal or macro text: capitals from a right click,
    // Caps Lock and Shift (word is changed accordingly), erasing a typed
    // prefix that a capitalised word replaces, typing the rest of the word
    // or all of it, releasing Shift.  True when all of word was typed.
    bool typeProposal(wxString& word, bool rightClick);
    // The Return (right click) or Space that ends a chosen proposal or macro.
    void typeProposalEnd(bool rightClick);

    WordPrediction& prediction_;
    WordKeyboard& keyboard_;
    WordOptions options_;

    wxString currentWord_;
    bool capitalizeNext_ = false;
    bool autoSpaceTyped_ = false;
    bool urlMode_ = false;
    int proposalMode_ = 0;
    std::function<wxDateTime()> clock_;
    // Requests posted with postAfterPress hold a weak reference: they do
    // nothing once this object has ended.
    std::shared_ptr<char> alive_;

    // Between beforeCharacterKey and afterCharacterKey.
    bool pendingSpace_ = false;
    bool pendingBoundary_ = false;
    bool ownWindow_ = false;
    bool passwordField_ = false;
    bool skippingPassword_ = false;
};
