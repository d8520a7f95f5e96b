// Pointer input on the keys: click, dwell, auto-repeat, click delay, shifted
// right click, press on leaving, touch-screen and game modes.  Scanning is in
// access_scanning.cpp.
#include "core/access/access_modes.h"

#include <algorithm>

#include "common/key_codes.h"

namespace {

constexpr int kDwellTickMs = 100;
constexpr int kDwellFull = 256;
// Resting this long on the move key (after it started the move) presses it
// again, which drops the window.
constexpr int kMoveKeyDwellMs = 3000;
constexpr int kLeftShiftCode = vk::LShift;

bool isPlainKey(std::uint32_t flags) { return (flags & KF_MASK_NO_GAME) == 0; }
// Not a modifier, Caps Lock, proposal, program or toggle key.
bool takesRepeats(std::uint32_t flags) { return (flags & KF_MASK_NO_REPEAT) == 0; }

bool isMoveKey(int code) {
    return code == PK_MOVE || code == PK_QUICK_MOVE || code == PK_MOVE_COMPACT || code == PK_MOVE_OVERLAY;
}

}  // namespace

AccessModes::AccessModes(AccessKeyboard& keyboard, AccessWindow& window, AccessClock& clock)
    : keyboard_(keyboard), window_(window), clock_(clock) {}

AccessModes::~AccessModes() = default;

KeyRef AccessModes::keyRef(int index) const {
    KeyRef r;
    r.generation = keyboard_.keyGeneration();
    r.index = index;
    return r;
}

AccessKey* AccessModes::resolve(KeyRef key) const {
    if (key.index < 0 || key.generation != keyboard_.keyGeneration() || key.index >= keyboard_.keyCount())
        return nullptr;
    return keyboard_.accessKey(key.index);
}

void AccessModes::refresh(KeyRef key) {
    if (AccessKey* k = resolve(key)) {
        k->markDirty();
        window_.repaintKey(key.index);
    }
}

int AccessModes::clickMode() const { return std::clamp(keyboard_.accessSettings().clickMode, 0, 3); }

KeyRef AccessModes::firstKeyWithCode(int code) const {
    const int n = keyboard_.keyCount();
    for (int i = 0; i < n; ++i) {
        AccessKey* k = keyboard_.accessKey(i);
        if (k && k->keyCode() == code) return keyRef(i);
    }
    return KeyRef{};
}

// ---------------------------------------------------------------------------
// Timers

std::unique_ptr<AccessTimer> AccessModes::makeTimer(int id, void (AccessModes::*tick)()) {
    return clock_.createTimer(id, [this, tick] { (this->*tick)(); });
}

void AccessModes::dropTimer(std::unique_ptr<AccessTimer>& timer) {
    if (!timer) return;
    timer->stop();
    if (tickDepth_ > 0)
        droppedTimers_.push_back(std::move(timer));
    else
        timer.reset();
}

void AccessModes::configureTimers(int mode) {
    mode = std::clamp(mode, 0, 3);
    if (tickDepth_ == 0) droppedTimers_.clear();
    if (mode == 1) {
        if (!dwellTimer_) dwellTimer_ = makeTimer(DwellTimerId, &AccessModes::dwellTick);
    } else if (dwellTimer_) {
        stopDwell();
        dropTimer(dwellTimer_);
    }
    if (mode == 2) {
        if (!scanTimer_) scanTimer_ = makeTimer(ScanTimerId, &AccessModes::scanTick);
    } else {
        dropTimer(scanTimer_);
    }
    // A highlight left from another mode would stay on the keys with nothing
    // to move it on.
    if (configuredMode_ != -1 && mode != configuredMode_ && activeScanGroup_ != -1) scanReset();
    configuredMode_ = mode;
}

// ---------------------------------------------------------------------------
// Pointer handlers

void AccessModes::onPointerEnter(KeyRef key, bool buttonHeld) {
    if (rebuilding_) return;
    AccessKey* k = resolve(key);
    if (!k) return;
    const AccessSettings s = keyboard_.accessSettings();
    if ((k->keyFlags() & KF_INERT) || s.touchScreen) return;
    if (clickMode() == 1) startDwell(key, s.dwellTimeMs);
    dwellCandidate_ = key;
    if ((k = resolve(key))) {
        k->setKeyHover(true);
        k->setKeyPressed(buttonHeld);
        refresh(key);
    }
}

void AccessModes::onPointerLeave(KeyRef key) {
    if (rebuilding_) return;
    AccessKey* k = resolve(key);
    if (!k) return;
    if (k->keyFlags() & KF_INERT) return;
    const AccessSettings s = keyboard_.accessSettings();
    stopRepeat();
    if (s.pressOnLeave && pressed_ == Pressed::Key && pressedKey_ == key) {
        if (shiftPending_) pressShiftFirst();
        pressKey(key, false, false);
        // The release that follows presses nothing.
        pressed_ = Pressed::Ignore;
        pressedKey_ = KeyRef{};
    }
    if (!dwellCandidate_.isNull() && dwellCandidate_ == key) {
        dwellCandidate_ = KeyRef{};
        if (clickMode() == 1) stopDwell();
    }
    if ((k = resolve(key))) {
        k->setKeyHover(false);
        k->setKeyPressed(false);
        refresh(key);
    }
}

void AccessModes::onPointerDown(KeyRef key) { pointerDown(key, false); }

void AccessModes::onRightPointerDown(KeyRef key) {
    if (rebuilding_) return;
    AccessKey* k = resolve(key);
    if (!k) return;
    const bool shifted = keyboard_.accessSettings().shiftedOnRightClick && takesRepeats(k->keyFlags());
    pointerDown(key, shifted);
}

// Every button-down decides afresh whether its release brings a Shift with
// it, so a pending Shift of a press that ended without a key press (a
// release the click delay ignored, or one over another key) never reaches a
// later press.
void AccessModes::pointerDown(KeyRef key, bool shifted) {
    if (rebuilding_) return;
    AccessKey* k = resolve(key);
    if (!k) return;
    const AccessSettings s = keyboard_.accessSettings();
    const std::uint32_t flags = k->keyFlags();
    const int code = k->keyCode();
    shiftPending_ = shifted;

    if (s.gameMode && isPlainKey(flags)) {
        // The key goes down in the target now and up on release.
        shiftPending_ = false;
        keyboard_.sendGameKey(key.index, false);
    } else {
        if (code == PK_LOGO && s.logoDrag) {
            window_.setMoveMode(true);
            return;
        }
        if (s.touchScreen) {
            if (isMoveKey(code)) {
                window_.setMoveMode(true);
                return;
            }
            if (int edges = resizeEdges(code)) {
                window_.setResizeMode(true, edges);
                return;
            }
        }
        if (s.autoRepeat && takesRepeats(flags)) startRepeat(s.repeatDelayMs, s.repeatIntervalMs, key);
        pressed_ = Pressed::Key;
        pressedKey_ = key;
    }
    if ((k = resolve(key))) {
        k->setKeyPressed(true);
        refresh(key);
    }
}

void AccessModes::onPointerUp(KeyRef key, bool rightButton) {
    if (rebuilding_) return;
    AccessKey* k = resolve(key);
    if (!k) return;
    const AccessSettings s = keyboard_.accessSettings();
    const std::uint32_t flags = k->keyFlags();
    const int code = k->keyCode();
    const bool accepted = acceptClick(key);

    if (s.gameMode && isPlainKey(flags)) {
        // The down event went out with the button; its up event must follow
        // whatever the click delay says, or the key would stay held.
        shiftPending_ = false;
        keyboard_.sendGameKey(key.index, true);
        if ((k = resolve(key))) {
            k->setKeyPressed(false);
            refresh(key);
        }
        return;
    }
    if (!accepted) {
        // The release presses nothing, but the button is up: a running
        // repeat ends and the key is no longer shown pressed.
        stopRepeat();
        k->setKeyPressed(false);
        refresh(key);
        return;
    }

    if (clickMode() == 1) stopDwell();  // the click replaces the dwell press
    stopRepeat();
    const bool mine = pressed_ == Pressed::None || (pressed_ == Pressed::Key && pressedKey_ == key);
    if (mine) {
        if (s.touchScreen && isMoveKey(code)) {
            window_.setMoveMode(false);
        } else if (s.touchScreen && window_.resizing()) {
            window_.setResizeMode(false, 0);
        } else {
            if (shiftPending_) pressShiftFirst();
            pressKey(key, true, rightButton);
        }
    }
    if ((k = resolve(key))) {
        k->setKeyPressed(false);
        refresh(key);
    }
}

bool AccessModes::acceptClick(KeyRef key) {
    const int delay = keyboard_.accessSettings().clickDelayMs;
    if (delay <= 0) return true;
    const std::int64_t now = clock_.nowMs();
    if (key != lastReleased_) {
        lastReleased_ = key;
        lastReleaseMs_ = now;
        return true;
    }
    // Every release of the same key, accepted or not, starts the wait again.
    const bool accept = now > lastReleaseMs_ + delay;
    lastReleaseMs_ = now;
    return accept;
}

void AccessModes::pressKey(KeyRef key, bool clearPressedKey, bool rightButton) {
    shiftPending_ = false;
    if (clearPressedKey) {
        pressed_ = Pressed::None;
        pressedKey_ = KeyRef{};
    }
    if (!resolve(key)) return;
    keyboard_.keyAction(key.index, rightButton);
}

void AccessModes::pressShiftFirst() { pressKey(firstKeyWithCode(kLeftShiftCode), false, false); }

// ---------------------------------------------------------------------------
// Dwell

void AccessModes::startDwell(KeyRef key, int timeMs) {
    if (AccessKey* prev = resolve(dwellKey_)) {
        prev->setKeyDwellProgress(0);
        refresh(dwellKey_);
    }
    if (dwellTimer_) dwellTimer_->stop();
    dwellKey_ = KeyRef{};
    dwellDropsWindow_ = false;
    AccessKey* k = resolve(key);
    if (!k) return;
    dwellKey_ = key;
    k->setKeyDwellProgress(0);
    refresh(key);
    dwellElapsed_ = 0;
    dwellTime_ = timeMs > 0 ? timeMs : keyboard_.accessSettings().dwellTimeMs;
    if (dwellTimer_) dwellTimer_->start(kDwellTickMs, true);
}

void AccessModes::stopDwell() { startDwell(KeyRef{}); }

void AccessModes::dwellTick() {
    TickScope scope(*this);
    if (rebuilding_) return;
    const KeyRef key = dwellKey_;
    AccessKey* k = resolve(key);
    if (!k) {
        if (dwellTimer_) dwellTimer_->stop();
        return;
    }
    dwellElapsed_ += kDwellTickMs;
    if (dwellElapsed_ > dwellTime_) {
        if (dwellTimer_) dwellTimer_->stop();
        const int code = k->keyCode();
        const bool pickedUp = code == PK_MOVE && !dwellDropsWindow_;
        pressKey(key, true, false);
        // The move key picked the window up: resting on it a while longer
        // presses it again and drops the window.  That second press is the
        // last one; it does not pick the window up again.
        if (pickedUp && dwellTimer_) {
            startDwell(key, kMoveKeyDwellMs);
            dwellDropsWindow_ = true;
        }
        if ((k = resolve(key))) k->setKeyDwellProgress(0);
    } else {
        k->setKeyDwellProgress(dwellElapsed_ * kDwellFull / dwellTime_);
    }
    refresh(key);
}

// ---------------------------------------------------------------------------
// Auto-repeat

void AccessModes::startRepeat(int firstDelayMs, int intervalMs, KeyRef key) {
    if (!repeatTimer_) repeatTimer_ = makeTimer(RepeatTimerId, &AccessModes::repeatTick);
    repeatKey_ = key;
    repeatInterval_ = intervalMs;
    repeatTimer_->start(firstDelayMs, true);
}

void AccessModes::stopRepeat() {
    if (repeatTimer_) repeatTimer_->stop();
    repeatKey_ = KeyRef{};
}

void AccessModes::repeatTick() {
    TickScope scope(*this);
    if (rebuilding_) return;
    const KeyRef key = repeatKey_;
    if (!resolve(key)) {
        stopRepeat();
        return;
    }
    repeatTimer_->start(repeatInterval_, true);
    pressKey(key, true, false);
}

// ---------------------------------------------------------------------------
// Rebuild of the keys

void AccessModes::keysRebuilding() { rebuilding_ = true; }

void AccessModes::keysRebuilt() {
    rebuilding_ = false;
    // Nothing of the old set may be pressed, repeated, dwelled on or matched.
    if (dwellTimer_) dwellTimer_->stop();
    dwellKey_ = KeyRef{};
    dwellCandidate_ = KeyRef{};
    stopRepeat();
    pressed_ = Pressed::None;
    pressedKey_ = KeyRef{};
    shiftPending_ = false;
    lastReleased_ = KeyRef{};
    if (activeScanGroup_ != -1) updateScanHighlight();
    while (!waitingSwitchEvents_.empty() && !rebuilding_) {
        const SwitchEvent e = waitingSwitchEvents_.front();
        waitingSwitchEvents_.pop_front();
        handleSwitchEvent(e);
    }
}
