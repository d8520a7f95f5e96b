// What the Diagnosis page (only with "-debug") does, without a window: the
// log-file switch, the data folder shown, and the report saved, mailed to
// support or posted to the support server.  Each takes the report exactly as
// the page shows it; nothing leaves the program but through these calls,
// which the page makes only when the user presses its buttons.
#pragma once

#include <wx/string.h>

class DebugLog;

// The log file "Klavo-log.txt" in the data folder, and logging on; off
// leaves the path.
void setDebugLogFile(DebugLog& log, const wxString& dataDir, bool on);
// Whether the switch shows as on: logging into a file.
bool debugLogFileOn(const DebugLog& log);

// Opens the data folder in the desktop's file manager.
bool showDataFolder(const wxString& dataDir);

// The report as a UTF-8 file.  On failure the message to show: the
// translated text with the file and the system's reason.
struct ReportSaveResult {
    bool saved = false;
    wxString message;
};
ReportSaveResult saveDebugReport(const wxString& path, const wxString& report);

// Hands the report to the mail program: to the support address, the subject
// "Klavo debug info", the report as the body, the configuration file and
// the log file attached where they exist.  The translated text to show
// afterwards: "Email sent successfully" or "Sending email failed".
struct ReportMailResult {
    bool sent = false;
    wxString message;
};
ReportMailResult mailDebugReport(const wxString& supportEmail, const wxString& dataDir, const DebugLog& log,
                                 const wxString& report);

// Posts "msg=<report>" (UTF-8) to the support server's address; true when
// the server answered with success.
bool postDebugReport(const wxString& url, const wxString& report);
