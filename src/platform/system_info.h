// System facts: who runs the program, where its files go, which system and
// display it runs on, and the registry-like system values.
#pragma once

#include <string>

#include "platform/platform_types.h"

namespace klavo {
namespace platform {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    virtual std::string userName() = 0;     // login name
    virtual std::string programPath() = 0;  // absolute path of the executable
    virtual std::string userDataDir(
        const std::string& appName) = 0;        // per-user data folder, no trailing separator
    virtual std::string commonDataDir() = 0;    // machine-wide application data folder
    virtual std::string commonConfigDir() = 0;  // machine-wide configuration folder (older shared location)
    // The folder of the entries the user's desktop session starts at log-in
    // (XDG autostart), no trailing separator.
    virtual std::string autostartDir() = 0;
    virtual std::string displayName() = 0;  // e.g. ":0"; empty without a display
    virtual OsVersion osVersion() = 0;
    virtual std::string osDescription() = 0;
    // Free physical memory in bytes; negative when unknown.
    virtual double freeMemoryBytes() { return -1; }

    // A machine-wide setting chosen by the system's administrator, or
    // fallback when it is not set.  Keys are "name" or "section/name".
    virtual std::string machineSetting(const std::string& key, const std::string& fallback) = 0;

    // The log-on screen's greeter (LightDM's GTK greeter): the configuration
    // file in which it names the on-screen keyboard it starts, and whether
    // that greeter is installed here.
    virtual std::string greeterConfigFile() = 0;
    virtual bool greeterInstalled() = 0;

    // ---- registry-like system values ------------------------------------
    virtual bool readSystemValue(const std::string& key, std::string& value) = 0;
    virtual bool writeSystemValue(const std::string& key, const std::string& value) = 0;
};

}  // namespace platform
}  // namespace klavo
