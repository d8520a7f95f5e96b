/*
 * Implements the update check and download: version codes are eight-character strings of two-digit
 * fields, compared as text, so the server's answer needs a fixed width. classifyUpdateAnswer
 * weighs the answer against the newer of the stored and running versions, and applyUpdateOffer
 * turns the user's choice into new settings and a download request. Requests go through libcurl,
 * limited to http and https: httpGetText reads a short answer up to a byte limit and can be
 * stopped, while httpDownload writes into a ".part" file that gets renamed only after a complete
 * transfer.
 */
#include "core/services/update_check.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

wxString versionText(const wxString& code) {
    wxString text;
    // Reads two digits at a time and drops an odd final character: "010203" gives "1.2.3", "1002"
    // gives "10.2", and a pair that does not parse counts as 0.
    for (size_t i = 0; i + 1 < code.length(); i += 2) {
        long n = 0;
        if (!code.Mid(i, 2).ToLong(&n)) n = 0;
        if (!text.empty()) text += '.';
        text += wxString::Format("%ld", n);
    }
    return text;
}

bool isUpdateAnswer(const std::string& body) { return body.size() == 8; }

wxString knownVersion(const wxString& lastKnownVersion, const wxString& versionCode) {
    // Plain string comparison works only because both codes share one width and zero-padding, e.g.
    // "01030000" is greater than "01020300".
    if (lastKnownVersion.empty() || lastKnownVersion.compare(versionCode) < 0) return versionCode;
    return lastKnownVersion;
}

UpdateCheckResult classifyUpdateAnswer(bool answered, const std::string& body,
                                       const wxString& lastKnownVersion, const wxString& versionCode) {
    // An answer of any length other than eight bytes, including an empty one or an error page,
    // counts as no answer.
    if (!answered || !isUpdateAnswer(body)) return UpdateCheckResult::NoAnswer;
    const wxString code = wxString::FromUTF8(body);
    return code.compare(knownVersion(lastKnownVersion, versionCode)) > 0 ? UpdateCheckResult::NewVersion
                                                                         : UpdateCheckResult::UpToDate;
}

UpdateOfferEffects applyUpdateOffer(const UpdateOfferChoice& choice, const wxString& offeredVersion,
                                    bool checkForUpdate, const wxString& lastKnownVersion) {
    UpdateOfferEffects e;
    e.checkForUpdate = checkForUpdate;
    e.lastKnownVersion = lastKnownVersion;
    // An offer left alone is not repeated for that version.
    if (choice.closedByCountdown && !offeredVersion.empty()) e.lastKnownVersion = offeredVersion;
    if (choice.result == kOfferOk) {
        if (choice.dontAskAgain) e.checkForUpdate = false;
        if (choice.ignoreVersion && !offeredVersion.empty()) e.lastKnownVersion = offeredVersion;
    } else if (choice.result == kOfferInstall) {
        // Any other result changes nothing beyond the countdown rule above.
        e.download = true;
    }
    return e;
}

namespace {

std::string percentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Keeps only the RFC 3986 unreserved characters; each other byte is encoded separately, so
        // a space becomes "%20" and UTF-8 "é" becomes "%C3%A9".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string withSlash(const std::string& server) {
    // An empty server stays empty, so the resulting URL has no scheme and isHttp rejects it.
    return !server.empty() && server.back() != '/' ? server + "/" : server;
}

bool isHttp(const std::string& url) {
    auto starts = [&](const char* scheme) {
        const std::string s(scheme);
        if (url.size() < s.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

CURL* newRequest(const std::string& url, long timeoutSeconds) {
    static std::once_flag once;
    // call_once makes the process-wide libcurl setup run a single time even when checks start on
    // several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // NOSIGNAL keeps libcurl from using signals for timeouts, which is needed when requests run
    // outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(timeoutSeconds, 10L));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    // FAILONERROR turns an HTTP status of 400 or more into a failed transfer rather than a body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    return curl;
}

struct TextSink {
    std::string* body;
    size_t max;
};

size_t collectText(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<TextSink*>(user);
    const size_t n = size * count;
    const size_t room = sink->max > sink->body->size() ? sink->max - sink->body->size() : 0;
    // Example: with max 8 and an empty body, a 20-byte chunk appends 8 bytes and returns 0.
    sink->body->append(data, std::min(n, room));
    // Reading stops after the first bytes, as a reader of a short answer does.
    return sink->body->size() >= sink->max ? 0 : n;
}

struct FileSink {
    std::FILE* file;
    DownloadStatus* status;
};

size_t writeFile(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    // A short write returns fewer bytes than offered, so libcurl ends the transfer with an error.
    return std::fwrite(data, size, count, sink->file) * size;
}

int stopRequested(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abort the transfer.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* status = static_cast<DownloadStatus*>(user);
    // Without a known total, a fixed divisor is used and the result is capped at 100: total 0 and
    // now 500000 give 25.
    const curl_off_t expected = total > 0 ? total : 2000000;
    status->progress = int(std::min<curl_off_t>(100, now * 100 / expected));
    return status->stop ? 1 : 0;
}

}  // namespace

std::string updateCheckUrl(const std::string& server, const std::string& sessionId) {
    return withSlash(server) + "autoupdate.php?format=2&sessionid=" + percentEncoded(sessionId);
}

std::string updateFileUrl(const std::string& server, const std::string& fileName) {
    return withSlash(server) + "files/" + percentEncoded(fileName);
}

bool httpGetText(const std::string& url, std::string& body, std::size_t maxBytes, long timeoutSeconds,
                 const std::atomic<bool>* stop) {
    body.clear();
    if (!isHttp(url)) return false;
    CURL* curl = newRequest(url, timeoutSeconds);
    if (!curl) return false;
    TextSink sink{&body, maxBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectText);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // The progress callback is installed only with a stop flag, since it serves no other purpose
    // here.
    if (stop) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopRequested);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, stop);
    }
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // A stop raised during the transfer fails the call even when the body arrived complete.
    if (stop && *stop) return false;
    // A body cut at maxBytes ends the transfer early on purpose.
    return rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && body.size() >= maxBytes);
}

void httpDownload(const std::string& url, const std::string& path, DownloadStatus& status,
                  long timeoutSeconds) {
    // Resets status first, so a caller sees fresh values even when an early return follows.
    status.state = 0;
    status.progress = 0;
    if (!isHttp(url)) {
        status.state = 3;
        return;
    }
    const std::string part = path + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) {
        status.state = 3;
        return;
    }
    CURL* curl = newRequest(url, timeoutSeconds);
    CURLcode rc = CURLE_FAILED_INIT;
    if (curl) {
        FileSink sink{file, &status};
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &status);
        rc = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
    }
    // fclose is checked because buffered write errors may only appear when the file is closed.
    const bool written = std::fclose(file) == 0;
    // A cut-off transfer (fewer bytes than announced) fails like any other.
    if (rc != CURLE_OK || !written || std::rename(part.c_str(), path.c_str()) != 0) {
        // The partial file is removed on each failure path after it was opened, so only a complete
        // download ever takes the final name.
        std::remove(part.c_str());
        status.state = 3;
        return;
    }
    status.progress = 100;
    status.state = 2;
}
