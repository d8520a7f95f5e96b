// Word prediction and text macros on the keyboard: the word services the
// keyboard model creates (the macro list, the prediction engine and the word
// logic), the keyboard's hooks that fill the proposal, character-proposal
// and language keys, and the word steps around every key press.
//
// KeyboardWords is the keyboard as WordLogic sees it (WordKeyboard): it types
// through the keystroke output of KeyPress and shows its results on the keys
// of the board.  The window-side actions (a request after the press, a short
// notice, an open dictionary page) go to a WordsHost.
//
// Order of life (RunningKeyboard keeps it): the object is made first and
// handed to KeyPress as its word hooks; attach() connects the press side;
// then the keyboard model starts and its hooks create the word services.
// It must outlive the KeyPress it is attached to (KeyPress's keyboard model
// calls its hooks until it is gone).
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/input/key_press.h"
#include "core/keyboard/mirelboard_hooks.h"
#include "core/macros/macro_key_list.h"
#include "core/prediction/word_logic.h"
#include "core/prediction/word_prediction.h"
#include "platform/focus_info.h"

class DictionaryUi;
class KeyboardKey;
class Mirelboard;

// What the words need of the keyboard window.
class WordsHost {
public:
    virtual ~WordsHost() = default;
    // Runs request once, after the key press being handled now has been
    // handled completely (queued to the event loop).
    virtual void postAfterPress(std::function<void()> request) = 0;
    // A notice near the pointer that closes by itself after 4000 ms.
    virtual void showNotice(const wxString& title, const wxString& text) = 0;
    // The dictionary language changed.
    virtual void dictionaryLanguageChanged() = 0;
};

class KeyboardWords : public MirelboardHooks, public KeyWordSteps, public WordKeyboard {
public:
    // ui receives the dictionary's messages and progress (may be null);
    // logonScreen starts prediction switched off.  Neither host nor ui is
    // owned; both must outlive this object.
    KeyboardWords(WordsHost& host, DictionaryUi* ui, bool logonScreen);
    ~KeyboardWords() override;

    // Connects the press side after KeyPress was built with this object as
    // its word hooks, and installs the word steps on it.
    void attach(KeyPress& keyPress);

    // Null until the keyboard model created the word services.
    WordPrediction* prediction() { return prediction_.get(); }
    WordLogic* logic() { return logic_.get(); }
    MacroKeyList* macros() { return macros_.get(); }

    // Follows the focused field of the application through the platform
    // (platform::get().focus()) and tells the word logic when it is a
    // password field.  Where the system cannot tell, the one line that says
    // why goes to the log and the words behave as before.  Stopped by the
    // destructor.  Not on the log-on screen, where nothing is learned.
    void followFocusedField();

    // Position of a proposal key among the proposal keys of the board, in
    // key order; -1 for another key.
    int proposalIndex(const KeyboardKey& key) const;
    // The word step classification of a character key: whether it produces
    // a character at all (arrows, function keys and the like do not).
    static bool producesText(const KeyboardKey& key);

    // ---- MirelboardHooks ------------------------------------------------------
    void createWordServices(Mirelboard& board) override;
    bool repairDictionary(Mirelboard& board) override;
    void proposalKeysToWordMode(Mirelboard& board) override;
    void refillPredictionKeys(Mirelboard& board) override;
    void setPredictionShown(Mirelboard& board, bool shown) override;
    wxString dictionaryLanguage(const Mirelboard& board) const override;

    // ---- KeyWordSteps ---------------------------------------------------------
    void proposalKeyPressed(const KeyboardKey& key, const wxString& text, bool rightClick) override;
    void beforeTyping(const KeyboardKey& key, const wxString& label) override;
    void afterTyping(const KeyboardKey& key, const wxString& label) override;
    void deleteLastWord() override;
    void quickLanguageSwitch() override;
    void toggleProposalMode() override;
    void toggleLearning() override;

    // ---- WordKeyboard ---------------------------------------------------------
    WordModifiers modifiers() const override;
    void typeText(const wxString& text) override;
    void typeKey(int vk) override;
    void sendKeyEvent(int vk, bool up) override;
    void releaseModifiers() override;
    void relatchModifiers() override;
    void releaseShift() override;
    bool predictionShown() const override;
    bool charPredictionShown() const override;
    int proposalKeyCount() const override;
    void setProposalTexts(const std::vector<wxString>& texts) override;
    int charProposalKeyCount() const override;
    void setCharProposalKeys(const std::vector<CharProposalKey>& keys) override;
    std::vector<wxString> macroLabels() const override;
    const MacroKey* macroRecord(int k) const override;
    void showMacroModeKey(bool pressed) override;
    void setLanguageKeyLabel(const wxString& label) override;
    void dictionaryLanguageChanged() override;
    void showNotice(const wxString& title, const wxString& text) override;
    void postAfterPress(std::function<void()> request) override;

private:
    // Options of the keyboard and the program that word logic follows.
    void syncOptions();
    // The capital of a sentence start lives in WordLogic between presses and
    // in the modifier state while the keystroke output types (which uses it
    // up on the first letter).
    void capitalToOutput();
    void capitalFromOutput();
    CharacterKey characterKey(const KeyboardKey& key, const wxString& label);
    // The keys of the board that pass the test, in key order.
    std::vector<KeyboardKey*> keysWhere(bool (*wanted)(const KeyboardKey&)) const;
    static bool isProposalKey(const KeyboardKey& key);
    static bool isCharProposalKey(const KeyboardKey& key);

    WordsHost& host_;
    DictionaryUi* ui_;
    bool logonScreen_;
    Mirelboard* board_ = nullptr;
    KeyPress* keyPress_ = nullptr;

    std::unique_ptr<MacroKeyList> macros_;
    std::unique_ptr<WordPrediction> prediction_;
    std::unique_ptr<WordLogic> logic_;

    void focusedFieldChanged(const klavo::platform::FocusedField& field);
    bool followingFocus_ = false;

    // The key between beforeTyping and afterTyping.
    CharacterKey typing_;
    // A dead key typed last, waiting for the key it composes with.
    int deadIndex_ = -1;
    int deadState_ = 0;
};
