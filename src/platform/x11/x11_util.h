// Small Xlib helpers shared by the X11 backend.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace klavo {
namespace platform {
namespace x11 {

// Catches X errors of the requests made while it lives, instead of letting
// the process-wide handler (Xlib's default ends the process) see them.  Only
// for code running on one thread; the previous handler is restored.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* d);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Waits for the server to process everything sent so far and returns the
    // first error code seen (0 when none).
    int sync();

private:
    Display* dpy_;
    XErrorHandler old_;
    int savedCode_;
};

// Whole property of a window as bytes (format 8) or longs (format 32); empty
// when absent.  Errors (a window that went away) read as absent.
std::string readStringProperty(Display* d, Window w, Atom property, Atom type);
std::vector<unsigned long> readLongProperty(Display* d, Window w, Atom property, Atom type);
Atom atom(Display* d, const char* name);

}  // namespace x11
}  // namespace platform
}  // namespace klavo
