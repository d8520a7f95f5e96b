/*
 * Carries the diagnostics report out of the program in three ways: saveReportUtf8 writes it
 * through a temporary file that replaces the target only after a full write, debugPostBody and
 * httpPost build it into one HTTP POST and send it, reading and dropping the response, and
 * debugMailAttachments picks the files a support mail carries. The functions share no state except
 * curl's one-time global set-up inside httpPost, so they may be called in any order.
 */
#include "core/app/diagnostics_report.h"

#include <curl/curl.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

const char* const kDefaultDebugInfoUrl = "http://www.klavo.invalid/php/debuginfo.php";
const char* const kDefaultSupportEmail = "support@klavo.invalid";
const char* const kDebugMailSubject = "Klavo debug info";
const char* const kDebugReportFileName = "Klavo-debug.txt";
const char* const kDebugPostContentType = "text/plain; charset=UTF-8";

bool saveReportUtf8(const wxString& path, const wxString& report, wxString* error) {
    wxLogNull quiet;  // the caller tells the user, once, in its own words
    const wxScopedCharBuffer utf8 = report.utf8_str();
    wxTempFile file;
    bool ok = file.Open(path);
    if (ok) ok = file.Write(utf8.data(), utf8.length());
    // Taken before Commit, so a failed open or write keeps the system's message for that step.
    const wxString why = wxSysErrorMsgStr();
    if (ok) ok = file.Commit();
    if (!ok) {
        // Removes the temporary, leaving any file already at path as it was.
        file.Discard();
        if (error) *error = why;
    }
    return ok;
}

std::string debugPostBody(const wxString& report) {
    const wxScopedCharBuffer utf8 = report.utf8_str();
    // Built from data and length, so every UTF-8 byte is copied with no escaping: a report "x=1&y"
    // yields "msg=x=1&y".
    return "msg=" + std::string(utf8.data(), utf8.length());
}

std::vector<std::string> debugMailAttachments(const wxString& dataDir, const wxString& logPath) {
    std::vector<std::string> files;
    // dataDir is joined with no separator, so it must already end with one; an empty logPath (no
    // log file) is skipped.
    for (const wxString& path : {dataDir + "Klavo.ini", logPath}) {
        if (!path.empty() && wxFileName::FileExists(path)) files.push_back(path.utf8_string());
    }
    return files;
}

namespace {

// Claims every byte so curl keeps reading the response without printing it; returning less would
// abort the transfer.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

bool hasScheme(const std::string& url, const char* scheme) {
    const size_t n = std::strlen(scheme);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
}

}  // namespace

HttpPostResult httpPost(const std::string& url, const std::string& body, const std::string& contentType,
                        long timeoutSeconds) {
    HttpPostResult result;
    if (!hasScheme(url, "http://") && !hasScheme(url, "https://")) {
        result.error = "not an http or https address";
        return result;
    }
    static std::once_flag once;
    // curl's global set-up runs once per process, even when posts start on several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "no HTTP client";
        return result;
    }
    // curl fills this on failure; while it stays empty, the generic text for the code is reported
    // instead.
    char message[CURL_ERROR_SIZE] = "";
    const std::string header = "Content-Type: " + contentType;
    curl_slist* headers = curl_slist_append(nullptr, header.c_str());
    headers = curl_slist_append(headers, "Expect:");  // send the body at once
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Limits both the first request and any redirect to http and https, so a redirect cannot
    // switch to another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Timeouts work without signals, which curl needs when it runs outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl reads the body in place, so body must outlive curl_easy_perform; the explicit size also
    // allows an empty body.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    // Connecting may use at most 10 s of the total: a 30 s limit allows 10 s to connect, a 5 s
    // limit allows 5.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(timeoutSeconds, 10L));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        result.sent = true;
        // Any completed exchange counts as sent, including a 404 or 500; ok() decides whether it
        // succeeded.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        result.error = message[0] ? message : curl_easy_strerror(rc);
    }
    // The header list must stay alive until perform returns, so it is freed only here.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}
