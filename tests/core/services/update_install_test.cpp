// Installing a downloaded update: nothing reaches the package manager
// unless the file is a package with a signature that checks out against the
// trusted key, and each answer of pkexec means what it says.
#include "core/services/update_install.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

namespace {

// The dynamic_cast on a reference throws std::bad_cast if the installed platform is not the
// FakePlatform, so a test can never reach a real package manager or verifier.
klavo::platform::FakePlatform& fake() {
    return dynamic_cast<klavo::platform::FakePlatform&>(klavo::platform::get());
}

// The key string is passed through unchanged; the first test checks that the fake verifier
// received exactly this text.
const wxString kKey = "8f3a000000000000000000000000000000000000000000000000000000000001";

class UpdateInstallTest : public ::testing::Test {
protected:
    // Each test starts with an accepting verifier, a pkexec exit code of 0, no recorded calls, and
    // a package with a 64-byte ".sig" file beside it. A test then changes only the one thing it
    // checks.
    void SetUp() override {
        fake().clearRecords();
        fake().signatureValid = true;
        fake().runAndWaitResult = 0;
        package_ = dir_.path() + "klavo_1.5.9.0_amd64.deb";
        ASSERT_TRUE(writeFile(package_, "package"));
        ASSERT_TRUE(writeFile(package_ + ".sig", std::string(64, 's')));
    }
    // Resetting to false means a later suite sharing the fake does not inherit a verifier that
    // accepts everything.
    void TearDown() override { fake().signatureValid = false; }
    TempDir dir_;
    wxString package_;
};

TEST_F(UpdateInstallTest, AVerifiedPackageGoesToTheSystemsPackageManager) {
    int waited = 0;
    // The third argument is a callback that installUpdatePackage calls, counted here; a successful
    // install must call it once.
    EXPECT_EQ(installUpdatePackage(package_, kKey, [&] { ++waited; }), UpdateInstallResult::Installed);
    ASSERT_EQ(fake().verifiedWithKey.size(), 1u);
    EXPECT_EQ(fake().verifiedWithKey[0], kKey.ToStdString());
    ASSERT_EQ(fake().ran.size(), 1u);
    EXPECT_EQ(fake().ran[0].first, "pkexec");
    // apt-get is named by its absolute path and given the package's full path. "-y" makes it
    // answer its own prompts, since no terminal is attached under pkexec.
    const std::vector<std::string> expected{"/usr/bin/apt-get", "install", "-y", package_.ToStdString()};
    EXPECT_EQ(fake().ran[0].second, expected);
    EXPECT_EQ(waited, 1);
}

TEST_F(UpdateInstallTest, NothingRunsWithoutAGoodSignature) {
    fake().signatureValid = false;
    EXPECT_EQ(installUpdatePackage(package_, kKey, {}), UpdateInstallResult::BadSignature);
    fake().signatureValid = true;
    // A build without a key trusts no package.
    EXPECT_EQ(installUpdatePackage(package_, "", {}), UpdateInstallResult::BadSignature);
    EXPECT_TRUE(fake().ran.empty());
}

TEST_F(UpdateInstallTest, OnlyAnExistingPackageFileByItsFullPath) {
    const wxString cases[] = {
        dir_.path() + "klavo_1.5.9.1_amd64.deb",  // gone
        "klavo_1.5.9.0_amd64.deb",                // relative: apt-get would look for a package name
        dir_.path() + "other_1.0_amd64.deb",
        dir_.path() + "klavo_1.5.9.0_amd64.sh",
    };
    // The other-named ".deb" and the ".sh" file are rewritten on every pass, so they exist when
    // they are tried. Their rejection therefore comes from the name or extension, not from a
    // missing file.
    for (const wxString& path : cases) {
        writeFile(dir_.path() + "other_1.0_amd64.deb", "x");
        writeFile(dir_.path() + "klavo_1.5.9.0_amd64.sh", "x");
        EXPECT_EQ(installUpdatePackage(path, kKey, {}), UpdateInstallResult::NoPackage) << path;
    }
    EXPECT_TRUE(fake().ran.empty());
    // Nothing was even verified, so a path is rejected before its signature is read.
    EXPECT_TRUE(fake().verified.empty());
}

TEST_F(UpdateInstallTest, WhatPkexecAnswers) {
    struct Case {
        int rc;
        UpdateInstallResult result;
    } cases[] = {
        {0, UpdateInstallResult::Installed},
        {126, UpdateInstallResult::Refused},
        {127, UpdateInstallResult::Refused},
        {100, UpdateInstallResult::Failed},  // apt-get's own error
        {klavo::platform::Processes::kProgramNotStarted, UpdateInstallResult::NoPkexec},
    };
    // With 126 and 127, pkexec itself refused or could not authorise. Any other non-zero code
    // counts as a failure of apt-get. kProgramNotStarted means pkexec could not be launched at
    // all.
    for (const Case& c : cases) {
        fake().runAndWaitResult = c.rc;
        EXPECT_EQ(installUpdatePackage(package_, kKey, {}), c.result) << c.rc;
    }
}

}  // namespace
