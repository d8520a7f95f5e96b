#include "core/app/debug_log.h"

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/log.h>

namespace {
DebugLog* g_log = nullptr;
}

DebugLog* debugLog() { return g_log; }
void setDebugLog(DebugLog* log) { g_log = log; }

void debugLine(const wxString& text) {
    if (g_log) g_log->log(text);
}

void DebugLog::addInfo(const wxString& line) { info_ << line << "\r\n"; }

void DebugLog::log(const wxString& text) {
    if (!enabled_ || path_.empty()) return;
    wxLogNull quiet;  // a log file that cannot be opened must not pop up messages
    wxFFile f(path_, "ab");
    if (!f.IsOpened()) return;
    wxString line = wxDateTime::Now().FormatTime() + ": " + text + "\r\n";
    f.Write(line, wxConvUTF8);
    f.Close();
}
