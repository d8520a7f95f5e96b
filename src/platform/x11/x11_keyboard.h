// Keyboard side of the X11 backend: key injection, key look-ups, the global
// keyboard observer and the keyboard layout of the X server.
//
// Connections (all private, opened on first use):
//   - the main connection injects keys through XTest, receives XKB
//     notifications (keymap and group changes), XInput2 raw key events on the
//     root window (the observer) and answers the state queries;
//   - the grab connection holds the passive key grabs of the swallowed keys
//     and nothing else;
//   - an XCB connection from which libxkbcommon reads the keymap;
//   - the emergency connection, opened by installEmergencyRelease(), used only
//     by the signal handlers.
//
// Event delivery: both event connections are watched from the GLib main
// context (the GUI main loop of wxGTK), so observer callbacks and the layout
// change handler run on the GUI thread without help.  pump() delivers pending
// events at once, for code that runs without a main loop (tests, start-up).
// sendKey() itself waits briefly for the observer's report of the event it
// injected, so the callback has run when sendKey() returns.
//
// Which key sendKey() presses: X11 knows only key codes, and a virtual-key
// code and a scan code both name one.  The virtual-key code decides when the
// keymap has it (so the keypad's "*" stays the keypad's "*" even when sent
// with the extended flag, whose scan code would be Print Screen); the scan
// code decides for 0 or unknown codes and picks the side of the generic
// Shift, Ctrl and Alt codes; extended Return is the keypad's Enter.  A keypad
// digit types the digit whatever the Num Lock state, as on Windows.  Keys the
// observer swallows are let through for our own press.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

struct _XDisplay;
struct xcb_connection_t;
struct xkb_context;
struct xkb_compose_table;
struct xkb_keymap;

namespace klavo {
namespace platform {
namespace x11 {

class Keymap;

// Sends key-up events for every key held down by sendKey(), on the emergency
// connection; for signal handlers.
void releaseHeldFromSignal();

class Keyboard {
public:
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Opens the connections if not yet done; false without a usable display.
    bool open();
    _XDisplay* display();

    bool sendKey(int vk, int scan, bool up, unsigned flags);
    KeyScan charToKey(char16_t ch);
    KeyText keyToText(int vk, int scan, const KeyState& state);
    int scanToVk(int scan);
    int vkToScan(int vk);
    bool isDeadKey(int vk, int shiftState);
    bool rightAltIsAltGr();
    void clearDeadKeyState();
    bool typeUnmappedChar(char32_t ch);
    bool asyncKeyDown(int vk);
    bool keyToggled(int vk);
    RepeatSettings repeatSettings();

    std::uint32_t currentLayoutId();
    std::string currentLayoutName();
    void setLayoutChangeHandler(std::function<void()> handler);

    KeyboardObserver& observer();

    // Delivers every pending event now (after a round trip to the server).
    void pump();
    // To be called after other code used display(): events that its round
    // trips read ahead are delivered from the main loop soon.
    void settle() { scheduleDrain(); }
    bool installEmergencyRelease();

    // ---- for tests ---------------------------------------------------------------
    // Key code that sendKey() would use; 0 when none.
    int keycodeFor(int vk, int scan, unsigned flags);
    // Key codes currently held down by sendKey().
    std::vector<int> heldKeycodes() const;
    // Releases the scratch key codes of typeUnmappedChar() now.
    void revertScratchKeys();

private:
    class Observer;
    friend class Observer;
    struct Pending {
        std::uint64_t id;
        int keycode;
        bool up;
        int vk;
        int scan;
        std::chrono::steady_clock::time_point when;
    };
    struct LayoutNames {
        std::vector<std::string> layouts;
        std::vector<std::string> variants;
    };

    Keymap* keymap();
    bool rebuildKeymap();
    void processQueued();
    void pumpInternal(bool sync);
    void dispatch(void* xevent);
    void handleRawKey(const void* rawEvent, bool up);
    void afterEvents();
    void scheduleDrain();
    bool inject(int keycode, bool up, int vk, int scan);
    void waitForInjection(std::uint64_t id);
    unsigned lockedMods();
    void releaseAll();
    void installWatches();
    void removeWatches();

    LayoutNames readLayoutNames();
    std::pair<std::uint32_t, std::string> layoutOf(unsigned group);
    unsigned currentGroup();

    // observer
    bool observerStart(KeyboardObserver::Callback cb);
    void observerStop();
    bool observerSetSwallowed(const std::vector<int>& vks);
    bool observerKeyDown(int vk) const;
    bool applyGrabs();
    bool grabKey(int keycode);
    void ungrabKey(int keycode);

    // typeUnmappedChar
    int scratchKeycodeFor(unsigned long keysym);
    void scheduleScratchRevert();

    _XDisplay* dpy_ = nullptr;
    _XDisplay* grab_ = nullptr;
    xcb_connection_t* xcb_ = nullptr;
    xkb_context* ctx_ = nullptr;
    xkb_compose_table* compose_ = nullptr;
    bool opened_ = false;
    bool openFailed_ = false;
    int xkbEventBase_ = -1;
    int xiOpcode_ = -1;
    int xtestDevice_ = -1;
    std::int32_t xkbDevice_ = -1;
    unsigned long rootWindow_ = 0;
    unsigned long rulesAtom_ = 0;

    std::unique_ptr<Keymap> keymap_;
    bool keymapDirty_ = true;
    unsigned group_ = 0;
    bool namesDirty_ = true;
    LayoutNames names_;
    bool layoutCheck_ = false;
    std::pair<std::uint32_t, std::string> lastLayout_;
    std::function<void()> layoutHandler_;

    bool held_[256] = {};

    // observer state
    std::unique_ptr<Observer> observer_;
    bool running_ = false;
    KeyboardObserver::Callback callback_;
    bool down_[256] = {};
    std::vector<int> swallowVks_;
    std::set<int> grabbed_;
    bool regrab_ = false;
    std::deque<Pending> pending_;
    std::uint64_t nextPendingId_ = 1;

    // scratch key codes of typeUnmappedChar()
    std::vector<int> scratchCandidates_;
    bool scratchScanned_ = false;
    // When each scratch code last typed a character, and when the last one
    // was given a keysym.
    std::map<int, std::chrono::steady_clock::time_point> scratchUsed_;
    std::chrono::steady_clock::time_point scratchLastChange_;
    std::map<int, unsigned long> scratchMapped_;
    std::chrono::steady_clock::time_point scratchLastUse_;
    unsigned scratchTimer_ = 0;

    // GLib sources
    unsigned watchMain_ = 0;
    unsigned watchGrab_ = 0;
    unsigned idleDrain_ = 0;
    bool pumping_ = false;
    std::chrono::steady_clock::time_point lastSocketCheck_;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
