// The update check as the user meets it: the background check at start,
// the check in the foreground (tray menu, About page), the offer of a newer
// version, and the download with its progress dialog.  The rules are in
// core/services/update_check.h.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <memory>

// The check in the foreground: a busy notice while the server is asked,
// then the offer, "up to date" or "could not connect".
void checkForUpdateNow(wxWindow* parent);

// The offer of a newer version (its code), on the user-interface thread.
void onNewVersion(const wxString& code);

// Downloads the package of the offered version and its signature; a package
// whose signature checks out is installed at the end of the program.
void downloadUpdate();

// At the start after a verified download (the program ended for it): checks
// the package again and installs it through pkexec, says how that went, and
// starts the new version when it was installed.
void installDownloadedUpdate();

// The package file name of a version code: "klavo_1.5.9.0_amd64.deb".
wxString updatePackageName(const wxString& code);

// The background check: asks at once and every five minutes until the
// server answers; a newer version is offered on the user-interface thread.
// Destroying it asks the thread to stop and waits (at most a request's
// timeout).
class UpdateChecker {
public:
    UpdateChecker();
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;
};
