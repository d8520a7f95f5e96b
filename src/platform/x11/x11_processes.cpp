#include "platform/x11/x11_processes.h"

#include <unistd.h>

#include <cstdlib>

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

int X11Processes::runAndWait(const std::string& program, const std::vector<std::string>& args,
                             const std::function<void()>& whileWaiting) {
    return sys::runAndWait(program, args, whileWaiting);
}

namespace {

// xdg-open as the session finds it: the first one on PATH (a desktop may
// bring its own, or keep it outside /usr/bin), else the usual place.
std::string xdgOpen() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        // Only absolute folders: an empty or relative entry would name the
        // current folder, whatever it is.
        if (!dir.empty() && dir[0] == '/') {
            const std::string candidate = dir + "/xdg-open";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return "/usr/bin/xdg-open";
}

}  // namespace

// The target is one argument of xdg-open, never shell text; targets it
// could read as an option or that carry control characters are refused.
bool X11Processes::openUrl(const std::string& url) {
    return isSafeOpenTarget(url) && sys::startProcess(xdgOpen(), {url});
}

bool X11Processes::openFolder(const std::string& path) {
    return isSafeOpenTarget(path) && sys::startProcess(xdgOpen(), {path});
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
