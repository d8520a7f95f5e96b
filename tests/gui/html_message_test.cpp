// The HTML message dialog on a real display: the page it shows, its end
// codes, the countdown that closes it, the check boxes' states handed back
// and the links of the page.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/text/text_manager.h"
#include "gui/ui/messages/html_message.h"
#include "platform/x11/x11_platform.h"
#include "support/scoped_texts.h"
#include "x11_test_support.h"

namespace {

// Runs `act` once the dialog is on the screen, from inside its modal loop.
// A dialog still open after `limit` is ended with -1 so a failing test
// cannot hang.
class WhileShown : public wxEvtHandler {
public:
    // The timer ticks every 50 ms, and its events are dispatched by the dialog's modal loop; the
    // time limit counts from construction, not from the act.
    WhileShown(std::function<void(htmlMessageDialog*)> act, int limitMs = 30000)
        : act_(std::move(act)), poll_(this), limitMs_(limitMs), start_(std::chrono::steady_clock::now()) {
        Bind(wxEVT_TIMER, &WhileShown::onPoll, this);
        poll_.Start(50);
    }
    // Stopping the timer keeps a tick from reaching a handler that is being destroyed.
    ~WhileShown() override { poll_.Stop(); }
    bool acted() const { return acted_; }

private:
    void onPoll(wxTimerEvent&) {
        // The dialog is found by its window name, and ticks before it is both shown and modal do
        // nothing.
        auto* dialog = dynamic_cast<htmlMessageDialog*>(wxWindow::FindWindowByName("htmlMessageDialog"));
        if (!dialog || !dialog->IsShown() || !dialog->IsModal()) return;
        // act runs on the first tick that finds the dialog; later ticks only watch the limit and
        // end the dialog with -1 once it is passed.
        if (!acted_) {
            acted_ = true;
            act_(dialog);
        } else if (std::chrono::steady_clock::now() - start_ > std::chrono::milliseconds(limitMs_)) {
            ADD_FAILURE() << "the dialog did not close";
            dialog->EndModal(-1);
        }
    }
    std::function<void(htmlMessageDialog*)> act_;
    wxTimer poll_;
    int limitMs_;
    std::chrono::steady_clock::time_point start_;
    bool acted_ = false;
};

void pressOk(htmlMessageDialog* dialog) {
    // The OK button's click goes through its handler chain, the way a real click ends the dialog.
    auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
    ASSERT_NE(ok, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(click);
}

class HtmlMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!klavo::x11test::haveDisplay()) GTEST_SKIP() << "needs an X display";
        // The image handlers and the four 32-pixel icons are registered as resources before any
        // dialog is shown.
        ensureImageHandlers();
        for (const char* icon :
             {"icon_information_32", "icon_question_32", "icon_warning_32", "icon_error_32"})
            ASSERT_TRUE(addResourceFile(wxString(icon) + "_png", wxString(icon) + ".png"));
        texts_ = std::make_unique<ScopedTexts>("en");
        // Links are recorded instead of opened and reported as opened; the previous opener is kept
        // for TearDown.
        previousOpener_ = setHtmlMessageLinkOpener([this](const wxString& target) {
            opened_.push_back(target);
            return true;
        });
    }
    void TearDown() override {
        // texts_ is set only after the opener was replaced, so it tells whether there is an opener
        // to put back.
        if (texts_) setHtmlMessageLinkOpener(previousOpener_);
        texts_.reset();
    }
    std::unique_ptr<ScopedTexts> texts_;
    HtmlMessageLinkOpener previousOpener_;
    std::vector<wxString> opened_;
};

TEST_F(HtmlMessageTest, ShowsThePageWithoutScrollBarsAndOkEndsWith5100) {
    wxString shownText, caption;
    bool scrolls = true, hasCountdown = true, hasBoxes = true;
    // Everything is read inside the modal loop before OK ends it; the flags start opposite to what
    // the test expects, so an act that never ran cannot pass.
    WhileShown check([&](htmlMessageDialog* d) {
        shownText = d->htmlView()->ToText();
        caption = d->GetTitle();
        scrolls = d->htmlView()->HasScrollbar(wxVERTICAL) || d->htmlView()->HasScrollbar(wxHORIZONTAL);
        hasCountdown = d->countdownText() != nullptr;
        hasBoxes = d->checkBox1() || d->checkBox2();
        pressOk(d);
    });
    bool value1 = true;
    // A check box without a label does not exist and hands back false.
    int rc = showHtmlMessage(nullptr, messageHtml("Dictionary <b>saved</b>.", 2048), "Klavo", 0, nullptr, "",
                             &value1);
    // OK ends the dialog with 5100.
    EXPECT_TRUE(check.acted());
    EXPECT_EQ(rc, 5100);
    // ToText strips the markup, so the bold word reads as plain text.
    EXPECT_NE(shownText.Find("Dictionary saved."), wxNOT_FOUND) << shownText;
    EXPECT_EQ(caption, "Klavo");
    EXPECT_FALSE(scrolls);
    EXPECT_FALSE(hasCountdown);
    EXPECT_FALSE(hasBoxes);
    EXPECT_FALSE(value1);
}

TEST_F(HtmlMessageTest, CloseBoxEndsWith5101) {
    // Close goes the way of the close box and ends the dialog with 5101.
    WhileShown check([](htmlMessageDialog* d) { d->Close(); });
    EXPECT_EQ(showHtmlMessage(nullptr, messageHtml("Closed by the close box.", 1024), "Klavo"), 5101);
}

TEST_F(HtmlMessageTest, CountdownClosesAfterItsSecondsWith5101AndSetsTheFlag) {
    wxString firstText;
    bool wasAutomatic = true;
    // This is read only at the first tick, while the countdown runs but has not closed the dialog
    // yet, so the flag is still false.
    WhileShown check([&](htmlMessageDialog* d) {
        ASSERT_NE(d->countdownText(), nullptr);
        firstText = d->countdownText()->GetLabel();
        wasAutomatic = d->closedAutomatically();
    });
    bool closed = false;
    auto start = std::chrono::steady_clock::now();
    int rc = showHtmlMessage(nullptr, messageHtml("Closing soon.", 2048), "Klavo", 2, &closed);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                  .count();
    EXPECT_EQ(rc, 5101);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(wasAutomatic);
    EXPECT_EQ(firstText, "This window will close automatically in 2 seconds.");
    // The dialog stays open for about the two seconds, and the 8-second bound leaves room for a
    // slow display.
    EXPECT_GE(ms, 1900);
    EXPECT_LT(ms, 8000);
}

TEST_F(HtmlMessageTest, CountdownTextFollowsTheSecondsLeft) {
    std::vector<wxString> texts;
    wxTimer sampler;
    htmlMessageDialog* shown = nullptr;
    // The label is sampled every 100 ms and only changes are kept, so each seconds value appears
    // once however the ticks fall.
    sampler.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (shown && shown->IsModal() && shown->countdownText()) {
            wxString t = shown->countdownText()->GetLabel();
            if (texts.empty() || texts.back() != t) texts.push_back(t);
        }
    });
    WhileShown check([&](htmlMessageDialog* d) {
        shown = d;
        // Sampling starts from the first poll's act, once the dialog is shown.
        sampler.Start(100);
    });
    bool closed = false;
    EXPECT_EQ(showHtmlMessage(nullptr, messageHtml("Counting.", 2048), "Klavo", 3, &closed), 5101);
    sampler.Stop();
    std::vector<wxString> expected = {"This window will close automatically in 3 seconds.",
                                      "This window will close automatically in 2 seconds.",
                                      "This window will close automatically in 1 seconds."};
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(closed);
}

TEST_F(HtmlMessageTest, OkBeforeTheCountdownLeavesTheFlagUntouched) {
    WhileShown check([](htmlMessageDialog* d) { pressOk(d); });
    bool closed = false;
    // OK long before the 15 seconds are up ends with 5100 and leaves closed false.
    EXPECT_EQ(showHtmlMessage(nullptr, messageHtml("Press OK.", 2048), "Klavo", 15, &closed), 5100);
    EXPECT_FALSE(closed);
}

TEST_F(HtmlMessageTest, CheckBoxesStartFromTheirValuesAndHandTheirStatesBack) {
    bool initial1 = false, initial2 = true;
    WhileShown check([&](htmlMessageDialog* d) {
        ASSERT_NE(d->checkBox1(), nullptr);
        ASSERT_NE(d->checkBox2(), nullptr);
        initial1 = d->checkBox1()->GetValue();
        initial2 = d->checkBox2()->GetValue();
        d->checkBox1()->SetValue(false);
        d->checkBox2()->SetValue(true);
        pressOk(d);
    });
    bool value1 = true, value2 = false;
    int rc = showHtmlMessage(nullptr, messageHtml("Two choices.", 1024), "Klavo", 0, nullptr,
                             tr("DONT_ASK_AGAIN"), &value1, "Second choice", &value2);
    // The boxes start from value1 true and value2 false, the act flips both, and OK hands the
    // flipped states back.
    EXPECT_EQ(rc, 5100);
    EXPECT_TRUE(initial1);
    EXPECT_FALSE(initial2);
    EXPECT_FALSE(value1);
    EXPECT_TRUE(value2);
}

TEST_F(HtmlMessageTest, CheckBoxStatesComeBackWhenTheCountdownCloses) {
    WhileShown check([](htmlMessageDialog* d) {
        ASSERT_NE(d->checkBox1(), nullptr);
        EXPECT_EQ(d->checkBox2(), nullptr);  // label without a value pointer
        d->checkBox1()->SetValue(true);
    });
    bool value1 = false, closed = false;
    // A second label with a null value pointer makes no second box; the first box's state is
    // handed back when the countdown ends the dialog.
    int rc = showHtmlMessage(nullptr, messageHtml("Choose, or wait.", 512), "Klavo", 3, &closed,
                             tr("DONT_ASK_AGAIN"), &value1, "No place for my state", nullptr);
    EXPECT_EQ(rc, 5101);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(value1);
}

TEST_F(HtmlMessageTest, LongTextMakesTheDialogTallerNeverScrolling) {
    // Shows the message, reads the dialog's size while it is open and ends it with OK.
    auto measure = [&](const wxString& message) {
        wxSize size;
        bool scrolls = true;
        WhileShown check([&](htmlMessageDialog* d) {
            size = d->GetSize();
            scrolls = d->htmlView()->HasScrollbar(wxVERTICAL);
            // The whole page is visible: the view is at least as tall as it.
            EXPECT_GE(d->htmlView()->GetClientSize().y,
                      d->htmlView()->GetInternalRepresentation()->GetHeight());
            pressOk(d);
        });
        EXPECT_EQ(showHtmlMessage(nullptr, messageHtml(message, 2048), "Klavo"), 5100);
        EXPECT_FALSE(scrolls);
        return size;
    };
    wxString longText;
    // 40 repeats of one sentence.
    for (int i = 0; i < 40; ++i) longText += "This sentence makes the message longer. ";
    wxSize shortSize = measure("Short.");
    wxSize longSize = measure(longText);
    // The long text grows only the height, by more than 100 pixels, and keeps the width.
    EXPECT_GT(longSize.y, shortSize.y + 100);
    EXPECT_EQ(longSize.x, shortSize.x);
}

// A link target, the end code expected after clicking it, and whether the link opener is asked.
struct LinkCase {
    const char* href;
    int endCode;
    bool opened;
};

class HtmlMessageLinkClickTest : public HtmlMessageTest, public ::testing::WithParamInterface<LinkCase> {};

// A real pointer click on the link of the page.
TEST_P(HtmlMessageLinkClickTest, ClickOnTheLink) {
    const LinkCase& c = GetParam();
    WhileShown check([](htmlMessageDialog* d) {
        htmlMessageWin* view = d->htmlView();
        view->Update();
        // The first cell of the page that carries a link.
        const wxHtmlCell* cell = nullptr;
        // Walks the terminal cells from the first one; the first cell with a link is the click
        // target.
        for (wxHtmlTerminalCellsInterator it(view->GetInternalRepresentation()->GetFirstTerminal(), nullptr);
             it; ++it) {
            if (it->GetLink()) {
                cell = *it;
                break;
            }
        }
        ASSERT_NE(cell, nullptr);
        // The cell's centre in page coordinates; CalcScrolledPosition turns it into view client
        // coordinates and ClientToScreen into the screen point the simulator needs.
        wxPoint inPage = cell->GetAbsPos() + wxPoint(cell->GetWidth() / 2, cell->GetHeight() / 2);
        wxPoint onScreen = view->ClientToScreen(view->CalcScrolledPosition(inPage));
        wxUIActionSimulator sim;
        sim.MouseMove(onScreen);
        // Yielding lets the pointer move be processed, so the view sees the pointer over the link
        // before the click.
        wxYield();
        sim.MouseClick();
    });
    wxString page = messageHtml(wxString::Format("Read <a href=\"%s\">this link</a> now.", c.href), 2048);
    // A 15-second countdown keeps the dialog open well past the click.
    EXPECT_EQ(showHtmlMessage(nullptr, page, "Klavo", 15), c.endCode);
    if (c.opened) {
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_[0], c.href);
    } else {
        EXPECT_TRUE(opened_.empty());
    }
}

// Web and mail links are opened and end with 5100; autoupdate ends with 6000 without opening
// anything; a file link ends with 5100 without being opened.
INSTANTIATE_TEST_SUITE_P(
    Links, HtmlMessageLinkClickTest,
    ::testing::Values(LinkCase{"https://www.example.org/index.php?page=history", 5100, true},
                      LinkCase{"mailto:help@example.org", 5100, true}, LinkCase{"autoupdate", 6000, false},
                      LinkCase{"file:///usr/bin/xterm", 5100, false}));

// The real backend never starts the URL handler for a target it could read
// as an option or that carries control characters (only refused targets are
// tried here: an accepted one would open a browser).
TEST(X11OpenUrl, RefusesUnsafeTargets) {
    if (!klavo::x11test::haveDisplay()) GTEST_SKIP() << "needs an X display";
    // A fresh X11 platform, separate from any installed one.
    std::unique_ptr<klavo::platform::Platform> p = klavo::platform::createX11Platform();
    // An empty target, option-like targets, and targets with a newline or an escape character must
    // all be refused, for URLs and for folders alike.
    for (const char* target :
         {"", "--version", "-h", "https://example.org/\nx", "https://example.org/\x1b[0m"}) {
        EXPECT_FALSE(p->processes().openUrl(target)) << target;
        EXPECT_FALSE(p->processes().openFolder(target)) << target;
    }
}

}  // namespace
