// The update check without a window: version codes, what a server's answer
// means, what the user's choice in the offer changes, the background
// check's schedule, and the HTTP(S) requests themselves.
#pragma once

#include <atomic>
#include <string>

#include <wx/string.h>

// "01050803" -> "1.5.8.3": each pair of digits as a number without leading
// zeros, joined with points.
wxString versionText(const wxString& code);

// A server's answer counts only when it is exactly eight characters long
// (a version code); anything else ("1.5.8", an error page) is no answer.
bool isUpdateAnswer(const std::string& body);

// The version the user already knows of: the stored one, or the running
// program's when none is stored or the stored one is older.
wxString knownVersion(const wxString& lastKnownVersion, const wxString& versionCode);

enum class UpdateCheckResult { NoAnswer, UpToDate, NewVersion };

// What an answer (or its absence) means against the known version.  Codes
// are compared as text, character by character.
UpdateCheckResult classifyUpdateAnswer(bool answered, const std::string& body,
                                       const wxString& lastKnownVersion, const wxString& versionCode);

// The end codes of the offer dialog.
constexpr int kOfferOk = 5100;
constexpr int kOfferCancel = 5101;
constexpr int kOfferInstall = 6000;

struct UpdateOfferChoice {
    int result = kOfferCancel;
    bool closedByCountdown = false;
    bool dontAskAgain = false;   // check box 1
    bool ignoreVersion = false;  // check box 2
};

// The settings an answered offer leaves behind, and whether to download.
struct UpdateOfferEffects {
    bool checkForUpdate = true;
    wxString lastKnownVersion;
    bool download = false;
};

UpdateOfferEffects applyUpdateOffer(const UpdateOfferChoice& choice, const wxString& offeredVersion,
                                    bool checkForUpdate, const wxString& lastKnownVersion);

// The background check: asks at once, then every five minutes until the
// server has answered once.
class UpdateSchedule {
public:
    explicit UpdateSchedule(long long now) : next_(now) {}
    // True when a request is due at this time.
    bool due(long long now) const { return keepTrying_ && now >= next_; }
    // The outcome of the request made when due.
    void answered(bool serverAnswered) {
        if (serverAnswered) keepTrying_ = false;
        next_ += 300;
    }
    bool finished() const { return !keepTrying_; }

private:
    long long next_;
    bool keepTrying_ = true;
};

// The address of the check: the server's base address (a setting, ending in
// "/") followed by "autoupdate.php?format=2&sessionid=" and the installation
// identifier (percent-encoded).
std::string updateCheckUrl(const std::string& server, const std::string& sessionId);
// The address of a file on the update server ("files/" and its name).
std::string updateFileUrl(const std::string& server, const std::string& fileName);

// GET of a short text: true with at most maxBytes of the body when the
// server answered with 200.  Only http and https; timeout in seconds.  A
// set stop flag ends a running request at once (as failed).
bool httpGetText(const std::string& url, std::string& body, std::size_t maxBytes = 255,
                 long timeoutSeconds = 10, const std::atomic<bool>* stop = nullptr);

// Shared between a download and the window that waits for it.
struct DownloadStatus {
    std::atomic<int> state{0};      // 0 running, 2 done, 3 failed
    std::atomic<int> progress{0};   // percent
    std::atomic<bool> stop{false};  // set by the waiting side to give up
};

// Downloads url into path (created or truncated), updating status as it
// goes; a failure or a stop leaves state 3.  The file is written to a
// temporary name beside path and renamed at the end, so path never holds a
// part of a file.
void httpDownload(const std::string& url, const std::string& path, DownloadStatus& status,
                  long timeoutSeconds = 600);
