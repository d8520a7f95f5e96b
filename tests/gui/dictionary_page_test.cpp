// The Dictionary page on a real display with a real keyboard window and a
// real dictionary file: it fits the settings window, its letter buttons
// follow the dictionary's groups, and deleting and correcting words act on
// the running word prediction at once.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/prediction/prediction_test_support.h"
#include "gui/ui/settings/dictionary_page.h"
#include "gui/window/main_frame.h"
#include "platform/x11/x11_platform.h"
#include "support/scoped_texts.h"
#include "x11_test_support.h"

namespace {

namespace xt = klavo::x11test;
using namespace predtest;

// The default settings window; less kDecoration for the frame, its client area is 604 by 335.
const wxSize kSettingsWindow(620, 375);
const wxSize kDecoration(16, 40);

// Control ids of the page: letter buttons count up from kLetterPanel on the panel and from
// kLetterNotebook in the notebook, one id per group with @ first.
enum {
    kLetterPanel = 1500,
    kLetterNotebook = 1530,
    kWordList = 1660,
    kField = 1665,
    kDelete = 1654,
    kApply = 1655
};

class DictionaryPageTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        savedState_ = appState();
        if (!klavo::platform::installed()) klavo::platform::install(klavo::platform::createX11Platform());
        folders_ = std::make_unique<Folders>();
        appState().screenDpi = 96;
        appState().virtualScreen = klavo::platform::get().windows().primaryScreen();
        texts_ = std::make_unique<ScopedTexts>(GetParam());
        // The delete confirmation is answered yes without a dialog, and each time it is asked
        // questions_ grows by one.
        settingsWordDictionaryPanel::setDeleteAnswerForTests([this] {
            ++questions_;
            return true;
        });
    }
    // The keyboard and the page over a dictionary of these words and groups.
    void open(const std::vector<WordRow>& words, const std::vector<std::string>& letterRows = {}) {
        // Each test writes its own dictionary before the keyboard is built, so the keyboard's
        // prediction opens exactly these words.
        writeDictionary(folders_->data("en"), "en", words);
        // Extra groups go into the info table as 'letter' rows; with none, the page uses its
        // built-in letters.
        if (!letterRows.empty()) {
            RawDb db(folders_->data("en"), "en");
            for (const std::string& g : letterRows)
                db.exec("INSERT INTO info VALUES('letter', " + sq(g) + ")");
        }
        keyboard_ = new mainFrame(nullptr, wxID_ANY, "Klavo", wxDefaultPosition, wxDefaultSize);
        settings_ = new wxFrame(nullptr, wxID_ANY, "Settings");
        auto* panel = new wxPanel(settings_);
        auto* notebook = new wxNotebook(panel, wxID_ANY);
        page_ = new settingsWordDictionaryPanel(notebook, *keyboard_);
        notebook->AddPage(page_, "Dictionary");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(notebook, 1, wxEXPAND);
        panel->SetSizer(sizer);
        // The client area becomes 620 - 16 by 375 - 40, that is 604 by 335.
        settings_->SetClientSize(kSettingsWindow - kDecoration);
        settings_->Show();
        settings_->Layout();
        panel->Layout();
    }
    void TearDown() override {
        // The delete hook is cleared first, so no later test answers through a lambda that
        // captured this fixture.
        settingsWordDictionaryPanel::setDeleteAnswerForTests(nullptr);
        if (settings_) settings_->Destroy();
        if (keyboard_) keyboard_->Destroy();
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        texts_.reset();
        folders_.reset();
        // Nothing was saved after a skip, so the state is left as it is.
        if (!IsSkipped()) appState() = savedState_;
    }

    template <typename T>
    T* control(int id) {
        T* c = dynamic_cast<T*>(page_->FindWindow(id));
        EXPECT_NE(c, nullptr) << "no control " << id;
        return c;
    }
    void click(int id) {
        wxButton* button = control<wxButton>(id);
        // control has already recorded the failure; returning skips the event for a missing
        // button.
        if (!button) return;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void select(const wxString& word) {
        wxListBox* list = control<wxListBox>(kWordList);
        // The search is case sensitive; an ASSERT in this void helper ends only select, not the
        // test.
        const int i = list->FindString(word, true);
        ASSERT_NE(i, wxNOT_FOUND) << word;
        list->SetSelection(i);
        wxCommandEvent event(wxEVT_LISTBOX, kWordList);
        event.SetEventObject(list);
        event.SetInt(i);
        list->GetEventHandler()->ProcessEvent(event);
    }
    std::vector<std::string> listed() {
        std::vector<std::string> words;
        for (const wxString& w : control<wxListBox>(kWordList)->GetStrings())
            words.push_back(w.ToStdString());
        return words;
    }
    std::vector<std::string> proposals(const wxString& prefix) {
        // At most 5 proposals for the prefix, as UTF-8 strings so they compare with plain
        // literals.
        return utf8(keyboard_->words()->prediction()->getProposals(prefix, 5));
    }

    AppState savedState_;
    std::unique_ptr<Folders> folders_;
    std::unique_ptr<ScopedTexts> texts_;
    mainFrame* keyboard_ = nullptr;
    wxFrame* settings_ = nullptr;
    settingsWordDictionaryPanel* page_ = nullptr;
    int questions_ = 0;
};

TEST_P(DictionaryPageTest, FitsTheSettingsWindowWithItsBuiltInLetters) {
    open({{1, "haus", 1, 5}});
    // The sizer's minimum is what the page needs, and the page's client area inside the default
    // window must hold it in both languages.
    const wxSize need = page_->GetSizer()->GetMinSize();
    const wxSize have = page_->GetClientSize();
    EXPECT_LE(need.x, have.x);
    EXPECT_LE(need.y, have.y);
    // "@" and A to Z on the panel; the rest of the buttons are off.
    EXPECT_EQ(control<wxButton>(kLetterPanel)->GetLabel(), "@");
    // @ is button 0 and A to Z follow at 1 to 26, so kLetterPanel + 26 is Z and + 27 is the first
    // unused button.
    EXPECT_EQ(control<wxButton>(kLetterPanel + 26)->GetLabel(), "Z");
    EXPECT_TRUE(control<wxButton>(kLetterPanel + 26)->IsEnabled());
    EXPECT_FALSE(control<wxButton>(kLetterPanel + 27)->IsEnabled());
    EXPECT_TRUE(control<wxButton>(kLetterPanel)->GetParent()->IsShown());
}

TEST_P(DictionaryPageTest, FortyGroupsUseTheNotebookOfLetters) {
    std::vector<std::string> groups;
    // 40 groups, U+0100 to U+0127, one character each, encoded as UTF-8 for the dictionary.
    for (int i = 0; i < 40; ++i) groups.push_back(wxString(wxUniChar(0x100 + i)).ToStdString(wxConvUTF8));
    open({{1, "haus", 1, 5}}, groups);
    wxButton* first = control<wxButton>(kLetterNotebook);
    ASSERT_TRUE(first);
    // There are too many groups for the panel, so the panel is hidden and the buttons sit on
    // notebook pages: button, then its page, then the notebook.
    EXPECT_FALSE(control<wxButton>(kLetterPanel)->GetParent()->IsShown());
    auto* book = dynamic_cast<wxNotebook*>(first->GetParent()->GetParent());
    ASSERT_TRUE(book);
    ASSERT_EQ(book->GetPageCount(), 2u);
    // Group 1 (the first after "@") to group 29, then groups 30 to 40.
    EXPECT_EQ(book->GetPageText(0), wxString(wxUniChar(0x100)) + " - " + wxString(wxUniChar(0x100 + 28)));
    EXPECT_EQ(book->GetPageText(1),
              wxString(wxUniChar(0x100 + 29)) + " - " + wxString(wxUniChar(0x100 + 39)));
    // With @ at + 0, groups 1 to 40 sit at + 1 to + 40, so + 40 is the last enabled button and +
    // 41 the first disabled one.
    EXPECT_TRUE(control<wxButton>(kLetterNotebook + 40)->IsEnabled());
    EXPECT_FALSE(control<wxButton>(kLetterNotebook + 41)->IsEnabled());
}

TEST_P(DictionaryPageTest, DeletingAndCorrectingActOnTheProposalsAtOnce) {
    open({{1, "teh", 5, 5}, {2, "the", 2, 9}, {3, "then", 1, 3}, {4, "tea", 1, 0}});
    // @ is 0 and A is 1, so T, the 20th letter, is + 20.
    click(kLetterPanel + 20);  // T
    // Only used words, ordered without regard to case.
    EXPECT_EQ(listed(), (std::vector<std::string>{"teh", "the", "then"}));
    // Nothing is selected yet, so Delete is off.
    EXPECT_FALSE(control<wxButton>(kDelete)->IsEnabled());

    select("then");
    EXPECT_EQ(control<wxTextCtrl>(kField)->GetValue(), "then");
    // The hook answers the single question yes; the word leaves both the list and the proposals
    // for th.
    click(kDelete);
    EXPECT_EQ(questions_, 1);
    EXPECT_EQ(listed(), (std::vector<std::string>{"teh", "the"}));
    EXPECT_EQ(proposals("th"), (std::vector<std::string>{"the"}));

    select("teh");
    // ChangeValue fills the field without sending a text event, so Apply alone has to take the new
    // spelling.
    control<wxTextCtrl>(kField)->ChangeValue("the");
    click(kApply);
    // Correcting teh to the existing the merges the two, and teh leaves both the list and the
    // proposals.
    EXPECT_EQ(listed(), (std::vector<std::string>{"the"}));
    EXPECT_EQ(control<wxTextCtrl>(kField)->GetValue(), "the");
    const std::vector<std::string> te = proposals("te");
    EXPECT_EQ(std::count(te.begin(), te.end(), "teh"), 0);
    // 7 matches 5 from the teh row plus 2 from the the row, so the correction adds the wrong
    // word's count onto the right one.
    EXPECT_EQ(keyboard_->words()->prediction()->database().queryNumber(
                  "SELECT usage_counter FROM words WHERE word='the'", -1),
              7);
}

INSTANTIATE_TEST_SUITE_P(Languages, DictionaryPageTest, ::testing::Values("en", "de"));

}  // namespace
