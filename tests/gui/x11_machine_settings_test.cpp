// The X11 backend's machine settings (klavo/klavo.conf in the XDG config
// folders) and its running of a program that is waited for.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_system.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace sys = klavo::platform::sys;
using klavo::platform::Processes;

namespace {

struct SettingCase {
    const char* text;
    const char* key;
    const char* value;  // null: not found
};

class MachineSettingTextTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(MachineSettingTextTest, FindsTheKeyAsWritten) {
    const SettingCase& c = GetParam();
    std::string value = "untouched";
    const bool found = sys::findMachineSetting(c.text, c.key, value);
    if (c.value) {
        EXPECT_TRUE(found);
        EXPECT_EQ(value, c.value);
    } else {
        EXPECT_FALSE(found);
        EXPECT_EQ(value, "untouched");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MachineSettingTextTest,
    ::testing::Values(SettingCase{"greeter_user = sddm\n", "greeter_user", "sddm"},
                      SettingCase{"  greeter_user=gdm  \r\n", "greeter_user", "gdm"},
                      SettingCase{"# greeter_user = sddm\n; greeter_user = gdm\n", "greeter_user", nullptr},
                      SettingCase{"greeter_user = a\ngreeter_user = b\n", "greeter_user", "b"},
                      SettingCase{"logon_data_dir =\n", "logon_data_dir", ""},
                      SettingCase{"greeter_user_x = a\n", "greeter_user", nullptr},
                      // Keys inside a section are named with it.
                      SettingCase{"[update]\nserver = https://x.invalid/\n", "update/server",
                                  "https://x.invalid/"},
                      SettingCase{"[update]\ngreeter_user = a\n", "greeter_user", nullptr},
                      SettingCase{"a = 1 = 2\n", "a", "1 = 2"},
                      SettingCase{"no equals sign\n", "no equals sign", nullptr}));

TEST(MachineSettingsFile, FirstXdgConfigFolderThatHasTheFileWins) {
    TempDir t;
    t.mkdir("empty");
    const wxString first = t.mkdir("first/klavo"), second = t.mkdir("second/klavo");
    ASSERT_TRUE(writeFile(first + "klavo.conf", "greeter_user = first\n"));
    ASSERT_TRUE(writeFile(second + "klavo.conf", "greeter_user = second\nlogon_data_dir = /srv/k\n"));
    const std::string base = t.path().ToStdString();
    {
        // Relative entries and folders without the file are passed over;
        // the file found is read whole, not merged with later ones.
        const std::string dirs = "relative:" + base + "empty:" + base + "first:" + base + "second";
        ScopedEnv env("XDG_CONFIG_DIRS", dirs.c_str());
        EXPECT_EQ(sys::machineSettingsFile(), base + "first/klavo/klavo.conf");
        auto platform = klavo::platform::createX11Platform();
        EXPECT_EQ(platform->system().machineSetting("greeter_user", "lightdm"), "first");
        EXPECT_EQ(platform->system().machineSetting("logon_data_dir", "/var/lib/klavo"), "/var/lib/klavo");
    }
    {
        const std::string dirs = base + "empty";
        ScopedEnv env("XDG_CONFIG_DIRS", dirs.c_str());
        EXPECT_EQ(sys::machineSettingsFile(), "");
        EXPECT_EQ(sys::machineSetting("greeter_user", "lightdm"), "lightdm");
    }
}

TEST(RunAndWait, ExitStatusOfTheProgram) {
    EXPECT_EQ(sys::runAndWait("/bin/sh", {"-c", "exit 0"}, nullptr), 0);
    EXPECT_EQ(sys::runAndWait("/bin/sh", {"-c", "exit 126"}, nullptr), 126);
    // Arguments reach the program as they are, no shell in between.
    EXPECT_EQ(sys::runAndWait("/bin/sh", {"-c", "[ \"$1\" = 'a b;c' ]", "sh", "a b;c"}, nullptr), 0);
}

TEST(RunAndWait, ProgramNotFoundOrKilled) {
    EXPECT_EQ(sys::runAndWait("/nonexistent/klavo-test-program", {}, nullptr), Processes::kProgramNotStarted);
    ScopedEnv path("PATH", "/nonexistent");
    EXPECT_EQ(sys::runAndWait("sh", {"-c", "exit 0"}, nullptr), Processes::kProgramNotStarted);
    EXPECT_EQ(sys::runAndWait("/bin/sh", {"-c", "kill -TERM $$"}, nullptr), Processes::kProgramKilled);
}

TEST(RunAndWait, NameWithoutFolderIsLookedUpOnThePathAndTheWaitCallsBack) {
    TempDir t;
    ASSERT_TRUE(writeFile(t / "klavo-test-tool", "#!/bin/sh\nsleep 0.2\nexit 7\n"));
    ASSERT_EQ(chmod((t / "klavo-test-tool").c_str(), 0755), 0);
    const std::string path = t.path().ToStdString() + ":/usr/bin:/bin";
    ScopedEnv env("PATH", path.c_str());
    int calls = 0;
    EXPECT_EQ(sys::runAndWait("klavo-test-tool", {}, [&] { ++calls; }), 7);
    EXPECT_GT(calls, 2);
}

}  // namespace
