// Crash reports: when the program dies of a fatal signal, a report with a
// backtrace and the attached files (the configuration) is written into the
// data folder, keys that we hold down are released, and the program ends.
#pragma once

#include <functional>
#include <string>

namespace klavo {
namespace platform {

struct CrashReportSettings {
    std::string reportDir;       // folder of the reports (trailing separator)
    std::string subject;         // first line of every report
    std::string supportAddress;  // where users may send the report
    std::string version;
};

// Installs the handlers; returns false when they could not be installed.
bool installCrashReporter(const CrashReportSettings& settings);
// Adds a file whose contents the report carries (at most 4 files).
bool addCrashReportFile(const std::string& path);
// Run from the handler before the report is written (must be safe there).
void setCrashCleanup(void (*cleanup)());
// Writes a report without crashing (to try the path); returns its path or
// an empty string.
std::string writeTestCrashReport();

}  // namespace platform
}  // namespace klavo

namespace klavo {
namespace platform {

// SIGTERM, SIGINT and SIGHUP only raise a flag and wake the GUI main loop,
// so that a terminated program still shuts down normally (settings written,
// keys up).
bool installTerminationFlag();
bool terminationRequested();
// Runs handler from the GUI main loop (on the GUI thread) when one of those
// signals arrived, also for one that arrived before the call.  Call after
// installTerminationFlag(); an empty handler stops it.
bool setTerminationHandler(std::function<void()> handler);

}  // namespace platform
}  // namespace klavo
