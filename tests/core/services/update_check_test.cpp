// The update check's rules without a window or a server: version texts,
// what an answer means, what the offer's choices leave behind, the
// background schedule and the addresses; requests that must fail do.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include "core/services/update_check.h"
#include "support/temp_dir.h"

namespace {

TEST(UpdateCheckTest, VersionText) {
    const std::pair<const char*, const char*> cases[] = {
        {"01050803", "1.5.8.3"}, {"10001299", "10.0.12.99"}, {"00000000", "0.0.0.0"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(versionText(c.first), c.second) << c.first;
}

struct AnswerCase {
    bool answered;
    const char* body;
    const char* lastKnown;
    UpdateCheckResult want;
};

class UpdateAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(UpdateAnswerTest, MeaningAgainstTheKnownVersion) {
    const AnswerCase& c = GetParam();
    EXPECT_EQ(classifyUpdateAnswer(c.answered, c.body, c.lastKnown, "01050803"), c.want);
}

INSTANTIATE_TEST_SUITE_P(Answers, UpdateAnswerTest,
                         ::testing::Values(
                             // The running version: up to date.
                             AnswerCase{true, "01050803", "01050803", UpdateCheckResult::UpToDate},
                             // One build higher: offered.
                             AnswerCase{true, "01050804", "01050803", UpdateCheckResult::NewVersion},
                             // A version the user set aside is not offered again; a later one is.
                             AnswerCase{true, "01050804", "01050804", UpdateCheckResult::UpToDate},
                             AnswerCase{true, "01050900", "01050804", UpdateCheckResult::NewVersion},
                             // A stored version older than the program's, or none, counts as the program's.
                             AnswerCase{true, "01050803", "01000000", UpdateCheckResult::UpToDate},
                             AnswerCase{true, "01050804", "", UpdateCheckResult::NewVersion},
                             // An older version on the server: nothing new.
                             AnswerCase{true, "01040000", "01050803", UpdateCheckResult::UpToDate},
                             // Anything but eight characters is no answer.
                             AnswerCase{true, "1.5.8", "01050803", UpdateCheckResult::NoAnswer},
                             AnswerCase{true, "010508040", "01050803", UpdateCheckResult::NoAnswer},
                             AnswerCase{true, "", "01050803", UpdateCheckResult::NoAnswer},
                             AnswerCase{false, "01050804", "01050803", UpdateCheckResult::NoAnswer}));

struct OfferCase {
    UpdateOfferChoice choice;
    bool checkForUpdate;
    const char* lastKnown;
    bool download;
};

class UpdateOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(UpdateOfferTest, WhatTheChoiceStores) {
    const OfferCase& c = GetParam();
    const UpdateOfferEffects e = applyUpdateOffer(c.choice, "01050900", true, "01050803");
    EXPECT_EQ(e.checkForUpdate, c.checkForUpdate);
    EXPECT_EQ(e.lastKnownVersion, c.lastKnown);
    EXPECT_EQ(e.download, c.download);
}

INSTANTIATE_TEST_SUITE_P(Choices, UpdateOfferTest,
                         ::testing::Values(
                             // OK alone changes nothing.
                             OfferCase{{kOfferOk, false, false, false}, true, "01050803", false},
                             // "Don't display this message again": the start-up check goes off.
                             OfferCase{{kOfferOk, false, true, false}, false, "01050803", false},
                             // "... for this version only": that version is known.
                             OfferCase{{kOfferOk, false, false, true}, true, "01050900", false},
                             // Left alone until the countdown closed it: not offered again.
                             OfferCase{{kOfferCancel, true, false, false}, true, "01050900", false},
                             // The close box: boxes do not count.
                             OfferCase{{kOfferCancel, false, true, true}, true, "01050803", false},
                             // The install link downloads.
                             OfferCase{{kOfferInstall, false, false, false}, true, "01050803", true}));

TEST(UpdateCheckTest, OfferWithoutAVersionStoresNone) {
    const UpdateOfferEffects e = applyUpdateOffer({kOfferOk, true, false, true}, "", true, "01050803");
    EXPECT_EQ(e.lastKnownVersion, "01050803");
}

TEST(UpdateCheckTest, ScheduleAsksAtOnceThenEveryFiveMinutesUntilAnswered) {
    UpdateSchedule s(1000);
    EXPECT_TRUE(s.due(1000));
    s.answered(false);
    EXPECT_FALSE(s.due(1001));
    EXPECT_FALSE(s.due(1299));
    EXPECT_TRUE(s.due(1300));
    s.answered(false);
    EXPECT_FALSE(s.due(1599));
    EXPECT_TRUE(s.due(1600));
    s.answered(true);
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(s.due(5000));
}

TEST(UpdateCheckTest, Addresses) {
    EXPECT_EQ(updateCheckUrl("https://updates.example/klavo/", "a b&c"),
              "https://updates.example/klavo/autoupdate.php?format=2&sessionid=a%20b%26c");
    EXPECT_EQ(updateCheckUrl("https://updates.example/klavo", ""),
              "https://updates.example/klavo/autoupdate.php?format=2&sessionid=");
    EXPECT_EQ(updateFileUrl("http://127.0.0.1:8000/", "klavo_1.5.9.0_amd64.deb"),
              "http://127.0.0.1:8000/files/klavo_1.5.9.0_amd64.deb");
}

TEST(UpdateCheckTest, RequestsThatCannotSucceedFail) {
    std::string body = "old";
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "http://127.0.0.1:1/none"}) {
        EXPECT_FALSE(httpGetText(url, body, 255, 2)) << url;
        EXPECT_TRUE(body.empty());
    }
    TempDir dir;
    const std::string path = (dir.path() + "/update.deb").ToStdString();
    for (const char* url : {"file:///etc/hostname", "http://127.0.0.1:1/none"}) {
        DownloadStatus status;
        httpDownload(url, path, status, 2);
        EXPECT_EQ(status.state.load(), 3) << url;
        EXPECT_FALSE(wxFileName::FileExists(path));
        EXPECT_FALSE(wxFileName::FileExists(path + ".part"));
    }
}

}  // namespace
