// Collected system information and the optional debug log file.
#pragma once

#include <wx/string.h>

class DebugLog {
public:
    // Appends a line (with CR LF) to the information text shown by the
    // diagnostics report.  Works whether or not logging is enabled.
    void addInfo(const wxString& line);
    // Appends "<time>: <text>" to the log file when enabled and a path is set;
    // false when nothing was written (disabled, or the file cannot be written).
    // Lines logged while enabled before the path is known are kept and
    // written first when it is set.
    bool log(const wxString& text);

    void enable(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    void setPath(const wxString& path);
    const wxString& path() const { return path_; }
    const wxString& info() const { return info_; }

private:
    bool enabled_ = false;
    wxString info_;
    wxString path_;
    wxString held_;
    bool append(const wxString& lines);
};

// The process-wide log (null before start-up creates it and after shutdown).
DebugLog* debugLog();
void setDebugLog(DebugLog* log);
// debugLog()->log(text) when there is a log.
void debugLine(const wxString& text);
// Logs "start-up: <stage> after <n> ms", counted from the program's loading
// (before main), so that the log shows where the start-up time goes.
void logStartupStage(const wxString& stage);
