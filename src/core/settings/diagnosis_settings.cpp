/*
 * Carries out the actions of the Diagnosis page: switching the debug log file, opening the data
 * folder, and saving, mailing or posting a report. The platform's processes and httpPost do the
 * work; each function returns whether it succeeded and, where the page shows text, a translated
 * message.
 */
#include "core/settings/diagnosis_settings.h"

#include "core/app/debug_log.h"
#include "core/app/diagnostics_report.h"
#include "core/text/text_manager.h"
#include "platform/platform.h"

void setDebugLogFile(DebugLog& log, const wxString& dataDir, bool on) {
    // The path is set only when switching on, with dataDir used as a prefix: "/home/u/.klavo/"
    // gives "/home/u/.klavo/Klavo-log.txt". Switching off keeps the old path.
    if (on) log.setPath(dataDir + "Klavo-log.txt");
    log.enable(on);
}

// A log that is enabled but has no path counts as off, as does a disabled one that still has a
// path.
bool debugLogFileOn(const DebugLog& log) { return log.enabled() && !log.path().empty(); }

bool showDataFolder(const wxString& dataDir) {
    return klavo::platform::get().processes().openFolder(dataDir.utf8_string());
}

ReportSaveResult saveDebugReport(const wxString& path, const wxString& report) {
    ReportSaveResult result;
    wxString why;
    result.saved = saveReportUtf8(path, report, &why);
    // The translation's format takes the path first, then the reason.
    if (!result.saved) result.message = wxString::Format(tr("SDT_SAVE_FAIL"), path, why);
    return result;
}

ReportMailResult mailDebugReport(const wxString& supportEmail, const wxString& dataDir, const DebugLog& log,
                                 const wxString& report) {
    ReportMailResult result;
    result.sent = klavo::platform::get().processes().sendMail(supportEmail.utf8_string(), kDebugMailSubject,
                                                              report.utf8_string(),
                                                              debugMailAttachments(dataDir, log.path()));
    // The message is set on success and on failure alike.
    result.message = tr(result.sent ? "SDT_EMAIL_SUCCESS" : "SDT_EMAIL_FAIL");
    return result;
}

bool postDebugReport(const wxString& url, const wxString& report) {
    const HttpPostResult r = httpPost(url.utf8_string(), debugPostBody(report), kDebugPostContentType);
    // Logged either way; a failure records the HTTP status and the error text.
    debugLine(r.ok() ? wxString::Format("debug info posted to %s", url)
                     : wxString::Format("debug info post to %s failed: %d %s", url, int(r.status),
                                        wxString::FromUTF8(r.error)));
    return r.ok();
}
