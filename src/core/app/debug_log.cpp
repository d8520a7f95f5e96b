#include "core/app/debug_log.h"

#include <wx/datetime.h>

#include <chrono>
#include <cstdio>

namespace {
DebugLog* g_log = nullptr;
// Set while the program is loaded, before main runs.
const std::chrono::steady_clock::time_point g_loaded = std::chrono::steady_clock::now();
}  // namespace

DebugLog* debugLog() { return g_log; }
void setDebugLog(DebugLog* log) { g_log = log; }

void debugLine(const wxString& text) {
    if (g_log) g_log->log(text);
}

void logStartupStage(const wxString& stage) {
    if (!g_log || !g_log->enabled()) return;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_loaded).count();
    g_log->log(wxString::Format("start-up: %s after %lld ms", stage, static_cast<long long>(ms)));
}

void DebugLog::addInfo(const wxString& line) { info_ << line << "\r\n"; }

bool DebugLog::log(const wxString& text) {
    if (!enabled_) return false;
    const wxString line = wxDateTime::Now().FormatTime() + ": " + text + "\r\n";
    if (path_.empty()) {
        // Until the data folder is known; a log that never gets a path
        // keeps no more than the start-up's lines.
        if (held_.length() < 65536) held_ += line;
        return false;
    }
    return append(line);
}

void DebugLog::setPath(const wxString& path) {
    path_ = path;
    if (path_.empty() || held_.empty()) return;
    append(held_);
    held_.clear();
}

bool DebugLog::append(const wxString& lines) {
    // A plain stream closed exactly once: the toolkit's file object keeps its
    // pointer when fclose fails (a full disk reports it there) and closes it
    // again when destroyed.  A line that cannot be written is lost quietly.
    std::FILE* f = std::fopen(path_.fn_str(), "ab");
    if (!f) return false;
    const wxScopedCharBuffer bytes = lines.utf8_str();
    const bool written = std::fwrite(bytes.data(), 1, bytes.length(), f) == bytes.length();
    return std::fclose(f) == 0 && written;
}
