#include "platform/fake/fake_processes.h"

#include "platform/open_target.h"

namespace klavo {
namespace platform {

// Refuses what the real backends refuse, so callers see the same answers.
bool FakeProcesses::openUrl(const std::string& url) {
    if (!isSafeOpenTarget(url)) return false;
    openedUrls.push_back(url);
    return true;
}

bool FakeProcesses::openFolder(const std::string& path) {
    if (!isSafeOpenTarget(path)) return false;
    openedUrls.push_back(path);
    return true;
}

}  // namespace platform
}  // namespace klavo
