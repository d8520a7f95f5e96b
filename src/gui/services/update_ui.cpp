/*
 * Drives update checking and installing from the GUI side. A foreground check and a background
 * thread both classify the server's answer and pass a newer version through CallAfter to
 * onNewVersion on the user-interface thread. onNewVersion stores the offered code in
 * g_offeredVersion, asks the user and, when applyUpdateOffer says so, calls downloadUpdate.
 * downloadUpdate fetches the package and its .sig on a worker thread while a progress dialog polls
 * it. A verified package is recorded in AppState and the program restarts with the "update"
 * action; installDownloadedUpdate then installs it and removes both files.
 */
#include "gui/services/update_ui.h"

#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/services/update_check.h"
#include "core/services/update_install.h"
#include "core/text/text_manager.h"
#include "gui/app/mirel_app.h"
#include "gui/ui/messages/html_message.h"
#include "platform/platform.h"

namespace {

// Not stored: the version the server offered last.
wxString g_offeredVersion;

// Read from AppState on every call and converted to UTF-8 for the HTTP helpers.
std::string server() { return appState().updateServer.ToStdString(wxConvUTF8); }

// The newer version is offered on the user-interface thread.
void queueOffer(const wxString& code) {
    // The code is copied into the lambda, so the calling thread may move on before it runs; with
    // no application object the offer is dropped.
    if (wxTheApp) wxTheApp->CallAfter([code] { onNewVersion(code); });
}

wxString historyUrl() {
    // Without a text manager the page is requested in English, with "&lang=en" at the end of the
    // URL.
    const wxString lang = textManager() ? textManager()->getLanguage() : wxString("en");
    return appState().updateServer + "index.php?page=history&lang=" + lang;
}

void removeFile(const wxString& path) {
    // A missing file is skipped instead of being handed to wxRemoveFile.
    if (wxFileExists(path)) wxRemoveFile(path);
}

// Downloads go to the user's own cache folder, which no other user can
// write to: a shared temporary folder would let someone else put a file of
// that name there first.
wxString downloadFolder() {
    const wxString folder = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Cache) + "/klavo";
    // Created with mode 0700, including any missing parent folders.
    if (!wxDirExists(folder)) wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return folder;
}

}  // namespace

wxString updatePackageName(const wxString& code) { return "klavo_" + versionText(code) + "_amd64.deb"; }

void checkForUpdateNow(wxWindow* parent) {
    const AppState& s = appState();
    std::string body;
    bool answered = false;
    {
        // The busy notice lives only in this block, so it is gone before any message below opens.
        wxBusyInfo busy(tr("BUSY_CHECKING_FOR_UPDATE"), parent);
        answered = httpGetText(updateCheckUrl(server(), ""), body);
    }
    switch (classifyUpdateAnswer(answered, body, s.lastKnownVersion, s.versionCode)) {
    // Even here the offer goes through queueOffer, so its dialog opens only after this function
    // has returned.
    case UpdateCheckResult::NewVersion: queueOffer(wxString::FromUTF8(body)); break;
    case UpdateCheckResult::UpToDate:
        debugLine("checkForUpdateNow: up to date");
        showMessage(parent, tr("NO_UPDATE_AVAILABLE_HTML"), wxICON_INFORMATION);
        break;
    case UpdateCheckResult::NoAnswer:
        debugLine("checkForUpdateNow: no answer from " + appState().updateServer);
        showMessage(parent, tr("CANT_CONNECT_UPDATE_SERVER_HTML"), wxICON_ERROR);
        break;
    }
}

void onNewVersion(const wxString& code) {
    AppState& s = appState();
    // Stored before the dialog because downloadUpdate() takes no argument and downloads this
    // version.
    g_offeredVersion = code;
    debugLine("onNewVersion: " + code);
    const wxString text = wxString::Format(tr("NEW_VERSION_AVAILABLE_HTML"), versionText(code));
    bool closed = false, dontAsk = false, ignoreVersion = false;
    UpdateOfferChoice choice;
    // The dialog's result and both check boxes go into one UpdateOfferChoice; applyUpdateOffer
    // turns it into the new check flag, the remembered version and whether to download.
    choice.result =
        showHtmlMessage(nullptr, messageHtml(text, wxICON_INFORMATION), "Klavo", 15, &closed,
                        tr("DONT_ASK_AGAIN"), &dontAsk, tr("UPDATE_IGNORE_VERSION"), &ignoreVersion);
    choice.closedByCountdown = closed;
    choice.dontAskAgain = dontAsk;
    choice.ignoreVersion = ignoreVersion;
    const UpdateOfferEffects e =
        applyUpdateOffer(choice, g_offeredVersion, s.checkForUpdate, s.lastKnownVersion);
    // AppState changes only here, after the dialog has closed.
    s.checkForUpdate = e.checkForUpdate;
    s.lastKnownVersion = e.lastKnownVersion;
    if (e.download) downloadUpdate();
}

void downloadUpdate() {
    AppState& s = appState();
    // Nothing has been offered in this run, so there is no version to fetch.
    if (g_offeredVersion.empty()) return;
    // Without a key to check a package against nothing is installed: the
    // version history page tells what is new instead.
    if (s.updatePublicKey.empty()) {
        debugLine("downloadUpdate: no key to check packages with; showing the version history");
        klavo::platform::get().processes().openUrl(historyUrl().ToStdString(wxConvUTF8));
        return;
    }
    const wxString name = updatePackageName(g_offeredVersion);
    const wxString path = wxFileName(downloadFolder(), name).GetFullPath();
    const std::string url = updateFileUrl(server(), name.ToStdString(wxConvUTF8));
    DownloadStatus package, signature;
    // The worker captures locals by reference; join() below runs before they go out of scope. The
    // signature is fetched only after the package ended in state 2.
    std::thread worker([&] {
        httpDownload(url, path.ToStdString(wxConvUTF8), package);
        if (package.state == 2)
            httpDownload(url + ".sig", (path + ".sig").ToStdString(wxConvUTF8), signature, 60);
    });
    {
        wxProgressDialog progress(tr("APPNAME"), tr("UPDATE_DOWNLOAD"), 100, nullptr,
                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
        // Polls every 100 ms while the package is still in state 0, or while it finished in state
        // 2 and its signature is still in state 0.
        while (package.state == 0 || (package.state == 2 && signature.state == 0)) {
            // Capped at 99 of 100 so wxPD_AUTO_HIDE cannot hide the dialog while the loop still
            // runs. Update returns false after Cancel; both stop flags are then set and the loop
            // waits for the worker's states to change.
            if (!progress.Update(std::min(99, package.progress.load()))) {
                package.stop = true;
                signature.stop = true;
            }
            wxMilliSleep(100);
        }
    }
    worker.join();
    // Only both files in state 2 count as downloaded; a cancelled, failed or half-finished
    // download goes to the clean-up below.
    const bool downloaded = package.state == 2 && signature.state == 2;
    if (downloaded && klavo::platform::get().processes().verifySignature(
                          path.ToStdString(wxConvUTF8), (path + ".sig").ToStdString(wxConvUTF8),
                          s.updatePublicKey.ToStdString(wxConvUTF8))) {
        debugLine("downloadUpdate: " + path + " verified; installing at the end");
        // The path stays in AppState for the install, and restartWith ends this run with the
        // "update" action.
        s.updateFilePath = path;
        wxGetApp().restartWith("update", "");
        return;
    }
    // Nothing that failed its check stays behind.
    debugLine(downloaded ? "downloadUpdate: the signature does not match; deleted"
                         : "downloadUpdate: failed");
    removeFile(path);
    removeFile(path + ".sig");
    showHtmlMessage(nullptr, messageHtml(tr("UPDATE_DOWNLOAD_FAILED"), wxICON_ERROR), "Klavo", 15);
}

void installDownloadedUpdate() {
    AppState& s = appState();
    const wxString package = s.updateFilePath;
    // Cleared before the attempt, so whatever the result, AppState no longer names the package.
    s.updateFilePath.clear();
    // The keyboard goes on typing while pkexec's agent asks for the password.
    const UpdateInstallResult result = installUpdatePackage(package, s.updatePublicKey, [] {
        // Yield(true) does nothing, instead of failing, when a yield is already in progress.
        if (wxTheApp) wxTheApp->Yield(true);
    });
    // Package and signature are removed after every result, installed or not.
    removeFile(package);
    removeFile(package + ".sig");
    wxString key;
    long icon = wxICON_ERROR;
    switch (result) {
    case UpdateInstallResult::Installed:
        key = "UPDATE_INSTALLED_HTML";
        icon = wxICON_INFORMATION;
        break;
    case UpdateInstallResult::Refused: key = "UPDATE_INSTALL_REFUSED_HTML"; break;
    case UpdateInstallResult::NoPkexec: key = "UPDATE_INSTALL_NO_PKEXEC_HTML"; break;
    case UpdateInstallResult::Failed: key = "UPDATE_INSTALL_FAILED_HTML"; break;
    case UpdateInstallResult::NoPackage:
    // A missing package and a failed signature check both report the same message as a failed
    // download.
    case UpdateInstallResult::BadSignature: key = "UPDATE_DOWNLOAD_FAILED"; break;
    }
    debugLine("installDownloadedUpdate: " + key);
    showMessage(nullptr, tr(key), icon);
    // The new version takes over from this one.
    if (result == UpdateInstallResult::Installed) wxGetApp().restartWith("", "");
}

struct UpdateChecker::Thread {
    std::atomic<bool> stop{false};
    std::thread thread;
};

UpdateChecker::UpdateChecker() : thread_(std::make_unique<Thread>()) {
    // The URL and both version codes are copied into the thread before it starts, so it never
    // reads AppState itself.
    const std::string url = updateCheckUrl(server(), "");
    debugLine("UpdateChecker: asking " + wxString::FromUTF8(url));
    const wxString lastKnown = appState().lastKnownVersion, current = appState().versionCode;
    // The thread gets a raw pointer to Thread; the destructor joins before the unique_ptr frees
    // it.
    Thread* t = thread_.get();
    t->thread = std::thread([t, url, lastKnown, current] {
        using Clock = std::chrono::steady_clock;
        auto seconds = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(Clock::now().time_since_epoch()).count();
        };
        // Fed steady-clock seconds: due() says when to ask, answered() records whether the server
        // replied, and finished() ends the loop.
        UpdateSchedule schedule(seconds());
        while (!t->stop && !schedule.finished()) {
            if (schedule.due(seconds())) {
                std::string body;
                // The stop flag is handed to the request as well.
                const bool answered = httpGetText(url, body, 255, 10, &t->stop);
                const UpdateCheckResult r = classifyUpdateAnswer(answered, body, lastKnown, current);
                // Nothing is offered once stop has been set.
                if (r == UpdateCheckResult::NewVersion && !t->stop) queueOffer(wxString::FromUTF8(body));
                if (r != UpdateCheckResult::NewVersion && !t->stop && wxTheApp)
                    wxTheApp->CallAfter([r] {
                        debugLine(r == UpdateCheckResult::UpToDate
                                      ? "UpdateChecker: up to date"
                                      : "UpdateChecker: no answer; asking again in five minutes");
                    });
                // Only NoAnswer counts as no reply; UpToDate and NewVersion both count as
                // answered.
                schedule.answered(r != UpdateCheckResult::NoAnswer);
            }
            // Ten 100 ms sleeps instead of one second, so a stop request is noticed within about
            // 100 ms.
            for (int i = 0; i < 10 && !t->stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

UpdateChecker::~UpdateChecker() {
    // The loop sees stop within its next sleep slice; join then waits for any request still
    // running.
    thread_->stop = true;
    if (thread_->thread.joinable()) thread_->thread.join();
}
