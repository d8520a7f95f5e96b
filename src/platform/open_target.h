// Guard for the targets handed to the system's URL and folder handler.
//
// The handler (xdg-open on X11) receives the target as one argument, never
// through a shell, but it still reads a leading "-" as an option and passes
// control characters on to whatever program it picks.  A target that is
// empty, starts with "-" or holds a control character (including line
// breaks and NUL) is refused before any process is started.
#pragma once

#include <string>

namespace klavo {
namespace platform {

inline bool isSafeOpenTarget(const std::string& target) {
    if (target.empty() || target.front() == '-') return false;
    for (unsigned char c : target)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace platform
}  // namespace klavo
