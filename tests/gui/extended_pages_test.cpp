// The extended settings window on a real display with a real keyboard
// window: it opens large enough for its pages, and a colour chosen on the
// Colours page reaches the keyboard and the configuration.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/fileconf.h>
#include <wx/notebook.h>

#include <memory>

#include "core/app/app_state.h"
#include "core/keyboard/mirelboard.h"
#include "gui/ui/settings/colours_page.h"
#include "gui/ui/settings/ex_main_page.h"
#include "gui/ui/settings/settings_frame.h"
#include "gui/window/main_frame.h"
#include "platform/x11/x11_platform.h"
#include "support/scoped_texts.h"
#include "support/temp_dir.h"
#include "x11_test_support.h"

namespace {

namespace xt = klavo::x11test;

// Each test gets an English keyboard window over an empty temporary data folder and reaches the
// extended settings window through it.
class ExtendedPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        savedState_ = appState();
        if (!klavo::platform::installed()) klavo::platform::install(klavo::platform::createX11Platform());
        appState().appDir.clear();
        // The keyboard opens (and makes) its dictionary in the data folder.
        appState().dataDir = data_.path();
        appState().screenDpi = 96;
        appState().virtualScreen = klavo::platform::get().windows().primaryScreen();
        texts_ = std::make_unique<ScopedTexts>("en");
        keyboard_ = new mainFrame(nullptr, wxID_ANY, "Klavo", wxDefaultPosition, wxDefaultSize);
    }
    void TearDown() override {
        // The colour-dialog hook is cleared before the keyboard goes, so no later test calls a
        // lambda that captured this test's locals.
        settingsColors::setDialogAnswerForTests(nullptr);
        if (keyboard_) keyboard_->Destroy();
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        texts_.reset();
        appState() = savedState_;
    }

    mainFrame* keyboard_ = nullptr;
    std::unique_ptr<ScopedTexts> texts_;
    AppState savedState_;
    TempDir data_;
};

TEST_F(ExtendedPagesTest, WindowHoldsBothPagesAtTheSizeTheyNeed) {
    // The window belongs to the keyboard, and its notebook must hold the Settings and Colors pages
    // in that order.
    settingsFrameEx* window = keyboard_->settingsEx();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->notebook()->GetPageCount(), 2u);
    EXPECT_EQ(window->notebook()->GetPageText(0), "Settings");
    EXPECT_EQ(window->notebook()->GetPageText(1), "Colors");
    // The client area must reach the notebook's best size in both directions, so neither page is
    // cut.
    const wxSize needed = window->notebook()->GetBestSize();
    const wxSize client = window->GetClientSize();
    EXPECT_GE(client.x, needed.x);
    EXPECT_GE(client.y, needed.y);
}

TEST_F(ExtendedPagesTest, ChosenColourReachesTheKeyboardAndTheConfiguration) {
    settingsColors* page = keyboard_->settingsEx()->coloursPage();
    ASSERT_NE(page, nullptr);
    Mirelboard& board = *keyboard_->keyboard();
    // The user-defined theme is made active first, so the colour is checked on the active style.
    board.selectStyle(KeyboardStyleList::kUserDefinedTheme);

    wxColour offered;
    // Replaces the colour dialog: it records the colour offered and answers 200, 10, 20 with true,
    // as a confirmed choice.
    settingsColors::setDialogAnswerForTests([&](wxColour& colour) {
        offered = colour;
        colour = wxColour(200, 10, 20);
        return true;
    });
    page->chooseColour(UserColourScheme::KeyBackground);
    EXPECT_EQ(offered, wxColour(41, 43, 131));  // the dialog starts from the button's colour
    // The chosen key background lands at once in the face of the active style's first set.
    EXPECT_EQ(board.styles().active().sets[0].face, wxColour(200, 10, 20));

    // A cancelled dialog changes nothing, whatever it showed.
    settingsColors::setDialogAnswerForTests([](wxColour& colour) {
        colour = wxColour(1, 1, 1);
        return false;
    });
    page->chooseColour(UserColourScheme::KeyBackground);
    // The false answer leaves the scheme at the earlier choice, although the hook wrote 1, 1, 1
    // into the colour.
    EXPECT_EQ(page->scheme().keyBackground, wxColour(200, 10, 20));

    // With no file names and style 0, the configuration is backed by no local or global file, so
    // only what WriteConfig puts in is read back.
    wxFileConfig config(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0);
    ASSERT_TRUE(page->WriteConfig(&config));
    // Colours are written as red, green and blue joined by hyphens; the background colour, never
    // chosen here, keeps 22-187-225.
    EXPECT_EQ(config.Read("/sc_keybg", ""), "200-10-20");
    EXPECT_EQ(config.Read("/sc_bgcolor", ""), "22-187-225");
}

}  // namespace
