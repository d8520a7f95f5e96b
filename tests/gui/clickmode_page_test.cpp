// The Click mode page on a real keyboard window (X11 backend, under Xvfb):
// its controls stand in their order inside a settings window of the default
// size in every shipped language, and each control acts on the running
// keyboard at once.
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/access/access_modes.h"
#include "core/app/app_state.h"
#include "core/config/config_store.h"
#include "core/config/global_settings.h"
#include "core/input/key_press.h"
#include "core/keyboard/mirelboard.h"
#include "core/session/running_keyboard.h"
#include "core/text/text_manager.h"
#include "gui/app/mirel_app.h"
#include "gui/ui/settings/clickmode_page.h"
#include "gui/window/main_frame.h"
#include "platform/x11/x11_platform.h"
#include "support/temp_dir.h"
#include "x11_test_support.h"

namespace {

namespace xt = klavo::x11test;

// The default size of the settings window ("/UI/settingsx" ...).
constexpr int kSettingsWidth = 620;
constexpr int kSettingsHeight = 375;

// Drives both the GLib main context and wxWidgets' pending-event queue for about ms milliseconds:
// ms / 10 rounds, each draining every ready GLib source, then wx's pending events, then sleeping
// 10 ms. For example pump(500) runs 50 rounds, and any ms below 10 runs none.
void pump(int ms) {
    for (int i = 0; i < ms / 10; ++i) {
        while (g_main_context_iteration(nullptr, FALSE)) {}
        wxTheApp->ProcessPendingEvents();
        usleep(10000);
    }
}

// Each test builds its own keyboard window and settings window over a fresh Klavo.ini in a
// temporary data folder, and TearDown puts the shared application state and platform back.
class ClickmodePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ready_ is set only past the skip, so after a skip TearDown leaves alone a state that
        // SetUp never saved or changed.
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        ready_ = true;
        klavo::platform::install(klavo::platform::createX11Platform());
        // The whole application state is copied so TearDown can restore it after the data folder
        // is pointed at dir_.
        saved_ = appState();
        appState().appDir.clear();
        appState().dataDir = dir_.path();
        // Both run in SetUp, before open builds any window.
        ensureMemoryFileSystem();
        addBuiltInTranslations();
    }
    void TearDown() override {
        if (!ready_) return;
        // The windows go first, while the configuration, texts and platform they were built on
        // still exist; the platform is uninstalled last.
        close();
        store_.reset();
        appState() = saved_;
        klavo::platform::install(nullptr);
    }

    // The keyboard window on a Klavo.ini holding ini, and a settings window
    // of the default size with the page in its notebook.
    void open(const std::string& ini, const wxString& language = "en") {
        // prediction_enabled=0 is written ahead of the test's own lines in every file.
        ASSERT_TRUE(writeFile(dir_ / "Klavo.ini", "prediction_enabled=0\n" + ini));
        store_ = std::make_unique<ConfigStore>("Klavo", "Norvex", dir_ / "Klavo.ini");
        // The text manager is built for the requested language and handed to setTextManager before
        // any window, so the page's labels come out in that language; the layout test relies on
        // this for de and sl.
        texts_ = std::make_unique<TextManager>(language, dir_.path());
        setTextManager(texts_.get());
        keyboardWindow_ = new mainFrame(nullptr, wxID_ANY, "Klavo test", wxDefaultPosition, wxSize(600, 300));
        settings_ = new wxFrame(nullptr, wxID_ANY, "Klavo settings", wxDefaultPosition,
                                wxSize(kSettingsWidth, kSettingsHeight));
        auto* notebook = new wxNotebook(settings_, wxID_ANY);
        // The page is built against the keyboard window, which is how its controls reach the
        // running keyboard's settings and session.
        page_ = new settingsClickmodePanel(notebook, *keyboardWindow_);
        notebook->AddPage(page_, "Click mode");
        settings_->Show();
        // Half a second of pumping lets GTK realize and lay out the shown frame, so sizes and
        // positions read afterwards are the real ones.
        pump(500);
    }
    void close() {
        // Destroy only schedules deletion, so the pointers are cleared at once; a second close, as
        // in TearDown after a test's own close, then does nothing more.
        if (settings_) settings_->Destroy();
        if (keyboardWindow_) keyboardWindow_->Destroy();
        settings_ = nullptr;
        keyboardWindow_ = nullptr;
        page_ = nullptr;
        while (!wxTopLevelWindows.empty()) wxTheApp->ProcessIdle();
        // The idle loop above deletes the scheduled top-level windows; the text manager is dropped
        // only once none of them is left.
        setTextManager(nullptr);
        texts_.reset();
    }

    template <typename T>
    T* control(int id) {
        // FindWindow searches the page's children by id; a missing control, or one of another
        // type, gives nullptr and a non-fatal failure that names the id.
        T* c = dynamic_cast<T*>(page_->FindWindow(id));
        EXPECT_NE(c, nullptr) << "no control " << id;
        return c;
    }
    GlobalKeyboardSettings& globals() { return keyboardWindow_->keyboard()->globals(); }

    // What the toolkit delivers when the user works a control.
    void click(int id) {
        // The event goes through the control's own handler chain and runs synchronously, so the
        // page's reaction is complete when click returns.
        wxButton* b = control<wxButton>(id);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(b);
        b->ProcessWindowEvent(event);
    }
    void choose(int id, int item) {
        wxChoice* c = control<wxChoice>(id);
        // The selection is set on the control and also carried in the event, so a handler reading
        // either one sees the chosen item.
        c->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetEventObject(c);
        event.SetInt(item);
        c->ProcessWindowEvent(event);
    }
    void check(int id, bool on) {
        wxCheckBox* c = control<wxCheckBox>(id);
        c->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(c);
        event.SetInt(on);
        c->ProcessWindowEvent(event);
    }
    void select(int id) {
        wxRadioButton* r = control<wxRadioButton>(id);
        r->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(r);
        // Radio buttons fire with an int of 1, as for a button being turned on.
        event.SetInt(1);
        r->ProcessWindowEvent(event);
    }
    // The index the choice shows, used to check that a + or - button moved the list along.
    int shown(int choiceId) { return control<wxChoice>(choiceId)->GetSelection(); }
    // The mode radio buttons have ids 1401 to 1404 for modes 0 to 3; -1 means none of them is set.
    int selectedMode() {
        for (int mode = 0; mode < 4; ++mode)
            if (control<wxRadioButton>(1401 + mode)->GetValue()) return mode;
        return -1;
    }

    TempDir dir_;
    bool ready_ = false;
    AppState saved_;
    std::unique_ptr<ConfigStore> store_;
    std::unique_ptr<TextManager> texts_;
    mainFrame* keyboardWindow_ = nullptr;
    wxFrame* settings_ = nullptr;
    settingsClickmodePanel* page_ = nullptr;
};

// The languages are opened in turn within this one test, so each round closes its windows and
// drops the store before the next open.
TEST_F(ClickmodePageTest, ControlsStandInOrderInsideTheDefaultWindow) {
    // Rows from top to bottom; the controls of one row from left to right.
    const std::vector<std::vector<int>> rows = {
        {1401}, {1402}, {1405, 1406, 1407},       {1403}, {1408, 1409, 1410}, {1404}, {1413},
        {1415}, {1416}, {1420, 1421, 1418, 1419},
    };
    for (const char* language : {"en", "de", "sl"}) {
        SCOPED_TRACE(language);
        open("", language);
        // Positions are checked against the page's client area, the space the notebook leaves it
        // inside the default-sized window.
        const wxSize area = page_->GetClientSize();
        // Each row must start strictly below the lowest bottom of the row before it; the -1 lets
        // the first row start at y 0.
        int previousBottom = -1;
        for (const auto& row : rows) {
            // Likewise each control must start strictly right of its left neighbour's right edge;
            // the -1 admits x 0 for the first one.
            int previousRight = -1;
            int rowBottom = -1;
            for (int id : row) {
                wxWindow* c = page_->FindWindow(id);
                ASSERT_NE(c, nullptr) << id;
                const wxRect r = c->GetRect();
                EXPECT_GE(r.x, 0) << id;
                // GetRight is x + width - 1, so the last usable column is area.x - 1.
                EXPECT_LE(r.GetRight(), area.x - 1) << id << " is cut off on the right";
                EXPECT_LE(r.GetBottom(), area.y - 1) << id << " is cut off at the bottom";
                // Not squeezed by a page too small for it.
                EXPECT_GE(r.height, c->GetEffectiveMinSize().y) << id << " is squeezed";
                EXPECT_GE(r.width, c->GetEffectiveMinSize().x) << id << " is squeezed";
                EXPECT_GT(r.y, previousBottom) << id << " overlaps the row above";
                EXPECT_GT(r.x, previousRight) << id << " overlaps its left neighbour";
                previousRight = r.GetRight();
                // A row ends at its tallest control: the row 1405, 1406, 1407 ends where the
                // lowest of the three ends, and 1403 must start below that.
                rowBottom = std::max(rowBottom, r.GetBottom());
            }
            previousBottom = rowBottom;
        }
        // The delay rows stand indented under their radio buttons.
        EXPECT_GT(page_->FindWindow(1405)->GetRect().x, page_->FindWindow(1402)->GetRect().x + 8);
        EXPECT_GT(page_->FindWindow(1408)->GetRect().x, page_->FindWindow(1403)->GetRect().x + 8);
        close();
        store_.reset();
    }
}

// What a screen reader reads for a control.
std::string accessibleName(wxWindow* control) {
    // GetHandle gives the GtkWidget under the wx control, and ATK supplies its accessible object;
    // a missing object or name reads as an empty string, which fails any expected name.
    AtkObject* accessible = gtk_widget_get_accessible(control->GetHandle());
    const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
    return name ? name : "";
}

// Each delay choice and +/- button is named after its radio button and row label joined by a
// comma, so a screen reader tells the two delay rows apart.
TEST_F(ClickmodePageTest, ControlsWithoutTellingTextAreNamedForScreenReaders) {
    open("");
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {1405, "Dwell mode (Mouse pointer + auto click), Delay"},
        {1406, "Dwell mode (Mouse pointer + auto click), Delay -"},
        {1407, "Dwell mode (Mouse pointer + auto click), Delay +"},
        {1408, "Scanning mode (1 switch), Delay"},
        {1409, "Scanning mode (1 switch), Delay -"},
        {1410, "Scanning mode (1 switch), Delay +"},
        {1421, "Play click sound"},
        {1418, "Please select audio file"},
        {1419, "Play click sound: Test"},
    };
    for (const auto& c : cases) EXPECT_EQ(accessibleName(page_->FindWindow(c.id)), c.name) << c.id;
}

TEST_F(ClickmodePageTest, ShowsTheKeyboardsValues) {
    // The ini sets every value the page shows: touchscreen, autorepeat and playsound are on, and
    // shifted_on_rightclick is off.
    open(
        "clickmode=2\ndwelldelayms=1200\nscanautodelayms=300\ntouchscreen=1\nautorepeat=1\n"
        "shifted_on_rightclick=0\nplaysound=1\nclicksoundmode=4\n");
    EXPECT_EQ(selectedMode(), 2);
    EXPECT_EQ(control<wxChoice>(1405)->GetStringSelection(), "1.50 sec");  // 1200 ms is used as 1500
    EXPECT_EQ(control<wxChoice>(1408)->GetStringSelection(), "0.3 sec");
    EXPECT_TRUE(control<wxCheckBox>(1413)->GetValue());
    EXPECT_TRUE(control<wxCheckBox>(1415)->GetValue());
    EXPECT_FALSE(control<wxCheckBox>(1416)->GetValue());
    EXPECT_TRUE(control<wxCheckBox>(1420)->GetValue());
    EXPECT_EQ(control<wxChoice>(1421)->GetStringSelection(), "Click 4");

    // Changed elsewhere (the keyboard's own keys, a remote command): the
    // update shows the new values.
    globals().clickMode = 3;
    globals().touchScreen = false;
    // updatePage reads the keyboard's globals into the controls again; until then the page still
    // shows mode 2.
    page_->updatePage();
    EXPECT_EQ(selectedMode(), 3);
    EXPECT_FALSE(control<wxCheckBox>(1413)->GetValue());
}

TEST_F(ClickmodePageTest, EveryControlActsOnTheKeyboardAtOnce) {
    // The test starts in mode 0 with a dwell delay of 150 ms, a scan delay of 1800 ms and click
    // sound 1, so each step below is a visible change.
    open("clickmode=0\ndwelldelayms=150\nscanautodelayms=1800\nclicksoundmode=1\n");
    RunningKeyboard& session = keyboardWindow_->session();

    // Mode 1 starts the dwell timer; mode 2 then starts the scan timer and stops the dwell one, so
    // only the chosen mode's timer runs.
    select(1402);
    EXPECT_EQ(globals().clickMode, 1);
    EXPECT_TRUE(session.access().dwellTimerExists());
    select(1403);
    EXPECT_EQ(globals().clickMode, 2);
    EXPECT_TRUE(session.access().scanTimerExists());
    EXPECT_FALSE(session.access().dwellTimerExists());

    // Dwell time: "-" twice stops at 0.10 sec; the choice follows.
    click(1406);
    click(1406);
    EXPECT_EQ(globals().dwellDelayMs, 100);
    // Index 0 of the dwell list is 0.10 sec, and one + from there gives 150 ms.
    EXPECT_EQ(shown(1405), 0);
    click(1407);
    EXPECT_EQ(globals().dwellDelayMs, 150);
    // Item 19, the last of the dwell list, is 5000 ms; a + at the top leaves both the value and
    // the choice unchanged.
    choose(1405, 19);
    EXPECT_EQ(globals().dwellDelayMs, 5000);
    click(1407);
    EXPECT_EQ(globals().dwellDelayMs, 5000);
    EXPECT_EQ(shown(1405), 19);

    // Scanning step: the other row's buttons, the other list.
    click(1410);
    // From 1800 ms the first + reaches 2000 ms, item 10 and the top of the scan list, and the
    // second + stays there.
    click(1410);
    EXPECT_EQ(globals().scanAutoDelayMs, 2000);
    EXPECT_EQ(shown(1408), 10);
    click(1409);
    EXPECT_EQ(globals().scanAutoDelayMs, 1800);
    // Item 0 of the scan list is 300 ms, while the dwell delay keeps its 5000 ms, so the two rows
    // write separate settings.
    choose(1408, 0);
    EXPECT_EQ(globals().scanAutoDelayMs, 300);
    EXPECT_EQ(globals().dwellDelayMs, 5000);

    // Each check box is paired with a pointer to the GlobalKeyboardSettings member it sets, and
    // each box is switched on and then off, so both directions are checked whatever the starting
    // value.
    const struct {
        int id;
        bool GlobalKeyboardSettings::*value;
    } boxes[] = {{1413, &GlobalKeyboardSettings::touchScreen},
                 {1415, &GlobalKeyboardSettings::autoRepeat},
                 {1416, &GlobalKeyboardSettings::shiftedOnRightClick},
                 {1420, &GlobalKeyboardSettings::playSound}};
    for (const auto& box : boxes) {
        check(box.id, true);
        EXPECT_TRUE(globals().*(box.value)) << box.id;
        check(box.id, false);
        EXPECT_FALSE(globals().*(box.value)) << box.id;
    }

    // The sound is loaded as it is chosen; the click mode stays.
    choose(1421, 3);
    EXPECT_EQ(globals().clickSoundMode, 3);
    // The session's key press already holds sound 3, so choosing the item loads it without a
    // separate apply.
    EXPECT_EQ(session.keyPress().clickSound().mode(), 3);
    EXPECT_EQ(globals().clickMode, 2);
}

}  // namespace
