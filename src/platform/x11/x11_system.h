// Linux helpers of the X11 backend that need no display.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/local_ipc.h"
#include "platform/processes.h"
#include "platform/system_info.h"

namespace klavo {
namespace platform {
namespace sys {

std::string userName();
std::string programPath();
std::string userDataDir(const std::string& appName);
// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
std::string autostartDir();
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
// Runs a program (no shell; a name without a folder is looked up on the
// PATH) until it ends, calling whileWaiting meanwhile: Processes::runAndWait.
int runAndWait(const std::string& program, const std::vector<std::string>& args,
               const std::function<void()>& whileWaiting);

// Machine-wide settings: the INI file klavo/klavo.conf in the first folder of
// $XDG_CONFIG_DIRS (default /etc/xdg) that has one.  Written by the
// administrator or the package, never by the program:
//
//   # who runs the display manager's log-on screen (its greeter)
//   greeter_user = lightdm
//   # the data folder of the keyboard on the log-on screen
//   logon_data_dir = /var/lib/klavo
//
// Lines are "name = value" (blanks around both trimmed, no quoting),
// "[section]" headers, and comments starting with '#' or ';'.  A key is
// "name" for a line before the first section, "section/name" for one inside a
// section; of several lines with the same key the last counts.  A value may be
// empty.
std::string machineSettingsFile();
bool findMachineSetting(const std::string& text, const std::string& key, std::string& value);
std::string machineSetting(const std::string& key, const std::string& fallback);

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
    std::string autostartDir() override;
    std::string displayName() override;
    OsVersion osVersion() override;
    std::string osDescription() override;
    double freeMemoryBytes() override;
    std::string machineSetting(const std::string& key, const std::string& fallback) override;
    // $KLAVO_GREETER_CONF (for tests) or /etc/lightdm/lightdm-gtk-greeter.conf;
    // installed when that file or /usr/sbin/lightdm-gtk-greeter exists.
    std::string greeterConfigFile() override;
    bool greeterInstalled() override;
    bool readSystemValue(const std::string& key, std::string& value) override;
    bool writeSystemValue(const std::string& key, const std::string& value) override;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
