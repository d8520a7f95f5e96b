// The Word prediction and Text macros pages on a real display with a real
// keyboard window: they fit the settings window in English and in German,
// their controls reach the running word prediction and macro list, and a
// macro text too long to type is refused with a message while the fields
// keep what the user typed.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/app/app_state.h"
#include "core/input/keyboard_words.h"
#include "core/keyboard/mirelboard.h"
#include "gui/ui/settings/macros_page.h"
#include "gui/ui/settings/wordprediction_page.h"
#include "gui/window/main_frame.h"
#include "platform/x11/x11_platform.h"
#include "support/scoped_texts.h"
#include "x11_test_support.h"

namespace {

namespace xt = klavo::x11test;

// Outer size of the settings window; the fixture subtracts kDecoration from it to get the client
// area the pages must fit, 620x375 minus 16x40 giving 604x335.
const wxSize kSettingsWindow(620, 375);
const wxSize kDecoration(16, 40);

class WordMacroPagesTest : public ::testing::TestWithParam<const char*> {
protected:
    // Skips without a display before anything is touched, so TearDown finds null windows and
    // leaves the app state alone. The state is copied first so TearDown can put back every field
    // changed here. The X11 platform is installed only once per process.
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        savedState_ = appState();
        if (!klavo::platform::installed()) klavo::platform::install(klavo::platform::createX11Platform());
        appState().appDir.clear();
        appState().dataDir.clear();
        appState().screenDpi = 96;
        appState().virtualScreen = klavo::platform::get().windows().primaryScreen();
        // Loads the texts of the language this instance runs with ("en" or "de"), so every label
        // and the fit check below use that language.
        texts_ = std::make_unique<ScopedTexts>(GetParam());

        // Both pages are built against a real keyboard window and read and write its word
        // prediction and macro list. They sit in a notebook under a panel, and the frame is shown
        // and laid out before any test, so client sizes are real.
        keyboard_ = new mainFrame(nullptr, wxID_ANY, "Klavo", wxDefaultPosition, wxDefaultSize);
        settings_ = new wxFrame(nullptr, wxID_ANY, "Settings");
        auto* panel = new wxPanel(settings_);
        auto* notebook = new wxNotebook(panel, wxID_ANY);
        prediction_ = new settingsWordpredictionPanel(notebook, *keyboard_);
        macros_ = new settingsMacroKeysPanel(notebook, *keyboard_);
        notebook->AddPage(prediction_, "Word prediction");
        notebook->AddPage(macros_, "Text macros");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(notebook, 1, wxEXPAND);
        panel->SetSizer(sizer);
        settings_->SetClientSize(kSettingsWindow - kDecoration);
        settings_->Show();
        settings_->Layout();
        panel->Layout();
        // Messages the macros page would show are collected in messages_ instead; TearDown clears
        // the sink before the fixture, which the lambda captures, goes away.
        settingsMacroKeysPanel::setMessageSinkForTests([this](const wxString& m) { messages_.push_back(m); });
    }
    // The sink is cleared first and pending events are handled while the texts and saved app state
    // are still in place; only then are those put back.
    void TearDown() override {
        settingsMacroKeysPanel::setMessageSinkForTests(nullptr);
        if (settings_) settings_->Destroy();
        if (keyboard_) keyboard_->Destroy();
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        texts_.reset();
        appState() = savedState_;
    }

    // Finds a control by id on a page. A missing or wrongly typed control fails the test through
    // EXPECT and yields null, which the helpers below check for before acting.
    template <typename T>
    T* control(wxWindow* page, int id) {
        T* c = dynamic_cast<T*>(page->FindWindow(id));
        EXPECT_NE(c, nullptr) << "no control " << id;
        return c;
    }
    // Each helper sets the control's value and then sends the matching command event through the
    // control's own handler, since setting a value alone sends no event; the page reacts as it
    // would to a user.
    void click(int id) {
        wxButton* button = control<wxButton>(macros_, id);
        if (!button) return;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void toggle(wxWindow* page, int id, bool on) {
        wxCheckBox* box = control<wxCheckBox>(page, id);
        if (!box) return;
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(on ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void choose(int id, int item) {
        wxRadioBox* radio = control<wxRadioBox>(prediction_, id);
        if (!radio) return;
        radio->SetSelection(item);
        wxCommandEvent event(wxEVT_RADIOBOX, id);
        event.SetEventObject(radio);
        event.SetInt(item);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    // Control 1806 is the macro list box; selecting an item loads that macro into the edit fields.
    void select(int item) {
        wxListBox* list = control<wxListBox>(macros_, 1806);
        if (!list) return;
        list->SetSelection(item);
        wxCommandEvent event(wxEVT_LISTBOX, 1806);
        event.SetEventObject(list);
        event.SetInt(item);
        list->GetEventHandler()->ProcessEvent(event);
    }
    wxTextCtrl* field(int id) { return control<wxTextCtrl>(macros_, id); }
    KeyboardWords& words() { return *keyboard_->words(); }

    AppState savedState_;
    std::unique_ptr<ScopedTexts> texts_;
    mainFrame* keyboard_ = nullptr;
    wxFrame* settings_ = nullptr;
    settingsWordpredictionPanel* prediction_ = nullptr;
    settingsMacroKeysPanel* macros_ = nullptr;
    std::vector<wxString> messages_;
};

// A page fits when its sizer's minimum size is no larger than its client size on either axis;
// longer German labels are what this guards against.
TEST_P(WordMacroPagesTest, PagesFitTheSettingsWindow) {
    for (wxWindow* page : {static_cast<wxWindow*>(prediction_), static_cast<wxWindow*>(macros_)}) {
        const wxSize need = page->GetSizer()->GetMinSize();
        const wxSize have = page->GetClientSize();
        EXPECT_LE(need.x, have.x) << page->GetClassInfo()->GetClassName();
        EXPECT_LE(need.y, have.y) << page->GetClassInfo()->GetClassName();
    }
}

// Control 1301 sets the selection mode and 1302 the sort mode; each is checked on the running
// prediction, not on the page.
TEST_P(WordMacroPagesTest, PredictionControlsReachTheRunningPrediction) {
    ASSERT_NE(keyboard_->words(), nullptr);
    ASSERT_NE(words().prediction(), nullptr);
    choose(1301, 2);
    EXPECT_EQ(words().prediction()->getSelectionMode(), 2);
    choose(1302, 1);
    EXPECT_EQ(words().prediction()->getSortMode(), 1);

    wxCheckBox* remove = control<wxCheckBox>(prediction_, 1305);
    ASSERT_NE(remove, nullptr);
    // Turning 1304 off clears autoSpace in the keyboard's globals and disables 1305, which depends
    // on it; turning it on enables 1305 again.
    toggle(prediction_, 1304, false);
    EXPECT_FALSE(keyboard_->keyboard()->globals().autoSpace);
    EXPECT_FALSE(remove->IsEnabled());
    toggle(prediction_, 1304, true);
    EXPECT_TRUE(remove->IsEnabled());
    toggle(prediction_, 1307, false);
    EXPECT_FALSE(keyboard_->keyboard()->globals().obeyCapitalMacroKey);

    // Password fields: skipped unless switched off.
    wxCheckBox* passwords = control<wxCheckBox>(prediction_, 1310);
    ASSERT_NE(passwords, nullptr);
    // The box starts checked. After switching skipping back on in the prediction itself,
    // updatePage must show that value, so the page reads from the prediction rather than keeping
    // its own copy.
    EXPECT_TRUE(passwords->GetValue());
    toggle(prediction_, 1310, false);
    EXPECT_FALSE(words().prediction()->skipsPasswordFields());
    words().prediction()->setSkipPasswordFields(true);
    prediction_->updatePage();
    EXPECT_TRUE(passwords->GetValue());
}

TEST_P(WordMacroPagesTest, ApplyResetAndClear) {
    ASSERT_NE(words().macros(), nullptr);
    // Macro 3 is edited through label 1807, text 1808 and the boxes 1809 and 1810; button 1803
    // resets, 1804 applies, 1802 clears.
    select(3);
    field(1807)->ChangeValue("Sig");
    field(1808)->ChangeValue("Regards\nAnna");
    toggle(macros_, 1809, false);
    toggle(macros_, 1810, true);
    // Reset drops the edits.
    click(1803);
    EXPECT_EQ(field(1807)->GetValue(), MacroKeyList::defaultLabel(3));
    EXPECT_EQ(field(1808)->GetValue(), "");

    field(1807)->ChangeValue("Sig");
    field(1808)->ChangeValue("Regards\nAnna");
    toggle(macros_, 1809, false);
    toggle(macros_, 1810, true);
    // Apply stores label, text and both flags in the macro list and renames entry 3 in the list
    // box.
    click(1804);
    const MacroKey* stored = words().macros()->getRecord(3);
    EXPECT_EQ(stored->label, "Sig");
    EXPECT_EQ(stored->text, "Regards\nAnna");
    EXPECT_FALSE(stored->autospace);
    EXPECT_TRUE(stored->autoswitchback);
    EXPECT_EQ(control<wxListBox>(macros_, 1806)->GetString(3), "Sig");

    // Clear fills the fields with a fresh macro but stores nothing.
    click(1802);
    // A fresh macro has the default label, no text, 1809 checked and 1810 unchecked.
    EXPECT_EQ(field(1807)->GetValue(), MacroKeyList::defaultLabel(3));
    EXPECT_EQ(field(1808)->GetValue(), "");
    EXPECT_TRUE(control<wxCheckBox>(macros_, 1809)->GetValue());
    EXPECT_FALSE(control<wxCheckBox>(macros_, 1810)->GetValue());
    EXPECT_EQ(words().macros()->getText(3), "Regards\nAnna");
    // Another macro and back shows the stored one.
    select(0);
    select(3);
    EXPECT_EQ(field(1807)->GetValue(), "Sig");
    EXPECT_TRUE(messages_.empty());
}

// 100000 characters without blanks; the clock starts before the text reaches the field, so the
// time includes filling the field and the refused apply.
TEST_P(WordMacroPagesTest, PastedHugeTextIsRefusedAndKeptInTheField) {
    select(1);
    // One block without blanks: the hardest text to lay out.
    const wxString huge(wxUniChar('w'), 100000);
    const auto before = std::chrono::steady_clock::now();
    field(1807)->ChangeValue("Huge");
    field(1808)->ChangeValue(huge);
    wxYield();
    click(1804);
    // The field shows it without holding up the program (word wrapping took
    // the toolkit over 20 seconds for it).
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    // Exactly one message, naming the text's length, so the user sees why nothing was stored.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].Find("100000"), wxNOT_FOUND) << messages_[0];
    // Nothing stored, nothing of the user's text lost.
    EXPECT_EQ(words().macros()->getLabel(1), MacroKeyList::defaultLabel(1));
    EXPECT_EQ(words().macros()->getText(1), "");
    EXPECT_EQ(field(1808)->GetValue().length(), 100000u);
    EXPECT_EQ(field(1807)->GetValue(), "Huge");

    // Shortened to the limit, it is stored.
    field(1808)->ChangeValue(huge.Left(MacroKeyList::kMaxTextLength));
    click(1804);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(words().macros()->getText(1).length(), MacroKeyList::kMaxTextLength);
    EXPECT_EQ(words().macros()->getLabel(1), "Huge");
}

// Every test runs once in English and once in German.
INSTANTIATE_TEST_SUITE_P(Languages, WordMacroPagesTest, ::testing::Values("en", "de"));

}  // namespace
