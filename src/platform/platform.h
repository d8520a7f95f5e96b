// The one way in which Klavo talks to the operating system.
//
// The keyboard model, prediction, configuration and the access-mode state
// machines never include X11, GTK or Windows headers; they call the
// operations of the platform roles instead, reached through the process-wide
// backend:
//
//   platform::get().keys()       key injection            (key_injection.h)
//   platform::get().keymap()     keymap and layout        (keymap.h)
//   platform::get().input()      input observation        (input_observer.h)
//   platform::get().windows()    windows and screens      (windows.h)
//   platform::get().system()     system facts and paths   (system_info.h)
//   platform::get().ipc()        instance lock, local IPC (local_ipc.h)
//   platform::get().sound()      sounds                   (sound.h)
//   platform::get().processes()  processes and the shell  (processes.h)
//   platform::get().tray()       the panel icon           (tray.h)
//   platform::get().focus()      the focused field        (focus_info.h)
//
// `x11/` holds the real Linux implementation and `fake/` a recording
// implementation for unit tests.
//
// An operation that a backend cannot perform (yet) reports failure through
// its return value (false, -1, empty); it never pretends to have worked.
#pragma once

#include <memory>

#include "platform/focus_info.h"
#include "platform/input_observer.h"
#include "platform/key_injection.h"
#include "platform/keymap.h"
#include "platform/local_ipc.h"
#include "platform/platform_types.h"
#include "platform/processes.h"
#include "platform/sound.h"
#include "platform/system_info.h"
#include "platform/tray.h"
#include "platform/windows.h"

namespace klavo {
namespace platform {

// A backend: one implementation of each role.  The roles live as long as the
// backend; a backend hands them over once, from its constructor.
class Platform {
public:
    virtual ~Platform() = default;

    KeyInjection& keys() { return *roles_.keys; }
    Keymap& keymap() { return *roles_.keymap; }
    InputObserver& input() { return *roles_.input; }
    Windows& windows() { return *roles_.windows; }
    SystemInfo& system() { return *roles_.system; }
    LocalIpc& ipc() { return *roles_.ipc; }
    Sound& sound() { return *roles_.sound; }
    Processes& processes() { return *roles_.processes; }
    Tray& tray() { return *roles_.tray; }
    FocusInfo& focus() { return *roles_.focus; }

    // Delivers pending observer, layout-change and copy-command events now.
    // The real backend delivers them by itself from the GUI main loop; call
    // this where no main loop runs.
    virtual void pumpEvents() {}

protected:
    struct Roles {
        KeyInjection* keys = nullptr;
        Keymap* keymap = nullptr;
        InputObserver* input = nullptr;
        Windows* windows = nullptr;
        SystemInfo* system = nullptr;
        LocalIpc* ipc = nullptr;
        Sound* sound = nullptr;
        Processes* processes = nullptr;
        Tray* tray = nullptr;
        FocusInfo* focus = nullptr;
    };
    // Every role must be set.
    void setRoles(const Roles& roles);

private:
    Roles roles_;
};

// The process-wide backend.  Tests install the fake; the program the real one.
Platform& get();
void install(std::unique_ptr<Platform> p);
bool installed();

}  // namespace platform
}  // namespace klavo
