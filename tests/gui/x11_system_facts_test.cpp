// What the X11 platform reports about the running system.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/platform.h"
#include "platform/x11/x11_platform.h"

namespace {

// /proc/meminfo gives MemTotal in kibibytes, so it is scaled by 1024 before it is compared with a
// value in bytes.
TEST(X11SystemFacts, FreeMemoryIsPositiveAndNotMoreThanTheTotal) {
    const double freeBytes = klavo::platform::createX11Platform()->system().freeMemoryBytes();
    EXPECT_GT(freeBytes, 0.0);
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    double kib = 0;
    // Each line is read as a key and a number; ignore() drops the rest of the line, such as the
    // unit, before the next key.
    while (meminfo >> key >> kib) {
        if (key == "MemTotal:") break;
        meminfo.ignore(256, '\n');
    }
    // If MemTotal was never found, only the lower bound is checked.
    if (key == "MemTotal:") EXPECT_LE(freeBytes, kib * 1024.0);
}

TEST(X11SystemFacts, DescriptionNamesTheKernel) {
    EXPECT_NE(klavo::platform::createX11Platform()->system().osDescription().find("Linux"),
              std::string::npos);
}

}  // namespace
