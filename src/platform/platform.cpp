/*
 * Keeps the process-wide backend in a function-local static; get() aborts with a message while
 * none is installed, and setRoles() aborts when any of the ten roles is null, so a backend that
 * set its roles hands out no null reference.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace klavo {
namespace platform {

namespace {
std::unique_ptr<Platform>& slot() {
    static std::unique_ptr<Platform> p;
    return p;
}
}  // namespace

void Platform::setRoles(const Roles& roles) {
    if (!roles.keys || !roles.keymap || !roles.input || !roles.windows || !roles.system || !roles.ipc ||
        !roles.sound || !roles.processes || !roles.tray || !roles.focus) {
        std::fprintf(stderr, "klavo: platform backend without every role\n");
        std::abort();
    }
    roles_ = roles;
}

Platform& get() {
    if (!slot()) {
        std::fprintf(stderr, "klavo: no platform backend installed\n");
        std::abort();
    }
    return *slot();
}

void install(std::unique_ptr<Platform> p) { slot() = std::move(p); }

bool installed() { return slot() != nullptr; }

}  // namespace platform
}  // namespace klavo
