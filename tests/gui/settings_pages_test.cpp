// The Visual and Layout pages on a real display with a real keyboard window:
// they fit the settings window in English and in German, every small button
// says what it changes, and a click reaches the running keyboard.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "core/app/app_state.h"
#include "core/keyboard/mirelboard.h"
#include "gui/app/mirel_app.h"
#include "gui/ui/settings/layout_page.h"
#include "gui/ui/settings/visual_page.h"
#include "gui/window/main_frame.h"
#include "platform/x11/x11_platform.h"
#include "support/scoped_texts.h"
#include "x11_test_support.h"

namespace {

namespace xt = klavo::x11test;

// The settings window's size; a window manager takes up to this much of it
// for the title bar and the borders.
const wxSize kSettingsWindow(620, 375);
// Taken off kSettingsWindow at SetUp, this leaves a client area of 620-16 by 375-40, that is 604
// by 335, the room a page gets when a window manager takes the most for its decoration.
const wxSize kDecoration(16, 40);

// Each test runs with a language code as its parameter and gets a fresh keyboard window and a
// settings frame whose notebook holds the Visual and Layout pages, both tied to that keyboard.
class SettingsPagesTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        // SetUp changes the global app state, so a copy is kept for TearDown to put back.
        savedState_ = appState();
        if (!klavo::platform::installed()) klavo::platform::install(klavo::platform::createX11Platform());
        appState().appDir.clear();
        appState().dataDir.clear();
        appState().screenDpi = 96;
        appState().virtualScreen = klavo::platform::get().windows().primaryScreen();
        // The texts are installed before any window is made, so labels, and with them the sizers'
        // minimum sizes, come out in the language under test.
        texts_ = std::make_unique<ScopedTexts>(GetParam());

        keyboard_ = new mainFrame(nullptr, wxID_ANY, "Klavo", wxDefaultPosition, wxDefaultSize);
        settings_ = new wxFrame(nullptr, wxID_ANY, "Settings");
        auto* panel = new wxPanel(settings_);
        auto* notebook = new wxNotebook(panel, wxID_ANY);
        // Both pages are given the keyboard window by reference, so it has to exist first; their
        // clicks act on board().
        visual_ = new settingsVisualFrame(notebook, *keyboard_);
        layout_ = new settingsLayoutFrame(notebook, *keyboard_);
        notebook->AddPage(visual_, "Visual");
        notebook->AddPage(layout_, "Layout");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(notebook, 1, wxEXPAND);
        panel->SetSizer(sizer);
        // Sized before Show and laid out after it, so each page has its final client size when
        // PagesFitTheSettingsWindow reads it.
        settings_->SetClientSize(kSettingsWindow - kDecoration);
        settings_->Show();
        settings_->Layout();
        panel->Layout();
    }
    void TearDown() override {
        // The settings window, whose pages were given the keyboard, goes before the keyboard;
        // pending events are then processed so the deferred deletions of the top-level windows
        // happen before the app state is restored.
        if (settings_) settings_->Destroy();
        if (keyboard_) keyboard_->Destroy();
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        texts_.reset();
        appState() = savedState_;
    }

    template <typename T>
    T* control(wxWindow* page, int id) {
        // A missing id or a control of another type gives a failed expectation and null, which
        // click and choose check before use.
        T* c = dynamic_cast<T*>(page->FindWindow(id));
        EXPECT_NE(c, nullptr) << "no control " << id;
        return c;
    }
    void click(wxWindow* page, int id) {
        wxButton* button = control<wxButton>(page, id);
        if (!button) return;
        // The button's event goes straight to its handler, as a click would send it, without a
        // pointer or a window manager.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void choose(wxWindow* page, int id) {
        wxRadioButton* radio = control<wxRadioButton>(page, id);
        if (!radio) return;
        // The value is set before the event is sent, so a handler that reads the radio button sees
        // it chosen.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    Mirelboard& board() { return *keyboard_->keyboard(); }
    // The name the accessibility layer gives a control.
    static wxString accessibleName(wxWindow* control) {
        if (!control) return wxString();
        // On GTK the handle is the widget, and ATK holds the name a screen reader reads; no
        // accessible object or no name gives an empty string.
        AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(control->GetHandle()));
        const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
        return name ? wxString::FromUTF8(name) : wxString();
    }

    AppState savedState_;
    std::unique_ptr<ScopedTexts> texts_;
    mainFrame* keyboard_ = nullptr;
    wxFrame* settings_ = nullptr;
    settingsVisualFrame* visual_ = nullptr;
    settingsLayoutFrame* layout_ = nullptr;
};

TEST_P(SettingsPagesTest, PagesFitTheSettingsWindow) {
    const std::pair<wxWindow*, const char*> pages[] = {{visual_, "Visual"}, {layout_, "Layout"}};
    for (const auto& [page, name] : pages) {
        // A page fits when its sizer's minimum size is no larger than its client size in either
        // direction.
        const wxSize need = page->GetSizer()->GetMinSize();
        const wxSize have = page->GetClientSize();
        EXPECT_LE(need.x, have.x) << name;
        EXPECT_LE(need.y, have.y) << name;
    }
}

TEST_P(SettingsPagesTest, EverySmallButtonSaysWhatItChanges) {
    int buttons = 0;
    for (wxWindow* page : {static_cast<wxWindow*>(visual_), static_cast<wxWindow*>(layout_)}) {
        for (wxWindow* child : page->GetChildren()) {
            auto* button = dynamic_cast<wxButton*>(child);
            if (!button) continue;
            ++buttons;
            // "Size -": the row's name, then the button's own text, as the
            // name a screen reader reads.
            const wxString name = accessibleName(button);
            // For a "-" button in the Size row the name is "Size -": it ends in a space and the
            // label, is longer than both so a row name comes first, and the tooltip says the same.
            EXPECT_TRUE(name.EndsWith(" " + button->GetLabel())) << name;
            EXPECT_GT(name.length(), button->GetLabel().length() + 1) << name;
            EXPECT_EQ(button->GetToolTipText(), name);
        }
    }
    // 4 + 7 * 2 + 2 = 20 buttons over both pages.
    EXPECT_EQ(buttons, 4 + 7 * 2 + 2);  // four arrows, seven "-"/"+" pairs, the layout pair
    // The lists and the quick-move box without text are named too.
    for (int id : {1003, 1006}) EXPECT_FALSE(accessibleName(visual_->FindWindow(id)).empty()) << id;
    for (int id : {1105, 1111}) EXPECT_FALSE(accessibleName(layout_->FindWindow(id)).empty()) << id;
}

TEST_P(SettingsPagesTest, SizeButtonsReachTheKeyboard) {
    const double before = board().scaleX();
    click(visual_, 1004);  // size "-"
    // One size step moves scaleX by exactly 1.
    EXPECT_DOUBLE_EQ(board().scaleX(), before - 1);
    click(visual_, 1005);  // size "+"
    EXPECT_DOUBLE_EQ(board().scaleX(), before);

    const int transparency = board().profile().transparency;
    click(visual_, 1025);  // transparency "+"
    // A transparency step is 10, and 1024 takes it back to where it was.
    EXPECT_EQ(board().profile().transparency, transparency + 10);
    click(visual_, 1024);
    EXPECT_EQ(board().profile().transparency, transparency);
}

TEST_P(SettingsPagesTest, PredictionKeysAtTheLeftDisableTheirBoxes) {
    choose(layout_, 1102);  // top
    // The top choice stores 1 as the position; the left choice, 1104, stores 3.
    EXPECT_EQ(board().profile().predictionPos, 1);
    wxCheckBox* language = control<wxCheckBox>(layout_, 1110);
    wxCheckBox* characters = control<wxCheckBox>(layout_, 1113);
    ASSERT_TRUE(language && characters);
    EXPECT_TRUE(language->IsEnabled());
    EXPECT_TRUE(characters->IsEnabled());

    choose(layout_, 1104);  // left
    EXPECT_EQ(board().profile().predictionPos, 3);
    // Keys at the left set LF_PRED_LEFT among the effective flags and switch off both boxes.
    EXPECT_TRUE(board().effectiveFlags() & LF_PRED_LEFT);
    EXPECT_FALSE(language->IsEnabled());
    EXPECT_FALSE(characters->IsEnabled());
}

// Every test runs once in English and once in German.
INSTANTIATE_TEST_SUITE_P(Languages, SettingsPagesTest, ::testing::Values("en", "de"));

}  // namespace
