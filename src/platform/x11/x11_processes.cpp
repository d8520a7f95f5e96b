#include "platform/x11/x11_processes.h"

#include "platform/open_target.h"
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

bool X11Processes::sendMail(const std::string&, const std::string&, const std::string&,
                            const std::vector<std::string>&) {
    return false;
}

bool X11Processes::verifySignature(const std::string&, const std::string&) { return false; }

}  // namespace x11
}  // namespace platform
}  // namespace klavo
