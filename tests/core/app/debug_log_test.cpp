#include <gtest/gtest.h>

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
    log.log("not yet");
    EXPECT_FALSE(wxFileExists(t / "Klavo-log.txt"));
    log.enable(true);
    log.log("mainFrame::WriteConfig: x=1, y=2");
    log.log("second line");
    std::string text = readFile(t / "Klavo-log.txt");
    EXPECT_NE(text.find(": mainFrame::WriteConfig: x=1, y=2\r\n"), std::string::npos);
    EXPECT_NE(text.find(": second line\r\n"), std::string::npos);
    EXPECT_EQ(text.find("not yet"), std::string::npos);
    // A log file that cannot be opened is skipped silently.
    log.setPath(t / "missing/folder/log.txt");
    log.log("lost");
}
