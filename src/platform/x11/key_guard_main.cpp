// klavo-keyguard FD: the guard a running keyboard starts beside itself (see
// x11_key_guard.h).  A program of its own so that the guard costs a few
// megabytes and milliseconds instead of loading the toolkit.
#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_key_guard.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    return klavo::platform::x11::runKeyGuard(std::atoi(argv[1]));
}
