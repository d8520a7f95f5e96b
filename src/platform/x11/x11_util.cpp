/*
 * Lets X requests fail harmlessly on windows that may be gone. ErrorTrap swaps in a handler that
 * keeps the first error code in a file-wide variable until the trap is destroyed. The property
 * readers run each read inside such a trap, so a failed read comes back empty. A nested trap sets
 * the outer code aside and puts it back when it ends.
 */
#include "platform/x11/x11_util.h"

#include <X11/Xatom.h>

namespace klavo {
namespace platform {
namespace x11 {

namespace {
int g_trappedCode = 0;
int trapHandler(Display*, XErrorEvent* e) {
    if (!g_trappedCode) g_trappedCode = e->error_code;
    return 0;
}
}  // namespace

ErrorTrap::ErrorTrap(Display* d) : dpy_(d), old_(nullptr), savedCode_(g_trappedCode) {
    g_trappedCode = 0;
    old_ = XSetErrorHandler(trapHandler);
}

ErrorTrap::~ErrorTrap() {
    XSync(dpy_, False);
    XSetErrorHandler(old_);
    g_trappedCode = savedCode_;
}

int ErrorTrap::sync() {
    XSync(dpy_, False);
    return g_trappedCode;
}

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

namespace {
bool readProperty(Display* d, Window w, Atom property, Atom type, int wantFormat,
                  std::vector<unsigned char>& bytes, unsigned long& items) {
    ErrorTrap trap(d);
    Atom actualType = 0;
    int format = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    items = 0;
    // The length is counted in four-byte units, so at most 4 MiB is read and the rest is left
    // unread.
    int rc = XGetWindowProperty(d, w, property, 0, 1 << 20, False, type ? type : AnyPropertyType, &actualType,
                                &format, &items, &after, &data);
    bool ok = rc == Success && trap.sync() == 0 && data && format == wantFormat;
    if (ok) {
        // Format 32 data arrives as C longs, so on a 64-bit client each item takes eight bytes,
        // not four; readLongProperty relies on this layout.
        size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
        bytes.assign(data, data + items * unit);
    }
    if (data) XFree(data);
    return ok;
}
}  // namespace

std::string readStringProperty(Display* d, Window w, Atom property, Atom type) {
    std::vector<unsigned char> bytes;
    unsigned long items = 0;
    if (!readProperty(d, w, property, type, 8, bytes, items)) return std::string();
    return std::string(bytes.begin(), bytes.end());
}

std::vector<unsigned long> readLongProperty(Display* d, Window w, Atom property, Atom type) {
    std::vector<unsigned char> bytes;
    unsigned long items = 0;
    std::vector<unsigned long> out;
    if (!readProperty(d, w, property, type, 32, bytes, items)) return out;
    const long* p = reinterpret_cast<const long*>(bytes.data());
    for (unsigned long i = 0; i < items; ++i) out.push_back(static_cast<unsigned long>(p[i]));
    return out;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
