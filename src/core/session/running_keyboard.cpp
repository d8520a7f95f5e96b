/*
 * Builds the keyboard's parts in the order each needs the one before, and tears them down in the
 * reverse order. The word services come first so KeyPress can take them as word hooks; the board
 * starts only after they are attached; the access modes are built last on the keys that start
 * produced. rebuild and clickModeChanged wrap changes to the board with the access modes' own
 * steps.
 */
#include "core/session/running_keyboard.h"

#include "core/access/access_modes.h"
#include "core/input/key_press.h"
#include "core/input/keyboard_words.h"
#include "core/keyboard/mirelboard.h"

RunningKeyboard::RunningKeyboard(const RunningKeyboardHosts& hosts, RunningKeyboardOptions options) {
    // Created before keyPress_ because pressOptions.wordHooks points at this object.
    words_ = std::make_unique<KeyboardWords>(hosts.words, hosts.dictionaryUi, options.logonScreen);
    KeyPressOptions pressOptions;
    pressOptions.altCodeFallback = options.altCodeFallback;
    pressOptions.wordHooks = words_.get();
    keyPress_ = std::make_unique<KeyPress>(hosts.keyboard, hosts.press, pressOptions);
    words_->attach(*keyPress_);
    keyPress_->board().start();
    access_ = std::make_unique<AccessModes>(keyPress_->accessKeyboard(), hosts.window, hosts.clock);
    // Run once here so the timers and the dwell look match the stored click mode from the start.
    clickModeChanged();
}

RunningKeyboard::~RunningKeyboard() {
    // The access modes were built on keyPress_'s access keyboard, so they are destroyed before it.
    access_.reset();
    keyPress_.reset();
    words_.reset();
}

Mirelboard& RunningKeyboard::board() { return keyPress_->board(); }

void RunningKeyboard::rebuild() {
    access_->keysRebuilding();
    board().applyProfile();
    access_->keysRebuilt();
}

void RunningKeyboard::clickModeChanged() {
    const int mode = board().globals().clickMode;
    access_->configureTimers(mode);
    // Dwell users see the hovered key fill up while the dwell time runs.
    board().painter().setDwellMode(mode == 1);
    // Every key is repainted, so the new dwell look shows at once.
    board().markAllDirty();
}
