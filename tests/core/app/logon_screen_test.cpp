// Who the log-on screen's keyboard is, and where its data go: from the
// machine settings, as the recording platform answers them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/app/logon_screen.h"
#include "platform/fake/fake_platform.h"

namespace {

// One row of the greeter table: the user the platform reports, the machine's greeter_user setting,
// and whether runsOnLogonScreen must answer true.
struct GreeterCase {
    const char* user;
    const char* greeterSetting;  // null: not set
    bool onLogonScreen;
};

class GreeterUserTest : public ::testing::TestWithParam<GreeterCase> {};

TEST_P(GreeterUserTest, OnlyTheGreeterUserExactlyIsTheLogonScreen) {
    const GreeterCase& c = GetParam();
    klavo::platform::FakePlatform p;
    p.user = c.user;
    // A null setting writes nothing, so those rows test the default name; their expected values
    // accept only "lightdm" spelled exactly, with no case change or trailing space.
    if (c.greeterSetting) p.machineSettings["greeter_user"] = c.greeterSetting;
    // The user is streamed into the failure message so a failing row names itself.
    EXPECT_EQ(runsOnLogonScreen(p.system()), c.onLogonScreen) << c.user;
}

INSTANTIATE_TEST_SUITE_P(
    Users, GreeterUserTest,
    ::testing::Values(GreeterCase{"lightdm", nullptr, true}, GreeterCase{"LightDM", nullptr, false},
                      GreeterCase{"lightdm ", nullptr, false}, GreeterCase{"tester", nullptr, false},
                      GreeterCase{"sddm", "sddm", true}, GreeterCase{"lightdm", "sddm", false},
                      // An empty setting names nobody.
                      GreeterCase{"lightdm", "", false}));

TEST(LogonDataDir, MachineSettingWhenAbsoluteElseVarLibKlavo) {
    // An absolute setting is taken as it is, while an empty or relative one falls back to
    // /var/lib/klavo; each row is checked on its own platform, so map order does not matter.
    const std::map<const char*, const char*> cases = {
        {"/srv/klavo-logon", "/srv/klavo-logon"},
        {"", "/var/lib/klavo"},
        {"klavo", "/var/lib/klavo"},
    };
    for (const auto& [setting, expected] : cases) {
        klavo::platform::FakePlatform p;
        p.machineSettings["logon_data_dir"] = setting;
        EXPECT_EQ(logonDataDir(p.system()), expected) << "'" << setting << "'";
    }
    // A platform with no logon_data_dir setting at all must give the same fallback.
    klavo::platform::FakePlatform unset;
    EXPECT_EQ(logonDataDir(unset.system()), "/var/lib/klavo");
}

}  // namespace
