// The real Linux/X11 backend.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace klavo {
namespace platform {

// Creates the X11 backend.  It opens its own display connections lazily, so
// the identity and path operations work without a display too.
std::unique_ptr<Platform> createX11Platform();

}  // namespace platform
}  // namespace klavo
