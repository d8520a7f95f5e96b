// The real Linux/X11 backend.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace klavo {
namespace platform {

// Creates the X11 backend.  It opens its own display connections lazily, so
// the identity and path operations work without a display too.
//
// Its observer, layout, lock-state, foreground and copy-command events are
// delivered from the GLib main context, i.e. from the GUI main loop of wxGTK,
// on the GUI thread; pumpEvents() delivers them at once where no main loop
// runs.
std::unique_ptr<Platform> createX11Platform();

// Settles what the toolkit reads from the environment at its start, before
// it starts: the keyboard draws with the CPU alone, so GTK's probing of
// OpenGL visuals (which maps the GL driver and, with Mesa, LLVM: tens of
// megabytes and a slower start) is turned off unless the user set GDK_GL.
void prepareToolkit();

// Releases the keys that sendKey() holds down, from a signal handler: for a
// crash reporter's clean-up hook (setCrashCleanup).  Works once
// installEmergencyRelease() has opened the connection it uses; does nothing
// before.
void releaseHeldKeysFromSignal();

}  // namespace platform
}  // namespace klavo
