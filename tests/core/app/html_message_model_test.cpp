// The HTML message dialog's logic without a window: the page, the icon per
// kind, the countdown and its text, the check boxes' hand-back and links.
#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <memory>

#include "core/app/html_message_model.h"
#include "core/text/text_manager.h"
#include "platform/fake/fake_platform.h"
#include "platform/open_target.h"
#include "support/scoped_texts.h"
#include "support/temp_dir.h"

namespace {

// Pairs a kind value with the image file its page is expected to show.
struct IconCase {
    long kind;
    const char* file;  // empty: no image
};

class HtmlMessageIconTest : public ::testing::TestWithParam<IconCase> {};

// The page is a fixed one-row table with the icon cell first and the message cell second. A kind
// without an image leaves the icon cell empty rather than dropping it.
TEST_P(HtmlMessageIconTest, PageCarriesTheImageOfTheKind) {
    const IconCase& c = GetParam();
    EXPECT_EQ(htmlMessageIconFile(c.kind), wxString(c.file));
    wxString page = messageHtml("Hello <b>there</b>", c.kind);
    wxString image = *c.file ? wxString::Format("<img src=\"memory:%s\">", c.file) : wxString();
    EXPECT_EQ(page,
              "<html><body bgcolor=white link=#960000><table border=0 cellspacing=0 cellpadding=4>"
              "<tr><td valign=middle>" +
                  image + "</td><td>Hello <b>there</b></td></tr></table></body></html>");
}

// Only the single listed kinds get an image. 0, two kinds combined, -1 and 4 all get none, so the
// kind is matched as a whole and not by its bits.
INSTANTIATE_TEST_SUITE_P(Kinds, HtmlMessageIconTest,
                         ::testing::Values(IconCase{2048, "icon_information_32.png"},  // information
                                           IconCase{256, "icon_information_32.png"},   // exclamation
                                           IconCase{512, "icon_warning_32.png"},       // error
                                           IconCase{1024, "icon_question_32.png"},     // question
                                           IconCase{0, ""}, IconCase{2048 | 1024, ""}, IconCase{-1, ""},
                                           IconCase{4, ""}));

TEST(HtmlMessagePage, MessageWithPercentAndPlaceholdersIsPutInAsItIs) {
    // Only the template's own "%s" and "#icon#" are filled; the message's
    // text is never read as a format or as a placeholder.
    wxString page = messageHtml("100% sure: %s %d #icon#", 1024);
    // The message's "%s", "%d" and "#icon#" reach the cell unchanged.
    EXPECT_NE(page.Find("<td>100% sure: %s %d #icon#</td>"), wxNOT_FOUND);
    // Find returns the first match, so the first icon cell must be the one holding the question
    // image.
    EXPECT_EQ(page.Find("<td valign=middle><img src=\"memory:icon_question_32.png\"></td>"),
              page.Find("<td valign=middle>"));
}

struct CountdownTextCase {
    const char* language;
    int seconds;
    const char* expected;
};

class AutoCloseTextTest : public ::testing::TestWithParam<CountdownTextCase> {};

TEST_P(AutoCloseTextTest, ShowsTheSecondsInTheLanguage) {
    ScopedTexts texts(GetParam().language);
    // The countdown number is put into the sentence of the language that ScopedTexts sets for the
    // case.
    EXPECT_EQ(autoCloseText(GetParam().seconds), wxString::FromUTF8(GetParam().expected));
}

// The English sentence keeps "seconds" even for 1, because the text is not pluralised.
INSTANTIATE_TEST_SUITE_P(
    Languages, AutoCloseTextTest,
    ::testing::Values(CountdownTextCase{"en", 15, "This window will close automatically in 15 seconds."},
                      CountdownTextCase{"en", 1, "This window will close automatically in 1 seconds."},
                      CountdownTextCase{"de", 3, "Dieses Fenster schließt sich automatisch in 3 Sekunden."},
                      CountdownTextCase{"sl", 9, "To okno se bo samodejno zaprlo čez 9 s."}));

TEST(AutoCloseText, TranslationFromTheFolderIsNeverAFormat) {
    // A user's translation file with a wrong placeholder must show as text,
    // not be read as a format (a "%s" would read a string that is not there).
    TempDir program;
    // With the built-in files switched off and the system locale fixed to en_US, the TextManager
    // reads its texts from this folder's file.
    ASSERT_TRUE(wxFileName::Mkdir(program.path() + "translations"));
    wxFFile f(program.path() + "translations/Klavo_en.txt", "w");
    ASSERT_TRUE(f.IsOpened());
    f.Write("APPNAME=Klavo\nAUTOCLOSE_MSG=Closing %s %n in %d s.\n");
    f.Close();
    TextManager::Options options;
    options.systemLocale = [] { return wxString("en_US"); };
    options.useBuiltInFiles = false;
    TextManager tm("en", program.path(), options);
    // The global text manager is swapped for this one and the previous one is put back afterwards.
    TextManager* previous = textManager();
    setTextManager(&tm);
    // Only the number is put in; "%s" and "%n" stay as plain text.
    EXPECT_EQ(autoCloseText(4), "Closing %s %n in 4 s.");
    setTextManager(previous);
}

TEST(HtmlMessageCountdownTest, RunsOutAfterItsSecondsAndSetsBothFlags) {
    bool callerClosed = false;
    // With 3 seconds, the first two ticks count down to 2 and 1 and return false. The third
    // returns true, reaches 0, sets both flags and ends the countdown.
    HtmlMessageCountdown countdown(3, &callerClosed);
    ASSERT_TRUE(countdown.active());
    for (int left : {2, 1}) {
        EXPECT_FALSE(countdown.tick());
        EXPECT_EQ(countdown.secondsLeft(), left);
        EXPECT_FALSE(countdown.closedAutomatically());
        EXPECT_FALSE(callerClosed);
    }
    EXPECT_TRUE(countdown.tick());
    EXPECT_EQ(countdown.secondsLeft(), 0);
    EXPECT_TRUE(countdown.closedAutomatically());
    EXPECT_TRUE(callerClosed);
    EXPECT_FALSE(countdown.active());
    // A late tick (one already queued) does not end the dialog a second time.
    EXPECT_FALSE(countdown.tick());
}

TEST(HtmlMessageCountdownTest, FifteenSecondsTakeFifteenTicksWithoutACallerFlag) {
    // A null caller flag is allowed. The loop fails if a 15th tick still returns false: 14 false
    // ticks leave ticks at 14, and the 15th tick returns true.
    HtmlMessageCountdown countdown(15, nullptr);
    int ticks = 0;
    while (!countdown.tick()) ASSERT_LT(++ticks, 15);
    EXPECT_EQ(ticks + 1, 15);
    EXPECT_TRUE(countdown.closedAutomatically());
}

TEST(HtmlMessageCountdownTest, NoCountdownForZeroOrLessLeavesTheFlagAlone) {
    // Zero or negative seconds give an inactive countdown. Its tick never returns true and never
    // touches the caller's flag.
    for (int seconds : {0, -1, -15}) {
        bool callerClosed = false;
        HtmlMessageCountdown countdown(seconds, &callerClosed);
        EXPECT_FALSE(countdown.active());
        EXPECT_FALSE(countdown.tick());
        EXPECT_FALSE(countdown.closedAutomatically());
        EXPECT_FALSE(callerClosed);
    }
}

TEST(HtmlMessageCheckBoxes, ExistOnlyWithLabelAndValueAndHandTheirStateBack) {
    bool value = true;
    // A box exists only when it has both a non-empty label and somewhere to store its state.
    EXPECT_TRUE(htmlMessageHasCheckBox("Don't ask again", &value));
    EXPECT_FALSE(htmlMessageHasCheckBox("", &value));
    EXPECT_FALSE(htmlMessageHasCheckBox("Don't ask again", nullptr));

    // An existing box stores its checked state. A missing box always stores false, overwriting a
    // true that was there before.
    struct Case {
        bool exists, checked, before, after;
    } cases[] = {
        {true, true, false, true},
        {true, false, true, false},
        {false, false, true, false},  // no box: false, whatever was there
        {false, true, true, false},
    };
    for (const Case& c : cases) {
        bool v = c.before;
        storeHtmlMessageCheckBox(&v, c.exists, c.checked);
        EXPECT_EQ(v, c.after) << c.exists << c.checked << c.before;
    }
    storeHtmlMessageCheckBox(nullptr, true, true);  // nowhere to store: no crash
}

struct LinkCase {
    const char* target;
    bool open;
    int endCode;
};

class HtmlMessageLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(HtmlMessageLinkTest, DecidesWhatTheClickDoes) {
    // htmlMessageLink gives both whether to open the target and which end code the dialog returns.
    HtmlMessageLink link = htmlMessageLink(wxString::FromUTF8(GetParam().target));
    EXPECT_EQ(link.open, GetParam().open);
    EXPECT_EQ(link.endCode, GetParam().endCode);
}

// Only the exact string "autoupdate" gives 6000 and is not opened; every other target gives 5100.
// Only http and https in any case, and mailto, are opened. Files, paths, option-like strings,
// other schemes, the empty string and a fragment are not.
INSTANTIATE_TEST_SUITE_P(
    Targets, HtmlMessageLinkTest,
    ::testing::Values(LinkCase{"autoupdate", false, 6000},
                      LinkCase{"https://www.example.org/index.php?page=history&lang=de", true, 5100},
                      LinkCase{"http://example.org/", true, 5100},
                      LinkCase{"HTTPS://EXAMPLE.ORG/", true, 5100},
                      LinkCase{"mailto:help@example.org", true, 5100},
                      // Exactly "autoupdate": anything else is an ordinary link.
                      LinkCase{"AutoUpdate", false, 5100}, LinkCase{"autoupdate ", false, 5100},
                      // Never handed to the system: files, programs, other schemes.
                      LinkCase{"file:///usr/bin/xterm", false, 5100}, LinkCase{"/bin/sh", false, 5100},
                      LinkCase{"--help", false, 5100}, LinkCase{"javascript:alert(1)", false, 5100},
                      LinkCase{"smb://host/share", false, 5100}, LinkCase{"", false, 5100},
                      LinkCase{"#top", false, 5100}));

TEST(HtmlMessageResources, OnlyTheProgramsOwnMemoryFiles) {
    // Only the lower-case "memory:" prefix is accepted. Remote addresses, file URLs, absolute
    // paths, upper case and the empty string are refused.
    EXPECT_TRUE(htmlMessageResourceAllowed("memory:icon_question_32.png"));
    for (const char* url :
         {"http://example.org/pixel.png", "file:///etc/passwd", "/tmp/x.png", "MEMORY:x.png", ""})
        EXPECT_FALSE(htmlMessageResourceAllowed(url)) << url;
}

// The system's URL handler receives a target as one argument; the platform
// refuses targets the handler would read as an option or that carry control
// characters, and records nothing for them.
TEST(OpenTarget, UnsafeTargetsAreRefusedBeforeAnythingStarts) {
    // Accepted targets include a space and shell characters, because the target is passed as one
    // argument. Refused ones are empty, start with '-', or contain a line feed, carriage return,
    // tab, NUL or 0x7F. The explicit length 21 keeps the NUL after the 20 characters of the
    // address and drops the 'x'.
    struct Case {
        std::string target;
        bool safe;
    } cases[] = {
        {"https://example.org/a?b=c&d=e", true},
        {"mailto:someone@example.org", true},
        {"/home/user/Klavo/manual.html", true},
        {"https://example.org/a b", true},
        {"", false},
        {"-e", false},
        {"--version", false},
        {"https://example.org/\nrm -rf ~", false},
        {"https://example.org/\r", false},
        {"https://example.org/\t", false},
        {std::string("https://example.org/\0x", 21), false},
        {"https://example.org/\x7f", false},
        {"https://example.org/;$(id)`id`|id", true},  // no shell ever sees it
    };
    klavo::platform::FakePlatform fake;
    // isSafeOpenTarget, openUrl and openFolder must agree for each target. An accepted target is
    // recorded twice in openedUrls, once per call; a refused one is never recorded.
    for (const Case& c : cases) {
        EXPECT_EQ(klavo::platform::isSafeOpenTarget(c.target), c.safe) << c.target;
        fake.openedUrls.clear();
        EXPECT_EQ(fake.processes().openUrl(c.target), c.safe) << c.target;
        EXPECT_EQ(fake.processes().openFolder(c.target), c.safe) << c.target;
        EXPECT_EQ(fake.openedUrls.size(), c.safe ? 2u : 0u) << c.target;
    }
}

}  // namespace
