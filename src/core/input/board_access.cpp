/*
 * Adapts the keyboard model that KeyPress owns to the access-mode interface. KeyboardKeyAccess
 * forwards each per-key query and setter straight to a KeyboardKey. BoardAccess keeps a vector of
 * these wrappers, rebuilt lazily from the board's keys whenever the key generation or the key
 * count changes, and it sends key actions and game-key events back through KeyPress.
 * accessSettings() takes a snapshot of timing and mode values from the board's globals, its
 * profile, the app state and the settings registry.
 */
#include "core/input/board_access.h"

#include <algorithm>

#include "core/app/app_state.h"
#include "core/config/sv_manager.h"
#include "core/input/key_press.h"
#include "core/keyboard/mirelboard.h"

// ---- one key ---------------------------------------------------------------------

std::uint32_t KeyboardKeyAccess::keyFlags() const { return key_->flags; }
int KeyboardKeyAccess::keyCode() const { return key_->code; }
int KeyboardKeyAccess::keyScanGroup() const { return key_->scanGroup; }
bool KeyboardKeyAccess::keyVisible() const { return key_->visible; }
int KeyboardKeyAccess::keyLayer() const { return key_->layer; }
bool KeyboardKeyAccess::keyHover() const { return key_->hover; }
void KeyboardKeyAccess::setKeyHover(bool on) { key_->hover = on; }
void KeyboardKeyAccess::setKeyPressed(bool on) { key_->pressed = on; }
int KeyboardKeyAccess::keyDwellProgress() const { return key_->dwellProgress; }
void KeyboardKeyAccess::setKeyDwellProgress(int progress) { key_->dwellProgress = progress; }
void KeyboardKeyAccess::markDirty() { key_->markDirty(); }

// ---- the keyboard ----------------------------------------------------------------

BoardAccess::BoardAccess(KeyPress& keyPress) : keyPress_(keyPress) {}

std::uint64_t BoardAccess::keyGeneration() const { return keyPress_.board().keyGeneration(); }

int BoardAccess::keyCount() const { return keyPress_.board().keyCount(); }

void BoardAccess::followKeys() {
    const Mirelboard& board = keyPress_.board();
    // The wrappers hold raw pointers into the board's keys, so they are reused only while both the
    // generation and the count match what was wrapped. The first call always builds them, because
    // wrapped_ starts false.
    if (wrapped_ && wrappedGeneration_ == board.keyGeneration() && int(keys_.size()) == board.keyCount())
        return;
    keys_.clear();
    keys_.reserve(board.keys().size());
    // Rebuilding invalidates every AccessKey pointer handed out before.
    for (const auto& key : board.keys()) keys_.emplace_back(*key);
    wrappedGeneration_ = board.keyGeneration();
    wrapped_ = true;
}

AccessKey* BoardAccess::accessKey(int index) {
    followKeys();
    // The index is checked against the freshly wrapped vector, not against the board.
    if (index < 0 || index >= int(keys_.size())) return nullptr;
    return &keys_[index];
}

std::uint32_t BoardAccess::visibleLayerMask() const { return keyPress_.board().layers().visible; }

void BoardAccess::keyAction(int index, bool rightButton) { keyPress_.pressKey(index, rightButton); }

void BoardAccess::sendGameKey(int index, bool up) {
    // An index the board does not know sends nothing.
    if (KeyboardKey* key = keyPress_.board().key(index)) keyPress_.sendGameKey(*key, up);
}

AccessSettings BoardAccess::accessSettings() const {
    const Mirelboard& board = keyPress_.board();
    const GlobalKeyboardSettings& g = board.globals();
    AccessSettings s;
    s.clickMode = g.clickMode;
    s.dwellTimeMs = g.dwellDelayMs;
    s.clickDelayMs = g.clickDelayMs;
    s.autoRepeat = g.autoRepeat;
    s.shiftedOnRightClick = g.shiftedOnRightClick;
    s.pressOnLeave = g.autoClickOnMouseLeave;
    // Touch-screen behaviour is forced on while the logon screen is shown, whatever the setting
    // says.
    s.touchScreen = g.touchScreen || appState().onLogonScreen;
    s.gameMode = board.profile().gameMode;
    // With no registry installed, logo dragging is off.
    s.logoDrag = svManager() && svManager()->getBool(SV_LOGO_DRAG);
    // The desktop's repeat values, within sane limits.
    klavo::platform::RepeatSettings desktop;
    desktop.delayMs = board.repeatDelayMs();
    desktop.intervalMs = board.repeatIntervalMs();
    // The board's raw desktop repeat values go through repeatTimingFromSystem() before they are
    // used.
    const RepeatTiming repeat = repeatTimingFromSystem(desktop);
    s.repeatDelayMs = repeat.delayMs;
    s.repeatIntervalMs = repeat.intervalMs;
    s.scanStepMs = g.scanAutoDelayMs;
    return s;
}
