// What the access modes need of the keyboard model, its keys and the
// keyboard window.
//
// The access modes never keep a pointer to a key.  They name keys by KeyRef:
// the key's index in creation order plus the keyboard's key generation, which
// every rebuild of the keys raises.  A KeyRef of an older generation names no
// key, so a timer or a pending release from before a rebuild can never reach
// a destroyed key or a different key of the new set.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct KeyRef {
    std::uint64_t generation = 0;
    int index = -1;

    bool isNull() const { return index < 0; }
    bool operator==(const KeyRef& o) const {
        return index == o.index && (index < 0 || generation == o.generation);
    }
    bool operator!=(const KeyRef& o) const { return !(*this == o); }
};

// Settings the access modes read at the moment they need them.
struct AccessSettings {
    int clickMode = 0;                 // "/clickmode": 0 standard, 1 dwell, 2 one switch, 3 two switches
    int dwellTimeMs = 700;             // "/dwelldelayms"
    int clickDelayMs = 0;              // "/clickdelayms", 0 = off
    bool autoRepeat = false;           // "/autorepeat"
    bool shiftedOnRightClick = false;  // "/shifted_on_rightclick"
    bool pressOnLeave = false;         // "/autoclick_on_mouseleave"
    bool touchScreen = false;          // "/touchscreen" (always on on the logon screen)
    bool gameMode = false;             // profile key game_mode
    bool logoDrag = false;             // registry switch "logo_drag"
    int repeatDelayMs = 500;           // from the system's keyboard repeat settings
    int repeatIntervalMs = 33;
    int scanStepMs = 1000;  // "/scanautodelayms"
};

// Repeat delay and interval of the desktop, as the keyboard takes them when
// it is created (BoardAccess hands them on through repeatTimingFromSystem).
struct RepeatTiming {
    int delayMs = 500;
    int intervalMs = 33;
};

// From the platform's repeat settings (already in milliseconds), limited to
// a delay of 1 to 5000 ms and an interval of 10 to 1000 ms, so that a broken
// system value can neither flood the target nor stall the repeat.
RepeatTiming repeatTimingFromSystem(const klavo::platform::RepeatSettings& s);

// One key, as the access modes see it.  KeyboardKeyAccess (core/input/
// board_access.h) implements it over a KeyboardKey.  The
// setters only change the key's state; the access modes then call markDirty()
// and ask the window to repaint the key.
class AccessKey {
public:
    virtual ~AccessKey() = default;
    virtual std::uint32_t keyFlags() const = 0;  // KF_* bits
    virtual int keyCode() const = 0;             // virtual key or program key code
    virtual int keyScanGroup() const = 0;        // row group for switch scanning
    virtual bool keyVisible() const = 0;         // not hidden
    virtual int keyLayer() const = 0;            // 0..15; bit (1 << layer) of the layer masks
    virtual bool keyHover() const = 0;
    virtual void setKeyHover(bool on) = 0;    // pointer hover and scanning highlight
    virtual void setKeyPressed(bool on) = 0;  // shown pressed
    virtual int keyDwellProgress() const = 0;
    virtual void setKeyDwellProgress(int progress) = 0;  // -1, or 0..256
    virtual void markDirty() = 0;                        // the key's cached picture is stale
};

// The keyboard model (Mirelboard) as the access modes see it; BoardAccess
// (core/input/board_access.h) implements it, over the model KeyPress holds.
class AccessKeyboard {
public:
    virtual ~AccessKeyboard() = default;
    // Raised by every rebuild of the keys.
    virtual std::uint64_t keyGeneration() const = 0;
    virtual int keyCount() const = 0;
    // The key with this creation index in the current set (0 <= index <
    // keyCount()).  The access modes use the pointer only for the moment.
    virtual AccessKey* accessKey(int index) = 0;
    // actlayer_mask_visible: bit n set when layer n is shown.
    virtual std::uint32_t visibleLayerMask() const = 0;
    // The action of a key: everything the keyboard's pressKey does besides
    // clearing the pointer state, which AccessModes::pressKey does first.
    // It may change layers; if it rebuilds the keys at once it must call
    // AccessModes::keysRebuilding()/keysRebuilt() around the rebuild.
    virtual void keyAction(int index, bool rightButton) = 0;
    // Game mode: the virtual-key event of a plain key, with its scan code.
    virtual void sendGameKey(int index, bool up) = 0;
    virtual AccessSettings accessSettings() const = 0;
};

// The keyboard window as the access modes see it.
class AccessWindow {
public:
    virtual ~AccessWindow() = default;
    // Repaints the key's rectangle (after the key was marked dirty).
    virtual void repaintKey(int index) = 0;
    // setMoveMode / setResizeMode of the window (edges: 1 top, 2 bottom,
    // 4 left, 8 right).
    virtual void setMoveMode(bool on) = 0;
    virtual void setResizeMode(bool on, int edges) = 0;
    virtual bool resizing() const = 0;
};
