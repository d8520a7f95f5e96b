#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/debug_log.h"
#include "support/temp_dir.h"

TEST(DebugLog, InfoGrowsWhetherOrNotEnabled) {
    DebugLog log;
    log.addInfo("Klavo version: 1.5.8.3");
    log.addInfo("second");
    EXPECT_EQ(log.info(), "Klavo version: 1.5.8.3\r\nsecond\r\n");
}

TEST(DebugLog, WritesOnlyWhenEnabledWithAPath) {
    TempDir t;
    DebugLog log;
    log.setPath(t / "Klavo-log.txt");
    EXPECT_FALSE(log.log("not yet"));
    EXPECT_FALSE(wxFileExists(t / "Klavo-log.txt"));
    log.enable(true);
    EXPECT_TRUE(log.log("mainFrame::WriteConfig: x=1, y=2"));
    log.log("second line");
    std::string text = readFile(t / "Klavo-log.txt");
    EXPECT_NE(text.find(": mainFrame::WriteConfig: x=1, y=2\r\n"), std::string::npos);
    EXPECT_NE(text.find(": second line\r\n"), std::string::npos);
    EXPECT_EQ(text.find("not yet"), std::string::npos);
    // A log file that cannot be opened is skipped silently.
    log.setPath(t / "missing/folder/log.txt");
    EXPECT_FALSE(log.log("lost"));
}

// The data folder is chosen after the log is switched on: what the start
// logs before goes into the file once its path is known, and only there.
TEST(DebugLog, LinesBeforeThePathGoFirstIntoTheFileItGets) {
    TempDir t;
    DebugLog log;
    log.enable(true);
    EXPECT_FALSE(log.log("program folder /opt/klavo/"));
    EXPECT_FALSE(log.log("start-up: toolkit ready after 12 ms"));
    log.setPath(t / "Klavo-log.txt");
    EXPECT_TRUE(log.log("data folder chosen"));
    const std::string text = readFile(t / "Klavo-log.txt");
    const size_t a = text.find(": program folder /opt/klavo/\r\n"), b = text.find(": start-up: toolkit ready"),
                 c = text.find(": data folder chosen\r\n");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // Written once: another path later gets only what comes after.
    log.setPath(t / "second.txt");
    log.log("later");
    EXPECT_EQ(readFile(t / "second.txt").find("program folder"), std::string::npos);
}

// A full disk makes the close of the log file fail (the buffered line is
// written then): every line after that is dropped, and nothing is closed
// twice.  /dev/full answers every write with ENOSPC.
TEST(DebugLog, FullDiskDropsLinesWithoutClosingTwice) {
    // (wxFileExists looks for regular files only.)
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    DebugLog log;
    log.setPath("/dev/full");
    log.enable(true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(log.log(wxString::Format("line %d", i))) << i;
}
