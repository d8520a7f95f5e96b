// The Diagnosis page on a real display: it shows the information text with
// the dictionary's lines, its buttons fit the settings window in English
// and German, and the log-file switch follows and sets the logging.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <memory>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "gui/ui/messages/dictionary_messages.h"
#include "gui/ui/settings/debug_page.h"
#include "gui/window/main_frame.h"
#include "platform/x11/x11_platform.h"
#include "support/scoped_texts.h"
#include "support/temp_dir.h"
#include "x11_test_support.h"

namespace {

namespace xt = klavo::x11test;

// Parameterised by language code; each test gets a keyboard window and a settings frame holding
// the Diagnosis page, both built in SetUp.
class DebugPageTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        savedState_ = appState();
        // The process-wide debug log is swapped for log_ during the test, and the previous one is
        // kept for TearDown.
        savedLog_ = debugLog();
        setDebugLog(&log_);
        // The X11 platform is installed only if none is, and it stays installed for later tests.
        if (!klavo::platform::installed()) klavo::platform::install(klavo::platform::createX11Platform());
        appState().appDir.clear();
        appState().dataDir = data_.path();
        appState().virtualScreen = klavo::platform::get().windows().primaryScreen();
        texts_ = std::make_unique<ScopedTexts>(GetParam());
        // This line is added before the keyboard window is built, so it leads the information text
        // the page shows.
        log_.addInfo("OsDescription: Linux");

        keyboard_ = new mainFrame(nullptr, wxID_ANY, "Klavo", wxDefaultPosition, wxDefaultSize);
        settings_ = new wxFrame(nullptr, wxID_ANY, "Settings");
        auto* panel = new wxPanel(settings_);
        auto* notebook = new wxNotebook(panel, wxID_ANY);
        page_ = new settingsDebugPanel(notebook, *keyboard_);
        notebook->AddPage(page_, "Diagnosis");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(notebook, 1, wxEXPAND);
        panel->SetSizer(sizer);
        // 604 by 335 is the 620 by 375 default window less 16 by 40 for its frame.
        settings_->SetClientSize(wxSize(604, 335));  // the default window less its frame
        settings_->Show();
        // Laying out after Show gives the notebook, and with it the page, its final size before
        // any test reads positions.
        panel->Layout();
    }
    void TearDown() override {
        if (settings_) settings_->Destroy();
        if (keyboard_) keyboard_->Destroy();
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        texts_.reset();
        // After a skip SetUp saved nothing, so nothing is restored.
        if (!IsSkipped()) {
            setDebugLog(savedLog_);
            appState() = savedState_;
        }
    }
    void click(int id) {
        // Id 1901 is the log-file check box and gets a check-box event; every other id is a
        // button. The event goes to the page's handler, not the control's, so only handlers bound
        // on the page see it.
        wxCommandEvent event(id == 1901 ? wxEVT_CHECKBOX : wxEVT_BUTTON, id);
        event.SetEventObject(page_->FindWindow(id));
        page_->GetEventHandler()->ProcessEvent(event);
    }

    TempDir data_;
    DebugLog log_;
    DebugLog* savedLog_ = nullptr;
    AppState savedState_;
    std::unique_ptr<ScopedTexts> texts_;
    mainFrame* keyboard_ = nullptr;
    wxFrame* settings_ = nullptr;
    settingsDebugPanel* page_ = nullptr;
};

}  // namespace

TEST_P(DebugPageTest, ShowsTheInformationTextWithTheDictionaryLines) {
    // Building the keyboard opened its dictionary, which reported its file.
    EXPECT_TRUE(page_->reportText().StartsWith("OsDescription: Linux\r\n")) << page_->reportText();
    // The page's text is the log's whole info text, with each line ending in CR LF.
    EXPECT_EQ(page_->reportText(), log_.info());
    // The dictionary reports whether or not logging is on.
    GuiDictionaryUi ui(page_);
    // A dictionary report through the page's UI adapter lands in the info text, and updatePage
    // shows it.
    ui.addInfo("words: 1234");
    ui.addInfo("links: 56");
    page_->updatePage();
    EXPECT_TRUE(page_->reportText().EndsWith("\r\nwords: 1234\r\nlinks: 56\r\n")) << page_->reportText();
    // The log stays off, so no log file appears in the data folder.
    EXPECT_FALSE(wxFileExists(data_ / "Klavo-log.txt"));
}

TEST_P(DebugPageTest, ButtonsFitTheWindow) {
    const wxRect area(wxPoint(0, 0), page_->GetClientSize());
    // 1901 is the check box and the other ids are buttons; each must lie wholly inside the page's
    // client area.
    for (int id : {1901, 1903, 1904, 1905, 1906}) {
        wxWindow* control = page_->FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_TRUE(area.Contains(control->GetRect())) << id << " " << control->GetLabel();
        // A best width at least as wide as the label's text means the label is not cut, in German
        // as well.
        EXPECT_GE(control->GetBestSize().x, control->GetTextExtent(control->GetLabel()).x)
            << control->GetLabel();
    }
}

TEST_P(DebugPageTest, LogFileSwitchFollowsAndSetsTheLogging) {
    auto* box = dynamic_cast<wxCheckBox*>(page_->FindWindow(1901));
    ASSERT_NE(box, nullptr);
    // Logging is off at the start, so the box starts unchecked.
    EXPECT_FALSE(box->GetValue());
    // click puts no state in the event, so the box's value is set before each click.
    box->SetValue(true);
    click(1901);
    EXPECT_TRUE(log_.enabled());
    // Switched on from the page, the log writes Klavo-log.txt in the data folder.
    EXPECT_EQ(log_.path(), data_ / "Klavo-log.txt");
    box->SetValue(false);
    click(1901);
    EXPECT_FALSE(log_.enabled());
    // Logging switched on elsewhere (-debug) shows when the page refreshes.
    log_.enable(true);
    page_->updatePage();
    EXPECT_TRUE(box->GetValue());
}

INSTANTIATE_TEST_SUITE_P(Languages, DebugPageTest, ::testing::Values("en", "de"));
