// The Misc page's "Start Klavo when I log in": the box shows what the
// user's autostart folder holds and changes it; it is not made on the
// log-on screen.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

#include <memory>

#include "core/app/app_state.h"
#include "gui/ui/settings/misc_page.h"
#include "gui/window/main_frame.h"
#include "platform/x11/x11_platform.h"
#include "support/scoped_env.h"
#include "support/scoped_texts.h"
#include "support/temp_dir.h"
#include "x11_test_support.h"

namespace {

namespace xt = klavo::x11test;

constexpr int kAutostartId = 1512;

class AutostartBoxTest : public ::testing::Test {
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
    }
    void TearDown() override {
        holder_.reset();
        if (keyboard_) keyboard_->Destroy();
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        appState() = savedState_;
    }
    // The box of a Misc page made now, or null.
    wxCheckBox* autostartBox(bool onLogonScreen) {
        appState().onLogonScreen = onLogonScreen;
        if (!keyboard_)
            keyboard_ = new mainFrame(nullptr, wxID_ANY, "Klavo", wxDefaultPosition, wxDefaultSize);
        holder_.reset(new wxFrame(nullptr, wxID_ANY, "Settings"));
        page_ = new settingsMiscPanel(holder_.get(), *keyboard_);
        return dynamic_cast<wxCheckBox*>(page_->FindWindow(kAutostartId));
    }
    // What a click on the box does.
    static void click(wxCheckBox* box) {
        box->SetValue(!box->GetValue());
        wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
        e.SetEventObject(box);
        e.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(e);
    }

    TempDir config_;
    ScopedEnv env_{"XDG_CONFIG_HOME", config_.path().ToStdString().c_str()};
    wxString entry_ = config_ / "autostart/klavo.desktop";
    AppState savedState_;
    TempDir data_;
    ScopedTexts texts_{"en"};
    mainFrame* keyboard_ = nullptr;
    std::unique_ptr<wxFrame> holder_;
    settingsMiscPanel* page_ = nullptr;
};

TEST_F(AutostartBoxTest, ClicksWriteAndRemoveTheEntry) {
    wxCheckBox* box = autostartBox(false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel(), "Start Klavo when I log in");
    EXPECT_FALSE(box->GetValue());

    click(box);
    EXPECT_TRUE(box->GetValue());
    ASSERT_TRUE(wxFileExists(entry_));
    const std::string program = klavo::platform::get().system().programPath();
    EXPECT_NE(readFile(entry_).find("\nExec=" + program + "\n"), std::string::npos) << readFile(entry_);

    click(box);
    EXPECT_FALSE(box->GetValue());
    EXPECT_FALSE(wxFileExists(entry_));
}

TEST_F(AutostartBoxTest, ShowsWhatTheFolderHolds) {
    wxCheckBox* box = autostartBox(false);
    ASSERT_NE(box, nullptr);
    config_.mkdir("autostart");
    ASSERT_TRUE(writeFile(entry_, "[Desktop Entry]\nType=Application\nName=Klavo\nExec=klavo\n"));
    page_->updatePage();
    EXPECT_TRUE(box->GetValue());
    // Switched off in the desktop's session settings.
    ASSERT_TRUE(
        writeFile(entry_, "[Desktop Entry]\nType=Application\nName=Klavo\nExec=klavo\nHidden=true\n"));
    page_->updatePage();
    EXPECT_FALSE(box->GetValue());
}

TEST_F(AutostartBoxTest, NotOnTheLogonScreen) { EXPECT_EQ(autostartBox(true), nullptr); }

}  // namespace
