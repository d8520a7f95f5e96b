// The operating-system block of the diagnostics text.
#pragma once

#include <wx/string.h>

// The facts the block reports; osSystemFacts() reads them from the running
// system.
struct SystemFacts {
    int family = 0;            // the toolkit's operating-system family identifier
    int major = 0, minor = 0;  // the platform's version numbers
    wxString description;      // the system's descriptive name
    wxString userName;         // the user's full name
    double freeMemoryBytes = -1;
    wxString hostName;
    wxString homeDir;
};

SystemFacts osSystemFacts();

// Six lines, each ending in a line feed: "OsVersion: %d %d %d",
// "OsDescription: %s", "UserName: %s", "Free Memory: %.2f MB" (bytes /
// 1048576), "HostName: %s", "HomeDir: %s".
wxString osReport(const SystemFacts& facts);
wxString osReport();
