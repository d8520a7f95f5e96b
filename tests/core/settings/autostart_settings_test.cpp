// The Misc page's start at log-in: the entry written into the user's
// autostart folder, how it is read back, and what the switch does to the
// folder.
#include "core/settings/autostart_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/scoped_texts.h"
#include "support/temp_dir.h"

namespace {

// ---- how the entry names the program ------------------------------------------------

struct ExecCase {
    // The path of the running program, as handed to autostartExec.
    const char* program;
    // This is the expected text after the escaping of the desktop-entry format and of its string
    // values.
    const char* exec;  // as it stands in the file
};

// Each ExecCase becomes one run of NamesTheRunningProgram.
class AutostartExecTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(AutostartExecTest, NamesTheRunningProgram) {
    EXPECT_EQ(autostartExec(wxString::FromUTF8(GetParam().program)), wxString::FromUTF8(GetParam().exec));
}

// Only "/usr/bin" and "/usr/local/bin" reduce to the bare name "klavo"; other folders keep the
// full path. Take the path /tmp/a$b\c/klavo: '$' gets one backslash (\$) and '\' becomes two (\\),
// then string escaping doubles each backslash. The quoted result is /tmp/a\\$b\\\\c/klavo.
INSTANTIATE_TEST_SUITE_P(Paths, AutostartExecTest,
                         ::testing::Values(
                             // The installed program is found on the session's path.
                             ExecCase{"/usr/bin/klavo", "klavo"}, ExecCase{"/usr/local/bin/klavo", "klavo"},
                             // A build tree or another folder: the absolute path.
                             ExecCase{"/home/ana/klavo/build/klavo", "/home/ana/klavo/build/klavo"},
                             ExecCase{"/opt/bin/klavo", "/opt/bin/klavo"},
                             // Reserved characters quote the argument; '%' is doubled (it starts
                             // a field code), and inside the quotes '$' and '\' are escaped, whose
                             // backslashes the file's string escaping doubles again.
                             ExecCase{"/home/ana/my build/klavo", "\"/home/ana/my build/klavo\""},
                             ExecCase{"/home/ana/100%/klavo", "/home/ana/100%%/klavo"},
                             ExecCase{"/tmp/a$b\\c/klavo", "\"/tmp/a\\\\$b\\\\\\\\c/klavo\""},
                             ExecCase{"/tmp/\"q\"/klavo", "\"/tmp/\\\\\"q\\\\\"/klavo\""}));

// ---- the entry's text -----------------------------------------------------------------

struct EntryCase {
    // The test name, taken by the name generator passed to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // The existing entry text given to autostartEntryText.
    const char* entry;
    // The expected output, with the program given as "/b/klavo".
    const char* expected;
};

class AutostartEntryTest : public ::testing::TestWithParam<EntryCase> {};

// Exec is rewritten or added, and Hidden is dropped, only within the "[Desktop Entry]" group. The
// output always uses "\n" line ends and ends with a newline, even when the input does not.
TEST_P(AutostartEntryTest, SetsExecAndDropsHidden) {
    EXPECT_EQ(autostartEntryText(wxString::FromUTF8(GetParam().entry), "/b/klavo"),
              wxString::FromUTF8(GetParam().expected));
}

// These cases cover: spaces around "=", an Exec missing from the main group (inserted before the
// next group), a missing final newline, comment lines and other groups kept, and "\r\n" input.
const EntryCase kEntries[] = {
    {"ExecReplaced", "[Desktop Entry]\nName=Klavo\nExec=klavo\nIcon=klavo\n",
     "[Desktop Entry]\nName=Klavo\nExec=/b/klavo\nIcon=klavo\n"},
    {"SpacesAroundTheKey", "[Desktop Entry]\nExec = klavo -debug\n", "[Desktop Entry]\nExec=/b/klavo\n"},
    {"HiddenLeftOut", "[Desktop Entry]\nHidden=true\nExec=klavo\n", "[Desktop Entry]\nExec=/b/klavo\n"},
    {"MissingExecAddedToTheMainGroup", "[Desktop Entry]\nName=Klavo\n[Desktop Action x]\nExec=other\n",
     "[Desktop Entry]\nName=Klavo\nExec=/b/klavo\n[Desktop Action x]\nExec=other\n"},
    {"MissingExecAtTheEnd", "[Desktop Entry]\nName=Klavo", "[Desktop Entry]\nName=Klavo\nExec=/b/klavo\n"},
    {"OtherGroupsKept", "# made by hand\n[Desktop Entry]\nExec=klavo\n[Desktop Action x]\nHidden=true\n",
     "# made by hand\n[Desktop Entry]\nExec=/b/klavo\n[Desktop Action x]\nHidden=true\n"},
    {"LineEndsOfWindows", "[Desktop Entry]\r\nExec=klavo\r\nName=Klavo\r\n",
     "[Desktop Entry]\nExec=/b/klavo\nName=Klavo\n"},
};

// The lambda turns each case's name field into the test name, so a failure names its case instead
// of a number.
INSTANTIATE_TEST_SUITE_P(Entries, AutostartEntryTest, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry text and whether autostartEntryEnabled must read it as on.
struct EnabledCase {
    const char* entry;
    // True unless the main group's last Hidden is true.
    bool enabled;
};

class AutostartEnabledTest : public ::testing::TestWithParam<EnabledCase> {};

TEST_P(AutostartEnabledTest, OnlyHiddenTrueOfTheMainGroupSwitchesItOff) {
    EXPECT_EQ(autostartEntryEnabled(wxString::FromUTF8(GetParam().entry)), GetParam().enabled)
        << GetParam().entry;
}

// Whitespace around key and value and a trailing "\r" are ignored. The last Hidden line wins.
// Hidden in "[Desktop Action x]" or behind "#" does not count. An empty text reads as on.
INSTANTIATE_TEST_SUITE_P(
    Entries, AutostartEnabledTest,
    ::testing::Values(EnabledCase{"[Desktop Entry]\nExec=klavo\n", true},
                      EnabledCase{"[Desktop Entry]\nHidden=true\n", false},
                      EnabledCase{"[Desktop Entry]\n  Hidden = true \r\n", false},
                      EnabledCase{"[Desktop Entry]\nHidden=false\n", true},
                      EnabledCase{"[Desktop Entry]\nHidden=true\nHidden=false\n", true},
                      EnabledCase{"[Desktop Entry]\n[Desktop Action x]\nHidden=true\n", true},
                      EnabledCase{"[Desktop Entry]\n# Hidden=true\n", true}, EnabledCase{"", true}));

// The shipped entry is built in. After conversion, its Exec names the given path and no
// "Exec=klavo" is left behind.
TEST(ShippedDesktopEntry, IsBuiltInAndBecomesAnAutostartEntry) {
    const wxString shipped = shippedDesktopEntry();
    ASSERT_TRUE(shipped.StartsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(shipped.Contains("\nExec=klavo\n"));
    const wxString entry = autostartEntryText(shipped, "/b/klavo");
    EXPECT_TRUE(entry.Contains("\nExec=/b/klavo\n"));
    EXPECT_FALSE(entry.Contains("Exec=klavo"));
    EXPECT_TRUE(entry.Contains("\nName=Klavo\n"));
    EXPECT_TRUE(autostartEntryEnabled(entry));
}

// ---- the switch on a real folder ------------------------------------------------------

class AutostartSwitchTest : public ::testing::Test {
protected:
    // A fresh temporary folder that stands in for the user's home.
    TempDir home;
    // The folder does not exist yet, nor its parent, as in a fresh account.
    wxString folder = home / "config/autostart";
    // The switch is expected to name its file "klavo.desktop" inside the given folder.
    wxString entry = folder + "/klavo.desktop";
};

TEST_F(AutostartSwitchTest, OnWritesTheEntryAndOffRemovesIt) {
    // The path contains a space, so the written Exec must be the quoted form shown in the
    // comparison below.
    const AutostartSwitch sw(folder, "/home/ana/my build/klavo");
    EXPECT_EQ(sw.entryPath(), entry);
    EXPECT_FALSE(sw.isOn());

    wxString detail;
    // set(true) has to create both the missing "config" and "autostart" folders.
    ASSERT_TRUE(sw.set(true, &detail)) << detail;
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(wxString::FromUTF8(readFile(entry)),
              autostartEntryText(shippedDesktopEntry(), "\"/home/ana/my build/klavo\""));
    // No temporary ".part" file may be left next to the entry after a successful write.
    EXPECT_FALSE(wxFileExists(entry + ".part"));

    ASSERT_TRUE(sw.set(false, &detail)) << detail;
    EXPECT_FALSE(wxFileName::Exists(entry, wxFILE_EXISTS_ANY));
    EXPECT_FALSE(sw.isOn());
    // Off again: nothing to remove is no failure.
    EXPECT_TRUE(sw.set(false));
}

// An entry that only exists to hide the program is not edited in place. It is replaced by the
// shipped entry with the bare name "klavo".
TEST_F(AutostartSwitchTest, AHiddenEntryReadsOffAndIsReplacedWhenSwitchedOn) {
    home.mkdir("config/autostart");
    ASSERT_TRUE(writeFile(entry, "[Desktop Entry]\nType=Application\nExec=klavo\nHidden=true\n"));
    const AutostartSwitch sw(folder, "/usr/bin/klavo");
    EXPECT_FALSE(sw.isOn());
    ASSERT_TRUE(sw.set(true));
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(wxString::FromUTF8(readFile(entry)), autostartEntryText(shippedDesktopEntry(), "klavo"));
}

// When the entry already reads as on, set(true) leaves the user's own file byte for byte.
TEST_F(AutostartSwitchTest, AnEntryThatIsOnAlreadyKeepsWhatTheUserWrote) {
    home.mkdir("config/autostart");
    const std::string own = "[Desktop Entry]\nType=Application\nExec=klavo -debug x=10\n";
    ASSERT_TRUE(writeFile(entry, own));
    const AutostartSwitch sw(folder, "/usr/bin/klavo");
    EXPECT_TRUE(sw.isOn());
    ASSERT_TRUE(sw.set(true));
    EXPECT_EQ(readFile(entry), own);
}

// The entry is a symlink to a file with Hidden=true, so it reads as off. Switching on must put a
// regular file in the link's place and leave the link's target unchanged.
TEST_F(AutostartSwitchTest, ALinkIsReplacedNeverTheFileItPointsTo) {
    home.mkdir("config/autostart");
    const wxString other = home / "other.desktop";
    const std::string hidden = "[Desktop Entry]\nExec=klavo\nHidden=true\n";
    ASSERT_TRUE(writeFile(other, hidden));
    ASSERT_EQ(symlink(other.c_str(), entry.c_str()), 0);
    const AutostartSwitch sw(folder, "/usr/bin/klavo");
    EXPECT_FALSE(sw.isOn());
    ASSERT_TRUE(sw.set(true));
    EXPECT_TRUE(sw.isOn());
    EXPECT_EQ(readFile(other), hidden);
    EXPECT_FALSE(wxFileName::Exists(entry, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    ASSERT_TRUE(sw.set(false));
    EXPECT_FALSE(wxFileName::Exists(entry, wxFILE_EXISTS_ANY));
}

// Each failure returns false with a non-empty detail text. It leaves neither a ".part" file nor
// any change to what was in the way.
TEST_F(AutostartSwitchTest, AFailureIsReportedAndLeavesNothingBehind) {
    // A file where the folder should be (this holds for root too).
    ASSERT_TRUE(writeFile(home / "config", "not a folder"));
    const AutostartSwitch sw(folder, "/usr/bin/klavo");
    wxString detail;
    EXPECT_FALSE(sw.set(true, &detail));
    EXPECT_FALSE(detail.empty());
    EXPECT_FALSE(sw.isOn());
    EXPECT_EQ(readFile(home / "config"), "not a folder");

    // A folder where the entry should be: it can be neither replaced nor
    // removed as a file.
    TempDir other;
    other.mkdir("autostart/klavo.desktop/inside");
    const AutostartSwitch blocked(other / "autostart", "/usr/bin/klavo");
    detail.clear();
    EXPECT_FALSE(blocked.set(true, &detail));
    EXPECT_FALSE(detail.empty());
    EXPECT_FALSE(wxFileExists(other / "autostart/klavo.desktop.part"));
    EXPECT_TRUE(wxDirExists(other / "autostart/klavo.desktop/inside"));
}

// The test is skipped where the validator is missing. The path holds a space, '%' and '$', so
// every escaping rule shows up in the checked file.
TEST_F(AutostartSwitchTest, TheWrittenEntryPassesTheDesktopEntryValidator) {
    if (std::system("command -v desktop-file-validate > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate is not installed";
    const AutostartSwitch sw(folder, "/home/ana/100% $build/klavo");
    ASSERT_TRUE(sw.set(true));
    const std::string command = "desktop-file-validate '" + entry.ToStdString() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(entry);
}

// ScopedTexts("en") fixes the language, so the message can be compared with English text.
TEST(AutostartMessage, NamesTheFileAndTheReason) {
    ScopedTexts texts("en");
    const wxString text =
        autostartFailedMessage("/home/ana/.config/autostart/klavo.desktop", "Permission denied");
    EXPECT_TRUE(
        text.StartsWith("The start at log-in could not be changed: "
                        "/home/ana/.config/autostart/klavo.desktop could not be written"))
        << text;
    EXPECT_TRUE(text.EndsWith("(Permission denied)")) << text;
}

}  // namespace
