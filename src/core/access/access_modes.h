// How pointer and switch input on the keys becomes key presses: click, dwell,
// auto-repeat, the click-delay gate, a shifted press on a right click, a
// press on leaving a key, touch-screen and game modes, and scanning with one
// or two switches.
//
// AccessModes holds the pointer state of the keyboard (pressed key, hover
// target, pending Shift, click-delay memory), the state of the keyboard
// window's dwell, repeat and scanning timers, and the scanning highlight.
// It owns no window: it talks to the keyboard through AccessKeyboard, to the
// window through AccessWindow, and gets its time and timers from
// AccessClock, so it runs in tests with a stepped clock.
//
// Wiring: the running keyboard (core/session/running_keyboard.h) owns one
// AccessModes, built on the keys of the keyboard model through BoardAccess
// (core/input/board_access.h).  It calls keysRebuilding() and keysRebuilt()
// around every relayout and configureTimers() whenever the click mode
// changes.  The window routes the pointer events of the key under the
// pointer to onPointer*() (with the KeyRef of that key) and hands the switch
// events it posts to itself to switchEvent().  A press ends in
// AccessKeyboard::keyAction, which is KeyPress::pressKey.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/access/access_clock.h"
#include "core/access/access_keyboard.h"

enum class SwitchEvent { Select, Advance };

class AccessModes {
public:
    AccessModes(AccessKeyboard& keyboard, AccessWindow& window, AccessClock& clock);
    ~AccessModes();
    AccessModes(const AccessModes&) = delete;
    AccessModes& operator=(const AccessModes&) = delete;

    // The KeyRef of the key with this index in the current set.
    KeyRef keyRef(int index) const;

    // ---- timers --------------------------------------------------------
    // Creates and deletes the dwell and scanning timers for the click mode
    // (clamped to 0..3): dwell mode has the dwell timer, one-switch scanning
    // the scanning timer (stopped); every other mode has neither.  When the
    // mode differs from the last one configured, scanning starts again from
    // nothing highlighted.  (The keyboard hook that delivers the switch keys
    // is the window's business: it runs in every mode.)
    void configureTimers(int clickMode);

    // ---- pointer handlers of the keys -----------------------------------------
    // buttonHeld: the left or right button is down while the pointer enters.
    void onPointerEnter(KeyRef key, bool buttonHeld);
    void onPointerLeave(KeyRef key);
    void onPointerDown(KeyRef key);
    void onRightPointerDown(KeyRef key);
    void onPointerUp(KeyRef key, bool rightButton);

    // The click-delay gate: false when the release must be ignored.
    bool acceptClick(KeyRef key);

    // The keyboard's pressKey: clears the pending Shift, with clearPressedKey
    // also the pressed key; then runs the key's action when the key still
    // exists.
    void pressKey(KeyRef key, bool clearPressedKey, bool rightButton);

    // ---- dwell and repeat --------------------------------------------------
    // timeMs 0 takes the keyboard's dwell time.  stopDwell is startDwell
    // without a key.
    void startDwell(KeyRef key, int timeMs = 0);
    void stopDwell();
    void startRepeat(int firstDelayMs, int intervalMs, KeyRef key);
    void stopRepeat();

    // Timer ticks; the timers made through AccessClock call them.
    void dwellTick();
    void repeatTick();
    void scanTick();

    // ---- scanning ----------------------------------------------------------
    void scanReset();
    // One step; true when the end was passed (nothing highlighted now).
    bool scanAdvance(bool update);
    void scanSelect();
    void updateScanHighlight();
    // A switch event posted by the keyboard hook.  While the keys are being
    // rebuilt it waits, and runs against the new keys afterwards.
    void switchEvent(SwitchEvent event);

    // ---- rebuild of the keys -------------------------------------------------
    // Between these two calls pointer events are dropped and switch events
    // wait.  keysRebuilt() forgets every key of the old set (dwell, repeat,
    // pressed key, hover target, click-delay memory), shows the scanning
    // highlight on the new keys and then runs the waiting switch events.
    void keysRebuilding();
    void keysRebuilt();

    // ---- state -------------------------------------------------------------
    enum class Pressed { None, Key, Ignore };
    Pressed pressedState() const { return pressed_; }
    KeyRef pressedKey() const { return pressed_ == Pressed::Key ? pressedKey_ : KeyRef{}; }
    KeyRef dwellCandidate() const { return dwellCandidate_; }
    bool shiftPending() const { return shiftPending_; }
    KeyRef dwellKey() const { return dwellKey_; }
    int dwellElapsed() const { return dwellElapsed_; }
    KeyRef repeatKey() const { return repeatKey_; }
    int activeScanGroup() const { return activeScanGroup_; }
    int scanIndex() const { return scanIndex_; }
    int scanInterval() const { return scanInterval_; }
    bool dwellTimerExists() const { return dwellTimer_ != nullptr; }
    bool scanTimerExists() const { return scanTimer_ != nullptr; }
    bool scanTimerRunning() const { return scanTimer_ && scanTimer_->isRunning(); }
    bool repeatRunning() const { return repeatTimer_ && repeatTimer_->isRunning(); }

private:
    AccessKey* resolve(KeyRef key) const;
    void refresh(KeyRef key);
    int clickMode() const;
    bool participates(const AccessKey& key, std::uint32_t visibleLayers) const;
    KeyRef firstKeyWithCode(int code) const;
    void pressShiftFirst();
    void pointerDown(KeyRef key, bool shifted);
    void handleSwitchEvent(SwitchEvent event);
    std::unique_ptr<AccessTimer> makeTimer(int id, void (AccessModes::*tick)());
    void dropTimer(std::unique_ptr<AccessTimer>& timer);

    // Counts the ticks running right now.  A timer deleted while a tick runs
    // (a key action that changes the click mode) may be the one whose tick
    // is on the stack, so it is only stopped then and freed later, when no
    // tick runs.
    struct TickScope {
        explicit TickScope(AccessModes& m) : m_(m) {
            if (m_.tickDepth_++ == 0) m_.droppedTimers_.clear();
        }
        ~TickScope() { --m_.tickDepth_; }
        TickScope(const TickScope&) = delete;
        TickScope& operator=(const TickScope&) = delete;
        AccessModes& m_;
    };
    int tickDepth_ = 0;
    std::vector<std::unique_ptr<AccessTimer>> droppedTimers_;

    AccessKeyboard& keyboard_;
    AccessWindow& window_;
    AccessClock& clock_;

    // Pointer state of the keyboard.
    Pressed pressed_ = Pressed::None;
    KeyRef pressedKey_;
    KeyRef dwellCandidate_;
    bool shiftPending_ = false;
    KeyRef lastReleased_;
    std::int64_t lastReleaseMs_ = 0;

    // Timers and their state.
    int configuredMode_ = -1;
    std::unique_ptr<AccessTimer> dwellTimer_;
    std::unique_ptr<AccessTimer> repeatTimer_;
    std::unique_ptr<AccessTimer> scanTimer_;
    KeyRef dwellKey_;
    int dwellElapsed_ = 0;
    int dwellTime_ = 0;
    bool dwellDropsWindow_ = false;  // the running dwell is the move key's second one
    KeyRef repeatKey_;
    int repeatInterval_ = 0;

    // Scanning.
    int activeScanGroup_ = -1;
    int scanIndex_ = -1;
    int scanInterval_ = 1000;

    bool rebuilding_ = false;
    std::deque<SwitchEvent> waitingSwitchEvents_;
};
