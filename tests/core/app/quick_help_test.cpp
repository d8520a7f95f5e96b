// The quick help: which page a language opens, that only a shipped page is
// handed to the system, and when start-up shows it.
#include <gtest/gtest.h>

#include <wx/ffile.h>

#include "core/app/quick_help.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_dir.h"

namespace {

// The platform singleton is the recording fake in these tests; the cast reaches its records, such
// as openedUrls.
klavo::platform::FakePlatform& fake() {
    return static_cast<klavo::platform::FakePlatform&>(klavo::platform::get());
}

class QuickHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records are cleared so that URLs opened by earlier tests do not count.
        fake().clearRecords();
        // The manual folder gets quick pages for en and de only, so every other language lacks a
        // shipped page.
        const wxString manual = program.mkdir("manual");
        for (const char* lang : {"en", "de"}) {
            wxFFile page(manual + wxString::Format("index_%s_quick.html", lang), "w");
            // The page's content plays no part in these checks.
            page.Write("<!DOCTYPE html><html lang=\"x\"></html>");
        }
    }
    TempDir program;
};

TEST_F(QuickHelpTest, OpensThePageOfTheLanguage) {
    for (const char* lang : {"en", "de"}) {
        fake().clearRecords();
        // Each language must hand exactly one URL to the system: the full path of its page inside
        // the program folder.
        ASSERT_TRUE(openQuickHelp(program.path(), lang)) << lang;
        ASSERT_EQ(fake().openedUrls.size(), 1u) << lang;
        EXPECT_EQ(fake().openedUrls[0],
                  (program.path() + "manual/index_" + lang + "_quick.html").ToStdString());
    }
}

TEST_F(QuickHelpTest, NothingOpensWithoutAShippedPage) {
    struct Case {
        const char* what;
        wxString appDir;
        wxString language;
    };
    TempDir empty;  // a program folder without manual/
    // Every row must make openQuickHelp return false and open nothing, including a language that
    // walks back by ".." to an existing page.
    const Case cases[] = {
        {"language without a page", program.path(), "sl"},
        {"program folder without manual", empty.path(), "en"},
        {"no language", program.path(), ""},
        {"a path in the language", program.path(), "../manual/index_en"},
    };
    for (const Case& c : cases) {
        fake().clearRecords();
        EXPECT_FALSE(openQuickHelp(c.appDir, c.language)) << c.what;
        EXPECT_TRUE(fake().openedUrls.empty()) << c.what;
    }
}

TEST(QuickHelpPage, OnlyPlainLanguageCodesNameAPage) {
    EXPECT_EQ(quickHelpPage("/opt/klavo/", "sl"), "/opt/klavo/manual/index_sl_quick.html");
    // quickHelpPage does not check that the file exists, since "sl" yields a path here; empty
    // text, dots and slashes, a space, a trailing slash and a non-ASCII letter give an empty
    // string.
    for (const char* bad : {"", "../x", "e n", "en/", "d\xC3\xA9"})
        EXPECT_TRUE(quickHelpPage("/opt/klavo/", wxString::FromUTF8(bad)).empty()) << bad;
}

TEST(QuickHelpAtStart, OnceWhileTheFlagIsOnAndNeverOnTheLogonScreen) {
    struct Case {
        bool showHelp, logon, expected;
    };
    // Help shows at start only with the flag on and off the logon screen; the four rows cover
    // every combination.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false},
                          Case{false, true, false}}) {
        AppState s;
        s.showHelp = c.showHelp;
        s.onLogonScreen = c.logon;
        EXPECT_EQ(quickHelpAtStart(s), c.expected) << c.showHelp << c.logon;
    }
}

}  // namespace
