// The keyboard window on the log-on screen (no settings windows, close
// requests refused, a forced close kept), and the Misc page's log-on switch,
// present only where the greeter is installed.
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

constexpr int kLogonModeId = 1507;

class LogonScreenGuiTest : public ::testing::Test {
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
        if (keyboard_) keyboard_->Destroy();
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        appState() = savedState_;
    }
    void makeKeyboard(bool onLogonScreen) {
        appState().onLogonScreen = onLogonScreen;
        keyboard_ = new mainFrame(nullptr, wxID_ANY, "Klavo", wxDefaultPosition, wxDefaultSize);
    }
    // The log-on switch of a Misc page made now, or null.
    wxCheckBox* logonSwitch(std::unique_ptr<wxFrame>& holder) {
        holder.reset(new wxFrame(nullptr, wxID_ANY, "Settings"));
        auto* page = new settingsMiscPanel(holder.get(), *keyboard_);
        return dynamic_cast<wxCheckBox*>(page->FindWindow(kLogonModeId));
    }

    AppState savedState_;
    TempDir data_;
    ScopedTexts texts_{"en"};
    mainFrame* keyboard_ = nullptr;
};

TEST_F(LogonScreenGuiTest, NoSettingsWindowsAndCloseRequestsRefused) {
    makeKeyboard(true);
    EXPECT_EQ(keyboard_->settings(), nullptr);
    EXPECT_EQ(keyboard_->settingsEx(), nullptr);
    // The gear key's and the "showsettings" command's way: nothing happens.
    keyboard_->toggleSettings();
    keyboard_->showSettings();
    EXPECT_FALSE(keyboard_->Close());
    EXPECT_FALSE(keyboard_->IsBeingDeleted());
    // The signal's way closes by force.
    EXPECT_TRUE(keyboard_->Close(true));
}

TEST_F(LogonScreenGuiTest, AnOrdinaryUsersCloseRequestIsTaken) {
    makeKeyboard(false);
    EXPECT_NE(keyboard_->settings(), nullptr);
    EXPECT_TRUE(keyboard_->Close());
}

TEST_F(LogonScreenGuiTest, MiscPageHasTheSwitchOnlyWhereTheGreeterIsInstalled) {
    makeKeyboard(false);
    TempDir t;
    const std::string conf = (t / "lightdm-gtk-greeter.conf").ToStdString();
    ScopedEnv env("KLAVO_GREETER_CONF", conf.c_str());
    std::unique_ptr<wxFrame> holder;
    if (!wxFileExists("/usr/sbin/lightdm-gtk-greeter")) {
        EXPECT_EQ(logonSwitch(holder), nullptr);
    }

    const std::string program = klavo::platform::get().system().programPath();
    ASSERT_TRUE(writeFile(conf, "[greeter]\nkeyboard=" + program + "\n"));
    wxCheckBox* box = logonSwitch(holder);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel(), "Use Klavo on the log-on screen");
    EXPECT_TRUE(box->GetValue());
    ASSERT_TRUE(writeFile(conf, "[greeter]\nkeyboard=onboard\n"));
    static_cast<settingsMiscPanel*>(box->GetParent())->updatePage();
    EXPECT_FALSE(box->GetValue());
}

}  // namespace
