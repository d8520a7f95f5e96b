// Keys left down by a keyboard that died or stopped answering.
//
// A key that the program pressed through XTest stays down in the X server
// until somebody releases it: after a SIGKILL, an out-of-memory kill or a
// lost connection nothing in the process runs any more, and every key the
// user then types on a physical keyboard comes out with Shift, Ctrl or AltGr.
// The same happens while the keyboard is stopped (SIGSTOP) or its main
// thread hangs with a modifier latched.  Two things take care of that
// without the process that pressed the keys:
//
//   - at start the keyboard releases every key that an XTest device still
//     holds down (keys held on a physical keyboard belong to other devices
//     and stay);
//   - a small guard process (kKeyGuardProgram beside the keyboard's
//     program, else the program itself started with kKeyGuardArgument)
//     keeps a socket to the keyboard and its own X connection; when the
//     socket ends (the keyboard died or ended) it releases what the XTest
//     devices hold and ends too.
//
// The socket carries lines.  The keyboard writes "held KC KC ..." with the
// key codes it holds down whenever that set changes, and again every
// kKeyGuardBeatMs from its main loop while the set is not empty ("held"
// alone: nothing held; the guard then waits without a timeout, and the idle
// keyboard writes nothing).  When kKeyGuardStallMs pass without a line while
// keys are held, the keyboard has stopped answering: the guard releases
// those keys (the ones an XTest device still holds) and writes
// "released KC KC ...", so that the keyboard, once it runs again, knows that
// they are up and presses nothing again.  The guard's first line is
// "ready PID".
#pragma once

#include <string>
#include <vector>

namespace klavo {
namespace platform {
namespace x11 {

// The first argument that makes the program run as the guard: "--key-guard"
// followed by the number of the socket's guard end.
inline constexpr const char* kKeyGuardArgument = "--key-guard";
// The guard's own program, installed beside the keyboard's; its one argument
// is the number of the socket's guard end.
inline constexpr const char* kKeyGuardProgram = "klavo-keyguard";

// Releases every key an XTest slave keyboard of the display holds down, on a
// connection of its own.  Returns the number of keys released, -1 when the
// display or the input extension could not be reached.
int releaseKeysHeldByXTest(const char* displayName);

// How often the keyboard renews its "held" line while it holds keys, and
// how long the guard waits for it before it releases them.
inline constexpr int kKeyGuardBeatMs = 500;
inline constexpr int kKeyGuardStallMs = 1500;

// Starts programPath as the guard of this process.  Returns the keyboard's
// end of the socket (close-on-exec), -1 when no guard could be started.
// The guard outlives this process by at most the time it takes to notice
// the end of the socket.
int startKeyGuard(const std::string& programPath);

// The guard's whole life: reads the keyboard's lines at fd until the socket
// ends, releases held keys as described above, returns the process's exit
// code.  Ignores the signals a terminal or a process group sends.
int runKeyGuard(int fd);

// The lines of the socket (see above).
std::string keyGuardHeldLine(const std::vector<int>& keycodes);
// Key codes of a line that starts with word ("held", "released"); false
// for any other line.
bool parseKeyGuardLine(const std::string& line, const char* word, std::vector<int>& keycodes);

}  // namespace x11
}  // namespace platform
}  // namespace klavo
