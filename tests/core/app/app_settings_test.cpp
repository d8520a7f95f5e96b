/*
 * Checks how application settings are read from and written to a wxFileConfig built in memory from
 * INI-style text, so no file on disk is involved. configFrom parses a string into a config, and
 * saved serializes one back to text so tests can compare exact keys and their order. The tests
 * cover defaults for an empty source, how flag values are interpreted, the written key sequence,
 * reading the stored version before the version keys are written, and support addresses that are
 * read but never written.
 */
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "core/app/app_settings.h"
#include "core/app/diagnostics_report.h"

namespace {
// wxFileConfig reads the whole stream in its constructor, so the returned config does not depend
// on the local stream.
std::unique_ptr<wxFileConfig> configFrom(const wxString& text) {
    wxStringInputStream in(text);
    return std::make_unique<wxFileConfig>(in);
}
// Save emits key=value lines in the config's own order, which the exact-string comparisons below
// rely on.
std::string saved(wxFileConfig& c) {
    wxStringOutputStream out;
    c.Save(out);
    return out.GetString().ToStdString();
}
}  // namespace

TEST(AppSettings, DefaultsOnAnEmptyFile) {
    auto c = configFrom("");
    AppState s;
    readAppSettings(c.get(), s);
    EXPECT_TRUE(s.showHelp);
    EXPECT_TRUE(s.displaySplash);
    EXPECT_TRUE(s.quitWarn);
    EXPECT_TRUE(s.checkForUpdate);
    EXPECT_FALSE(s.showMinimizeFrame);
    EXPECT_FALSE(s.mouseHookAlwaysOn);
    EXPECT_TRUE(s.writeBackups);
    EXPECT_EQ(s.dbLanguage, "??");
    // With no lastknownversion key, the running build's versionCode is used.
    EXPECT_EQ(s.lastKnownVersion, s.versionCode);
}

// Only a value that reads as the number 1 turns a flag on ("01" counts, "2" and "0" do not), while
// text that is not a number keeps the default.
TEST(AppSettings, FlagsAreTrueOnlyWhenExactlyOne) {
    auto c = configFrom(
        "displaysplash=2\nquitwarn=0\nshowhelp=abc\nshow_minimize_frame=1\n"
        "mouse_hook_always_on=01\nwrite_backups=0\n");
    AppState s;
    readAppSettings(c.get(), s);
    EXPECT_FALSE(s.displaySplash);
    EXPECT_FALSE(s.quitWarn);
    EXPECT_TRUE(s.showHelp);  // not a number: the default
    EXPECT_TRUE(s.showMinimizeFrame);
    EXPECT_TRUE(s.mouseHookAlwaysOn);
    EXPECT_FALSE(s.writeBackups);
}

// write_backups follows the opposite rule: any value except 0, including non-numbers, keeps
// backups on.
TEST(AppSettings, OnlyZeroTurnsBackupsOff) {
    for (const char* v : {"1", "-1", "7", "x"}) {
        auto c = configFrom(wxString("write_backups=") + v + "\n");
        AppState s;
        readAppSettings(c.get(), s);
        EXPECT_TRUE(s.writeBackups) << v;
    }
}

// The expected text fixes both the key names and their order, with writeVersionKeys appending
// version and version2 after the settings; write_backups is not among the written keys.
TEST(AppSettings, WrittenInTheirOrderWithHelpOff) {
    auto c = configFrom("");
    AppState s;
    s.displaySplash = false;
    s.updateFilePath = "/tmp/setup.run";
    writeAppSettings(c.get(), s, "de");
    writeVersionKeys(c.get(), s);
    EXPECT_EQ(saved(*c),
              "language=de\nshowhelp=0\ndisplaysplash=0\nlastknownversion=01050803\n"
              "quitwarn=1\ncheckforupdate=1\nshow_minimize_frame=0\nmouse_hook_always_on=0\n"
              "update_filename_path=/tmp/setup.run\nversion=1.5.8.3\nversion2=01050803\n");
}

// storedVersionCode returns the file's version2, or the running build's code when the key is
// absent, so it must be called before writeVersionKeys overwrites the key.
TEST(AppSettings, StoredVersionIsReadBeforeItIsOverwritten) {
    auto c = configFrom("version2=01020000\n");
    AppState s;
    EXPECT_EQ(storedVersionCode(c.get(), s), "01020000");
    writeVersionKeys(c.get(), s);
    EXPECT_EQ(storedVersionCode(c.get(), s), "01050803");
    auto empty = configFrom("");
    EXPECT_EQ(storedVersionCode(empty.get(), s), "01050803");
}

TEST(AppSettings, SupportAddressesDefaultOrFromTheFile) {
    AppState s;
    readAppSettings(configFrom("").get(), s);
    EXPECT_EQ(s.supportEmail, kDefaultSupportEmail);
    EXPECT_EQ(s.debugInfoUrl, kDefaultDebugInfoUrl);
    readAppSettings(
        configFrom("support_email=help@example.org\ndebuginfo_url=https://example.org/report\n").get(), s);
    EXPECT_EQ(s.supportEmail, "help@example.org");
    EXPECT_EQ(s.debugInfoUrl, "https://example.org/report");
    // Read only: writing the settings leaves an edited address as it is.
    auto c = configFrom("debuginfo_url=http://127.0.0.1:8080/x\n");
    writeAppSettings(c.get(), s, "en");
    EXPECT_NE(saved(*c).find("debuginfo_url=http://127.0.0.1:8080/x"), std::string::npos);
}
