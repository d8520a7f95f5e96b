/*
 * Gathers operating-system facts through the platform layer and the toolkit, then formats them as
 * six lines of "Name: value" text; osReport() without arguments does both in one call.
 */
#include "core/app/os_report.h"

#include <wx/platinfo.h>
#include <wx/utils.h>

#include "platform/platform.h"

SystemFacts osSystemFacts() {
    SystemFacts f;
    auto& p = klavo::platform::get();
    // The toolkit's own look-ups run programs (uname, free) and cost a
    // noticeable part of a second at start-up; the family is known here.
#if defined(__linux__)
    f.family = static_cast<int>(wxOS_UNIX_LINUX);
#else
    // Elsewhere the toolkit's own detection supplies the family.
    f.family = static_cast<int>(wxGetOsVersion());
#endif
    const klavo::platform::OsVersion v = p.system().osVersion();
    f.major = v.major;
    f.minor = v.minor;
    f.description = wxString::FromUTF8(p.system().osDescription());
    f.userName = wxGetUserName();
    f.freeMemoryBytes = p.system().freeMemoryBytes();
    f.hostName = wxGetHostName();
    f.homeDir = wxGetHomeDir();
    return f;
}

wxString osReport(const SystemFacts& f) {
    wxString r;
    r += wxString::Format("OsVersion: %d %d %d\n", f.family, f.major, f.minor);
    r += wxString::Format("OsDescription: %s\n", f.description);
    r += wxString::Format("UserName: %s\n", f.userName);
    // Bytes are shown as mebibytes with two decimals: 536870912 bytes prints "512.00 MB".
    r += wxString::Format("Free Memory: %.2f MB\n", f.freeMemoryBytes / 1048576.0);
    r += wxString::Format("HostName: %s\n", f.hostName);
    r += wxString::Format("HomeDir: %s\n", f.homeDir);
    return r;
}

wxString osReport() { return osReport(osSystemFacts()); }
