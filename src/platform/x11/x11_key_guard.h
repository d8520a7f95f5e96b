// Keys left down by a keyboard that died.
//
// A key that the program pressed through XTest stays down in the X server
// until somebody releases it: after a SIGKILL, an out-of-memory kill or a
// lost connection nothing in the process runs any more, and every key the
// user then types on a physical keyboard comes out with Shift, Ctrl or AltGr.
// Two things take care of that without the process that pressed the keys:
//
//   - at start the keyboard releases every key that an XTest device still
//     holds down (keys held on a physical keyboard belong to other devices
//     and stay);
//   - a small guard process (kKeyGuardProgram beside the keyboard's
//     program, else the program itself started with kKeyGuardArgument)
//     keeps a pipe to the keyboard and its own X connection; when the pipe
//     ends (the keyboard died or ended) it releases what the XTest devices
//     hold and ends too.
#pragma once

#include <string>

namespace klavo {
namespace platform {
namespace x11 {

// The first argument that makes the program run as the guard: "--key-guard"
// followed by the number of the pipe's reading end.
inline constexpr const char* kKeyGuardArgument = "--key-guard";
// The guard's own program, installed beside the keyboard's; its one argument
// is the number of the pipe's reading end.
inline constexpr const char* kKeyGuardProgram = "klavo-keyguard";

// Releases every key an XTest slave keyboard of the display holds down, on a
// connection of its own.  Returns the number of keys released, -1 when the
// display or the input extension could not be reached.
int releaseKeysHeldByXTest(const char* displayName);

// Starts programPath as the guard of this process.  The guard outlives this
// process by at most the time it takes to notice the end of the pipe.
bool startKeyGuard(const std::string& programPath);

// The guard's whole life: waits until the pipe at fd ends, releases what
// the XTest devices hold, returns the process's exit code.  Ignores the
// signals a terminal or a process group sends.
int runKeyGuard(int fd);

}  // namespace x11
}  // namespace platform
}  // namespace klavo
