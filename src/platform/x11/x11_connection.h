// The X state that the roles of the X11 backend share: the connections to
// the server, the keymap of the active group, the layout names and the keys
// that our injection holds down; and the delivery of X events.
//
// Connections (all private, opened on first use):
//   - the main connection injects keys through XTest, receives XKB
//     notifications (keymap, group and lock changes), XInput2 raw key events
//     on the root window (the observer), property changes of the root window
//     (layout names, the active window) and answers the state queries;
//   - the grab connection holds the passive key grabs of the swallowed keys
//     and nothing else;
//   - an XCB connection from which libxkbcommon reads the keymap.
//
// Event delivery: both event connections are watched from the GLib main
// context (the GUI main loop of wxGTK), so listeners run on the GUI thread
// without help.  pump() delivers pending events at once, for code that runs
// without a main loop (tests, start-up).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/x11/x11_layout_names.h"

struct _XDisplay;
struct xcb_connection_t;
struct xkb_context;
struct xkb_compose_table;

namespace klavo {
namespace platform {
namespace x11 {

class GroupKeymap;

// What a batch of events changed.
struct Changes {
    bool keymap = false;        // the keymap was replaced or remapped
    bool group = false;         // another group is active
    bool names = false;         // the layout names may have changed
    bool locks = false;         // the locked modifiers changed
    bool activeWindow = false;  // the window manager named another active window
    bool any() const { return keymap || group || names || locks || activeWindow; }
};

class Connection {
public:
    // Told about the events; runs on the GUI thread (or in pump()).
    class Listener {
    public:
        virtual ~Listener() = default;
        // A raw key event (an XIRawEvent) of any keyboard, ours included.
        virtual void rawKey(const void* rawEvent, bool up) {}
        // After a batch of events, what it changed.
        virtual void changed(const Changes& c) {}
    };

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connections if not yet done; false without a usable display.
    bool open();
    bool opened() const { return opened_; }
    _XDisplay* display();
    _XDisplay* grabDisplay() const { return grab_; }
    unsigned long root() const { return rootWindow_; }
    int xiOpcode() const { return xiOpcode_; }
    int xtestDevice() const { return xtestDevice_; }

    // Listeners live as long as the connection.
    void addListener(Listener* l) { listeners_.push_back(l); }

    // The keymap in the active group, current as far as the events tell;
    // null without a display.
    GroupKeymap* keymap();
    // The last keymap built, without looking at the events; may be null.
    GroupKeymap* cachedKeymap() const { return keymap_.get(); }
    unsigned currentGroup();
    unsigned lockedMods();
    // Language identifier and name of the layout of a group (see
    // Keymap::currentLayoutId()); {0, ""} when unknown.
    std::pair<std::uint32_t, std::string> layoutOf(unsigned group);

    // Delivers every pending event now (after a round trip to the server).
    void pump();
    // Reads and delivers what has arrived, without a round trip.
    void pumpArrived() { pumpInternal(false); }
    bool pumping() const { return pumping_; }
    // Takes in the keymap, group and layout-name changes that have arrived,
    // so that the answers are current; key events wait for the next pump.
    void processQueued();
    // To be called after other code used display(): events that its round
    // trips read ahead are delivered from the main loop soon.
    void settle() { scheduleDrain(); }

    // Keys that our injection holds down, by key code.
    bool held(int keycode) const { return keycode >= 0 && keycode < 256 && held_[keycode]; }
    void setHeld(int keycode, bool down);

private:
    bool rebuildKeymap();
    void pumpInternal(bool sync);
    void dispatch(void* xevent);
    void afterEvents();
    void scheduleDrain();
    void installWatches();
    void removeWatches();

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
    unsigned long activeWindowAtom_ = 0;

    std::unique_ptr<GroupKeymap> keymap_;
    bool keymapDirty_ = true;
    unsigned group_ = 0;
    bool namesDirty_ = true;
    LayoutNames names_;
    Changes changes_;  // not yet told to the listeners

    bool held_[256] = {};
    std::vector<Listener*> listeners_;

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
