// Installing a downloaded update package.  Nothing is installed unless its
// detached signature checks out against the key the program trusts; the
// package manager runs as root through pkexec, whose agent asks for the
// password while the keyboard goes on typing.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

enum class UpdateInstallResult {
    Installed,     // the package manager installed it
    NoPackage,     // the file is gone, or its name is not an update package
    BadSignature,  // no key, no signature, or one that does not match
    Refused,       // the password question was dismissed or not allowed
    NoPkexec,      // pkexec could not be started
    Failed         // the package manager failed
};

// The package manager's command for a package file (an absolute path).
std::vector<std::string> updateInstallArguments(const std::string& package);

// Checks the package's signature (package + ".sig") and installs it.
// whileWaiting runs repeatedly while the package manager works.
UpdateInstallResult installUpdatePackage(const wxString& package, const wxString& publicKeyHex,
                                         const std::function<void()>& whileWaiting);
