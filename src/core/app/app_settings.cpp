/*
 * Copies the application's root-group keys between a wxConfigBase and an AppState. readAppSettings
 * fills each field from its key, falling back to the running version code or a fixed default when
 * the key is absent, while writeAppSettings stores flags as 1 or 0. storedVersionCode has to run
 * before writeVersionKeys, which overwrites "/version2" with the running program's code.
 */
#include "core/app/app_settings.h"

#include "core/app/diagnostics_report.h"
#include "core/config/config_store.h"

void readAppSettings(wxConfigBase* config, AppState& s) {
    // Without the key, the running version counts as the last known one.
    s.lastKnownVersion = readText(config, "/lastknownversion", s.versionCode);
    s.displaySplash = readFlag(config, "/displaysplash", true);
    s.quitWarn = readFlag(config, "/quitwarn", true);
    s.showHelp = readFlag(config, "/showhelp", true);
    s.checkForUpdate = readFlag(config, "/checkforupdate", true);
    s.showMinimizeFrame = readFlag(config, "/show_minimize_frame", false);
    s.mouseHookAlwaysOn = readFlag(config, "/mouse_hook_always_on", false);
    s.dbLanguage = readText(config, "/dblanguage", "??");
    s.updateFilePath = readText(config, "/update_filename_path", wxString());
    // Only a stored 0 switches backups off. A missing key reads as -1 and, like any other number,
    // leaves writeBackups as it was.
    if (readNumber(config, "/write_backups", -1) == 0) s.writeBackups = false;
    s.supportEmail = readText(config, "/support_email", kDefaultSupportEmail);
    s.debugInfoUrl = readText(config, "/debuginfo_url", kDefaultDebugInfoUrl);
}

void writeAppSettings(wxConfigBase* config, const AppState& s, const wxString& language) {
    config->Write("/language", language);
    config->Write("/showhelp", 0L);
    config->Write("/displaysplash", s.displaySplash ? 1L : 0L);
    config->Write("/lastknownversion", s.lastKnownVersion);
    config->Write("/quitwarn", s.quitWarn ? 1L : 0L);
    config->Write("/checkforupdate", s.checkForUpdate ? 1L : 0L);
    config->Write("/show_minimize_frame", s.showMinimizeFrame ? 1L : 0L);
    config->Write("/mouse_hook_always_on", s.mouseHookAlwaysOn ? 1L : 0L);
    config->Write("/update_filename_path", s.updateFilePath);
}

void writeVersionKeys(wxConfigBase* config, const AppState& s) {
    config->Write("/version", s.version);
    config->Write("/version2", s.versionCode);
}

wxString storedVersionCode(wxConfigBase* config, const AppState& s) {
    return readText(config, "/version2", s.versionCode);
}
