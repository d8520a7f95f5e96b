// Release of held keys when the process dies of a signal.
//
// The signal handlers must not touch the main connection (the signal may
// have interrupted a call on it), so they use a connection of their own,
// opened in advance and used for nothing else.
#pragma once

namespace klavo {
namespace platform {
namespace x11 {

// Records that injection holds a key code down (or no longer does), for the
// handlers; async-signal-safe to read.
void noteHeldForSignal(int keycode, bool down);
// Opens the emergency connection to the display of that name and installs
// the handlers of the fatal signals, chained to those installed before.
bool installEmergencyRelease(const char* displayName);
// Sends key-up events for every key held down by sendKey(), on the emergency
// connection; for signal handlers.
void releaseHeldFromSignal();

}  // namespace x11
}  // namespace platform
}  // namespace klavo
