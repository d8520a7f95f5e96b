// System facts of the recording platform: answers from fields that tests
// set; system values live in a map.
#pragma once

#include <map>
#include <string>

#include "platform/system_info.h"

namespace klavo {
namespace platform {

// Each query returns its field as it stands, so a test changes an answer by assigning the field.
class FakeSystemInfo : public SystemInfo {
public:
    std::string user = "tester";
    std::string program = "/opt/klavo/klavo";
    std::string dataRoot = "/tmp/klavo-fake-data";
    std::string commonData = "/tmp/klavo-fake-common";
    std::string commonConfig = "/tmp/klavo-fake-config";
    std::string autostart = "/tmp/klavo-fake-autostart";
    std::string display = ":99";
    OsVersion os{6, 1};
    // This is 512 MiB in bytes: 512 × 1048576 = 536870912.
    double freeMemory = 512.0 * 1048576;
    // This map starts empty, so every readSystemValue fails until a test or writeSystemValue fills
    // it.
    std::map<std::string, std::string> systemValues;
    std::map<std::string, std::string> machineSettings;  // machineSetting() answers
    std::string greeterConfig = "/tmp/klavo-fake-greeter.conf";
    bool greeterPresent = true;

    std::string userName() override { return user; }
    std::string programPath() override { return program; }
    // Joins with "/": appName "klavo" gives "/tmp/klavo-fake-data/klavo". An empty appName leaves
    // a trailing slash.
    std::string userDataDir(const std::string& appName) override { return dataRoot + "/" + appName; }
    std::string commonDataDir() override { return commonData; }
    std::string commonConfigDir() override { return commonConfig; }
    std::string autostartDir() override { return autostart; }
    std::string displayName() override { return display; }
    OsVersion osVersion() override { return os; }
    std::string osDescription() override { return "Fake OS"; }
    double freeMemoryBytes() override { return freeMemory; }
    // A missing key answers the caller's fallback. A key stored with an empty value answers that
    // empty value, not the fallback.
    std::string machineSetting(const std::string& key, const std::string& fallback) override {
        auto it = machineSettings.find(key);
        return it == machineSettings.end() ? fallback : it->second;
    }

    std::string greeterConfigFile() override { return greeterConfig; }
    bool greeterInstalled() override { return greeterPresent; }

    // A missing key returns false and leaves value untouched.
    bool readSystemValue(const std::string& key, std::string& value) override {
        auto it = systemValues.find(key);
        if (it == systemValues.end()) return false;
        value = it->second;
        return true;
    }
    // Always succeeds and overwrites any earlier value, so the next read returns exactly what was
    // written.
    bool writeSystemValue(const std::string& key, const std::string& value) override {
        systemValues[key] = value;
        return true;
    }
};

}  // namespace platform
}  // namespace klavo
