// The diagnostics report leaving the program: saved as a file, the body and
// the post to the support server, and the files a support mail carries.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

// Where the report goes unless the configuration names another server
// ("/debuginfo_url") or mail address ("/support_email").
extern const char* const kDefaultDebugInfoUrl;
extern const char* const kDefaultSupportEmail;
// The subject of the support mail.
extern const char* const kDebugMailSubject;
// The name the save dialog offers.
extern const char* const kDebugReportFileName;

// Writes the report encoded as UTF-8 without a byte-order mark.  The text
// goes to a temporary file beside the target that then takes its place, so
// a file that was there stays whole when writing fails.  False (and the
// system's reason in *error) when the file cannot be written.
bool saveReportUtf8(const wxString& path, const wxString& report, wxString* error = nullptr);

// The body of the post: "msg=" and the report as UTF-8, not URL-encoded.
std::string debugPostBody(const wxString& report);
extern const char* const kDebugPostContentType;

// The configuration file and the log file, as far as they exist.
std::vector<std::string> debugMailAttachments(const wxString& dataDir, const wxString& logPath);

struct HttpPostResult {
    bool sent = false;  // a response came back (whatever its status)
    long status = 0;    // its HTTP status
    std::string error;  // why nothing came back
    bool ok() const { return sent && status >= 200 && status < 300; }
};

// POSTs the body to an http:// or https:// address (certificates are
// checked) and reads the whole response, which it discards.  Other schemes
// are refused.  Blocks for at most timeoutSeconds.
HttpPostResult httpPost(const std::string& url, const std::string& body, const std::string& contentType,
                        long timeoutSeconds = 30);
