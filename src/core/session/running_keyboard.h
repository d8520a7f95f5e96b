// The running keyboard: the one place that builds the keyboard model and the
// parts around it, in a fixed order, and runs the steps of a rebuild.
//
//   1. the model (Mirelboard, inside KeyPress): settings, profile and style
//      are read; no hook runs and no key exists yet;
//   2. the output (KeystrokeOutput, inside KeyPress) on the model's modifier
//      state, and the adapter the access modes use;
//   3. the word services (KeyboardWords) are attached, then the model starts:
//      its hooks create the macro list, the prediction engine and the word
//      logic, load the click sound, build the keys, the dead-key table and
//      the proposals;
//   4. the access modes (AccessModes) on the finished keys.
//
// Every object is complete before anything calls it.  The window owns one
// RunningKeyboard and routes its events to it; nothing here needs a window.
#pragma once

#include <memory>

class AccessClock;
class AccessModes;
class AccessWindow;
class DictionaryUi;
class KeyboardHost;
class KeyboardWords;
class KeyPress;
class KeyPressHost;
class Mirelboard;
class WordsHost;

struct RunningKeyboardOptions {
    // Prediction starts switched off (the logon screen).
    bool logonScreen = false;
    // A character that no key types may be entered as Alt plus its number on
    // the keypad.
    bool altCodeFallback = true;
};

// The hosts of the parts; all of them must outlive the running keyboard.
struct RunningKeyboardHosts {
    KeyboardHost& keyboard;
    KeyPressHost& press;
    WordsHost& words;
    DictionaryUi* dictionaryUi;  // may be null
    AccessWindow& window;
    AccessClock& clock;
};

class RunningKeyboard {
public:
    RunningKeyboard(const RunningKeyboardHosts& hosts, RunningKeyboardOptions options = {});
    // The access modes go first, then the press side (the modifiers the
    // keyboard holds are released and the keyboard's keys written), then the
    // word services (the dictionary closes, the macros are written).
    ~RunningKeyboard();
    RunningKeyboard(const RunningKeyboard&) = delete;
    RunningKeyboard& operator=(const RunningKeyboard&) = delete;

    Mirelboard& board();
    KeyPress& keyPress() { return *keyPress_; }
    KeyboardWords& words() { return *words_; }
    AccessModes& access() { return *access_; }

    // A relayout of the keys from the active profile: the access modes let
    // go of the old keys, the profile is applied (the keys are rebuilt, and
    // with them the proposals and the dead-key table), the access modes take
    // the new keys.
    void rebuild();
    // The click mode changed: the access modes' timers follow it, and in
    // dwell mode the keys show the dwell progress.
    void clickModeChanged();

private:
    std::unique_ptr<KeyboardWords> words_;
    std::unique_ptr<KeyPress> keyPress_;
    std::unique_ptr<AccessModes> access_;
};
