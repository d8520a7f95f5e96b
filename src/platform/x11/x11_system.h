// Linux helpers of the X11 backend that need no display.
#pragma once

#include <string>
#include <vector>

#include "platform/local_ipc.h"
#include "platform/system_info.h"

namespace klavo {
namespace platform {
namespace sys {

std::string userName();
std::string programPath();
std::string userDataDir(const std::string& appName);
// $XDG_RUNTIME_DIR when it is ours, else a private folder under /tmp.
std::string runtimeDir();
OsVersion osVersion();
std::string osDescription();
std::vector<std::string> processNames();
// Free physical memory in bytes (sysinfo); negative when unknown.
double freeMemoryBytes();
bool startProcess(const std::string& path, const std::vector<std::string>& args);
// Runs a program (no shell) and waits for it at most timeoutMs: its exit
// status, -1 when it could not start or was killed by a signal, and
// kStillRunning when it is still running (it is left running).
constexpr int kStillRunning = -2;
int runProcess(const std::string& path, const std::vector<std::string>& args, int timeoutMs);

// Single-instance lock: an flock()ed file in the user's runtime folder.  The
// kernel drops the lock when the process ends, however it ends.
class FileInstanceLock : public InstanceLock {
public:
    explicit FileInstanceLock(const std::string& name);
    ~FileInstanceLock() override;
    bool anotherRunning() const override { return another_; }

private:
    std::string path_;
    int fd_ = -1;
    bool another_ = false;
};

}  // namespace sys
namespace x11 {

// System facts of the X11 backend.
class X11SystemInfo : public SystemInfo {
public:
    std::string userName() override;
    std::string programPath() override;
    std::string userDataDir(const std::string& appName) override;
    std::string commonDataDir() override;
    std::string commonConfigDir() override;
    std::string displayName() override;
    OsVersion osVersion() override;
    std::string osDescription() override;
    double freeMemoryBytes() override;
    bool readSystemValue(const std::string& key, std::string& value) override;
    bool writeSystemValue(const std::string& key, const std::string& value) override;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
