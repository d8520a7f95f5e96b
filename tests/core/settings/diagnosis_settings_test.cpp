// The Diagnosis page's actions without a window: the log-file switch, the
// data folder shown, the report saved, mailed (what the mail program is
// handed and what the user is told) and posted.
#include "core/settings/diagnosis_settings.h"

#include <gtest/gtest.h>

#include "core/app/debug_log.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "support/http_sink.h"
#include "support/scoped_texts.h"
#include "support/temp_dir.h"

namespace {

// Downcasts the shared platform to the recording fake; a failed reference dynamic_cast throws
// std::bad_cast, so running these tests on a real platform fails at once.
klavo::platform::FakePlatform& fake() {
    return dynamic_cast<klavo::platform::FakePlatform&>(klavo::platform::get());
}

// CRLF line ends and non-ASCII characters given as UTF-8 bytes: the save, mail and post checks
// compare against kReport.utf8_string(), so any re-encoding or line-end rewriting of the report
// makes them fail.
const wxString kReport =
    wxString::FromUTF8("Klavo version: 1.5\r\nUserName: \xC5\xBDiga \xC4\x8Cuk\r\nwords: 3\r\n");

class DiagnosisSettings : public ::testing::Test {
protected:
    // The fake is process-wide, so records of earlier tests are cleared here to keep counts such
    // as openedUrls.size() == 1 exact.
    void SetUp() override { fake().clearRecords(); }
    // English texts, because the save and mail tests compare the messages word for word.
    ScopedTexts texts_{"en"};
    TempDir data_;
};

}  // namespace

TEST_F(DiagnosisSettings, LogFileSwitchUsesTheDataFolder) {
    DebugLog log;
    EXPECT_FALSE(debugLogFileOn(log));
    // Switching on only sets the path; the mail test below relies on the file not existing until a
    // line is logged.
    setDebugLogFile(log, data_.path(), true);
    EXPECT_TRUE(debugLogFileOn(log));
    EXPECT_EQ(log.path(), data_ / "Klavo-log.txt");
    log.log("a line");
    EXPECT_TRUE(wxFileExists(data_ / "Klavo-log.txt"));
    setDebugLogFile(log, data_.path(), false);
    EXPECT_FALSE(debugLogFileOn(log));
    // Switching off disables the log as a whole, not just its file.
    EXPECT_FALSE(log.enabled());
}

TEST_F(DiagnosisSettings, ShowDirectoryOpensTheDataFolder) {
    EXPECT_TRUE(showDataFolder(data_.path()));
    ASSERT_EQ(fake().openedUrls.size(), 1u);
    EXPECT_EQ(fake().openedUrls[0], data_.path().utf8_string());
    // An argument starting with '-' is refused before the platform is asked, so the count of
    // opened URLs stays at one.
    EXPECT_FALSE(showDataFolder("-x"));  // never read as an option
    EXPECT_EQ(fake().openedUrls.size(), 1u);
}

TEST_F(DiagnosisSettings, SaveWritesUtf8OrTellsWhyInTheUsersLanguage) {
    const ReportSaveResult saved = saveDebugReport(data_ / "Klavo-debug.txt", kReport);
    EXPECT_TRUE(saved.saved);
    EXPECT_TRUE(saved.message.empty());
    EXPECT_EQ(readFile(data_ / "Klavo-debug.txt"), kReport.utf8_string());

    // The folder "gone" is never created, so the write must fail.
    const wxString bad = data_ / "gone/Klavo-debug.txt";
    const ReportSaveResult failed = saveDebugReport(bad, kReport);
    EXPECT_FALSE(failed.saved);
    // Only the prefix is compared: the reason after ": " comes from the system and varies.
    EXPECT_TRUE(failed.message.StartsWith("The debug info could not be saved as " + bad + ": "))
        << failed.message;
}

TEST_F(DiagnosisSettings, MailHandsTheShownReportAndExistingFilesToTheMailProgram) {
    DebugLog log;
    // Only files that exist are attached, so the check at the end of the loop expects Klavo.ini
    // alone and not the log.
    setDebugLogFile(log, data_.path(), true);  // the log file does not exist yet
    ASSERT_TRUE(writeFile(data_ / "Klavo.ini", "[UI]\n"));
    struct Case {
        bool mailProgram;
        const char* told;
    };
    // The mail is handed over the same way in both cases; only the sent flag and the message
    // follow the mail program's answer.
    for (const Case& c : {Case{true, "Email sent successfully"}, Case{false, "Sending email failed"}}) {
        fake().clearRecords();
        fake().sendMailResult = c.mailProgram;
        const ReportMailResult r = mailDebugReport("help@example.org", data_.path(), log, kReport);
        EXPECT_EQ(r.sent, c.mailProgram);
        EXPECT_EQ(r.message, c.told);
        ASSERT_EQ(fake().mails.size(), 1u);
        const auto& m = fake().mails[0];
        EXPECT_EQ(m.to, "help@example.org");
        EXPECT_EQ(m.subject, "Klavo debug info");
        EXPECT_EQ(m.body, kReport.utf8_string());
        EXPECT_EQ(m.attachments, std::vector<std::string>{(data_ / "Klavo.ini").utf8_string()});
    }
    fake().sendMailResult = false;
}

TEST_F(DiagnosisSettings, PostSendsTheShownReport) {
    HttpSink server;
    EXPECT_TRUE(postDebugReport(server.url("/php/debuginfo.php"), kReport));
    // The body is compared byte for byte with "msg=" plus the raw UTF-8 report.
    EXPECT_EQ(server.body(), "msg=" + kReport.utf8_string());
}

TEST_F(DiagnosisSettings, AFailedPostIsAnAnswerNotAnError) {
    HttpSink server(503);
    // A 503 answer gives false rather than an exception.
    EXPECT_FALSE(postDebugReport(server.url("/x"), kReport));
    // A URL that is not HTTP gives false as well.
    EXPECT_FALSE(postDebugReport("file:///etc/passwd", kReport));
}
