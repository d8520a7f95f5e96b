/*
 * Checks a downloaded update package in three steps before the package manager touches it. The
 * path must be an absolute, existing klavo_*.deb file; then the platform verifies the detached
 * signature beside it with the given hex key; only then does apt-get install run through pkexec,
 * with whileWaiting passed on. The exit code is logged and mapped onto an UpdateInstallResult.
 */
#include "core/services/update_install.h"

#include <wx/filename.h>

#include "core/app/debug_log.h"
#include "platform/platform.h"

namespace {

// An absolute path to a file named like the packages the server offers:
// apt-get takes anything else for a package name.
bool isPackagePath(const wxString& path) {
    const wxFileName name(path);
    return name.IsAbsolute() && name.GetFullName().StartsWith("klavo_") && name.GetExt() == "deb";
}

}  // namespace

std::vector<std::string> updateInstallArguments(const std::string& package) {
    // -y answers apt-get's confirmation question in advance.
    return {"/usr/bin/apt-get", "install", "-y", package};
}

UpdateInstallResult installUpdatePackage(const wxString& package, const wxString& publicKeyHex,
                                         const std::function<void()>& whileWaiting) {
    using klavo::platform::Processes;
    if (!isPackagePath(package) || !wxFileExists(package)) return UpdateInstallResult::NoPackage;
    Processes& processes = klavo::platform::get().processes();
    const std::string file = package.ToStdString(wxConvUTF8);
    // An empty key fails here without calling verifySignature, so nothing reaches pkexec
    // unverified.
    if (publicKeyHex.empty() ||
        !processes.verifySignature(file, file + ".sig", publicKeyHex.ToStdString(wxConvUTF8)))
        return UpdateInstallResult::BadSignature;
    const int rc = processes.runAndWait("pkexec", updateInstallArguments(file), whileWaiting);
    debugLine(wxString::Format("installUpdatePackage: pkexec apt-get install %s answered %d", package, rc));
    // pkexec: 126 the question was dismissed, 127 not allowed.
    if (rc == 126 || rc == 127) return UpdateInstallResult::Refused;
    // Tested only after pkexec's own codes; any other nonzero code means Failed.
    if (rc == Processes::kProgramNotStarted) return UpdateInstallResult::NoPkexec;
    return rc == 0 ? UpdateInstallResult::Installed : UpdateInstallResult::Failed;
}
