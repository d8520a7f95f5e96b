#include "platform/x11/x11_processes.h"

#include "platform/open_target.h"
#include "platform/x11/x11_signature.h"
#include "platform/x11/x11_system.h"

namespace klavo {
namespace platform {
namespace x11 {

std::vector<std::string> X11Processes::processNames() { return sys::processNames(); }

bool X11Processes::startProcess(const std::string& path, const std::vector<std::string>& args) {
    return sys::startProcess(path, args);
}

// The target is one argument of xdg-open, never shell text; targets it
// could read as an option or that carry control characters are refused.
bool X11Processes::openUrl(const std::string& url) {
    return isSafeOpenTarget(url) && sys::startProcess("/usr/bin/xdg-open", {url});
}

bool X11Processes::openFolder(const std::string& path) {
    return isSafeOpenTarget(path) && sys::startProcess("/usr/bin/xdg-open", {path});
}

std::vector<std::string> xdgEmailArgs(const std::string& to, const std::string& subject,
                                      const std::string& body, const std::vector<std::string>& attachments) {
    if (!isSafeOpenTarget(to)) return {};
    std::vector<std::string> args{"--utf8", "--subject", subject, "--body", body};
    for (const std::string& file : attachments) {
        args.push_back("--attach");
        args.push_back(file);
    }
    args.push_back(to);
    return args;
}

// xdg-email hands the message to the desktop's mail program, which shows it
// for the user to send; the attachments reach it where that program takes
// them.  Some mail programs keep xdg-email waiting until their window
// closes: after a while the message counts as handed over.
bool X11Processes::sendMail(const std::string& to, const std::string& subject, const std::string& body,
                            const std::vector<std::string>& attachments) {
    const std::vector<std::string> args = xdgEmailArgs(to, subject, body, attachments);
    if (args.empty()) return false;
    const int rc = sys::runProcess("/usr/bin/xdg-email", args, 15000);
    return rc == 0 || rc == sys::kStillRunning;
}

bool X11Processes::verifySignature(const std::string& file, const std::string& signatureFile,
                                   const std::string& publicKeyHex) {
    return verifyEd25519File(file, signatureFile, publicKeyHex);
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
