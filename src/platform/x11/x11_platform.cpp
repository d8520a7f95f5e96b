#include "platform/x11/x11_platform.h"

#include <cstdlib>

#include "platform/x11/x11_atspi_focus.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input_observer.h"
#include "platform/x11/x11_key_injection.h"
#include "platform/x11/x11_keymap_role.h"
#include "platform/x11/x11_layout_names.h"
#include "platform/x11/x11_local_ipc.h"
#include "platform/x11/x11_processes.h"
#include "platform/x11/x11_sound.h"
#include "platform/x11/x11_system.h"
#include "platform/x11/x11_tray.h"
#include "platform/x11/x11_windows_role.h"

namespace klavo {
namespace platform {

namespace {

class X11Platform : public Platform {
public:
    X11Platform()
        : keys_(connection_, input_), keymap_(connection_), input_(connection_), windows_(connection_) {
        // Read while the toolkit starts: the keys are labelled from it.
        x11::readLayoutRegistryAhead();
        Roles roles;
        roles.keys = &keys_;
        roles.keymap = &keymap_;
        roles.input = &input_;
        roles.windows = &windows_;
        roles.system = &system_;
        roles.ipc = &ipc_;
        roles.sound = &sound_;
        roles.processes = &processes_;
        roles.tray = &tray_;
        roles.focus = &focus_;
        setRoles(roles);
    }

    void pumpEvents() override { connection_.pump(); }

private:
    // The roles use the shared connection: declared after it, they go before
    // it.  The observer stops before the injection releases its keys.
    x11::Connection connection_;
    x11::X11KeyInjection keys_;
    x11::X11Keymap keymap_;
    x11::X11InputObserver input_;
    x11::X11Windows windows_;
    x11::X11SystemInfo system_;
    x11::X11LocalIpc ipc_;
    x11::X11Sound sound_;
    x11::X11Processes processes_;
    x11::X11Tray tray_;
    x11::AtspiFocusInfo focus_;
};

}  // namespace

std::unique_ptr<Platform> createX11Platform() { return std::make_unique<X11Platform>(); }

void prepareToolkit() {
    // GTK picks "better" visuals for OpenGL at its start by loading the GL
    // driver, unless an earlier GTK program on the display left its choice
    // on the root window; nothing here uses OpenGL.
    ::setenv("GDK_GL", "disable", 0);
}

}  // namespace platform
}  // namespace klavo
