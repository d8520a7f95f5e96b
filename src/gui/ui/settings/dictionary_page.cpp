/*
 * Lets the user browse and edit the running word prediction's open dictionary: pick its language,
 * list the words of one letter group, correct one word or delete several. Each action fetches the
 * WordPrediction again through prediction(), which is null when the frame has no words object, and
 * the actions then do nothing. The constructor makes two fixed sets of letter buttons, 30 on a
 * panel and 120 on four notebook pages, and buildLetterButtons labels and shows one set depending
 * on the number of groups. Every edit goes through a temporary DictionaryEditor and ends in
 * dictionaryChanged, which updates the proposal keys. The list options in options_ are read from
 * the current ConfigStore at construction and written by WriteConfig.
 */
#include "gui/ui/settings/dictionary_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/prediction/word_logic.h"
#include "core/prediction/word_prediction.h"
#include "core/settings/settings_window_rules.h"
#include "core/text/text_manager.h"
#include "gui/app/mirel_app.h"
#include "gui/window/main_frame.h"

namespace {

// The letter-button ranges 1500–1529 and 1530–1649 must stay clear of the other ids, because the
// two range Binds in the constructor claim every id in them.
enum {
    kLetterPanelFirstId = 1500,     // 30 buttons, 1500 to 1529
    kLetterNotebookFirstId = 1530,  // 120 buttons, 1530 to 1649
    kWordListId = 1660,
    kLanguageChoiceId = 1666,
    kLanguageMinusId = 1657,
    kLanguagePlusId = 1658,
    kFastSwitchId = 1663,
    kOnlyUsedId = 1661,
    kByUsageId = 1662,
    kCorrectionId = 1665,
    kDeleteId = 1654,
    kApplyId = 1655,
    kConfirmDeleteId = 1664,
};

// Together with kNotebookPages this gives 4 × 30 = 120 notebook buttons, so groups from index 120
// on get no button.
constexpr int kButtonsPerPage = 30;
constexpr int kNotebookPages = 4;

// A function-local static, so the test hook exists before first use; while it is empty, the real
// message box is asked.
std::function<bool()>& deleteAnswer() {
    static std::function<bool()> answer;
    return answer;
}

// An empty group gives an empty label instead of reading past the end of the string.
wxString firstCharacter(const wxString& group) { return group.empty() ? wxString() : wxString(group[0]); }

}  // namespace

void settingsWordDictionaryPanel::setDeleteAnswerForTests(std::function<bool()> answer) {
    deleteAnswer() = std::move(answer);
}

settingsWordDictionaryPanel::settingsWordDictionaryPanel(wxWindow* parent, mainFrame& frame)
    : SettingsPage(parent, frame) {
    ConfigStore* store = ConfigStore::current();
    // When there is no current store, read gets a null config.
    options_ = DictionaryPageOptions::read(store ? store->config() : nullptr);

    auto* rows = new wxBoxSizer(wxVERTICAL);

    // The language and its quick switch.
    auto* languageRow = new wxBoxSizer(wxHORIZONTAL);
    const wxString languageLabel = tr("MISC_DBLANGUAGE_ST");
    languageRow->Add(new wxStaticText(this, wxID_ANY, languageLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                     8);
    language_ = new wxChoice(this, kLanguageChoiceId);
    setAccessibleName(language_, languageLabel);
    languageRow->Add(language_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    languageRow->Add(createStepButton(this, kLanguageMinusId, "-", languageLabel), 0,
                     wxALIGN_CENTER_VERTICAL);
    languageRow->Add(createStepButton(this, kLanguagePlusId, "+", languageLabel), 0,
                     wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    fastSwitch_ = new wxCheckBox(this, kFastSwitchId, tr("WD_FASTSWITCH"));
    languageRow->Add(fastSwitch_, 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(languageRow, 0, wxALL, 6);

    // The letter buttons: three rows of ten on a panel, or four such pages
    // of a notebook for dictionaries with more than 30 groups; the list
    // options beside them.
    auto* letterRow = new wxBoxSizer(wxHORIZONTAL);
    // Each button is 24 × 20 plus 4 in each direction, scaled from DIP to pixels.
    const wxSize buttonSize = FromDIP(wxSize(24 + 4, 20 + 4));
    letterPanel_ = new wxPanel(this);
    auto* grid = new wxGridSizer(3, 10, 0, 0);
    // The buttons are made with a text: a button made without one never
    // shows the letter it gets later.
    for (int i = 0; i < kButtonsPerPage; ++i) {
        auto* b = new wxButton(letterPanel_, kLetterPanelFirstId + i, "W", wxDefaultPosition, buttonSize,
                               wxBU_EXACTFIT);
        panelButtons_.push_back(b);
        grid->Add(b, 0, wxEXPAND);
    }
    letterPanel_->SetSizer(grid);
    letterRow->Add(letterPanel_, 0, wxRIGHT, 12);
    letterBook_ = new wxNotebook(this, wxID_ANY);
    for (int p = 0; p < kNotebookPages; ++p) {
        auto* page = new wxPanel(letterBook_);
        auto* pageGrid = new wxGridSizer(3, 10, 0, 0);
        for (int i = 0; i < kButtonsPerPage; ++i) {
            // The id encodes the group: page 2, button 5 gets 1530 + 60 + 5 = 1595, which the
            // range Bind below turns back into group 65.
            auto* b = new wxButton(page, kLetterNotebookFirstId + p * kButtonsPerPage + i, "W",
                                   wxDefaultPosition, buttonSize, wxBU_EXACTFIT);
            notebookButtons_.push_back(b);
            pageGrid->Add(b, 0, wxEXPAND);
        }
        page->SetSizer(pageGrid);
        notebookPages_.push_back(page);
    }
    letterRow->Add(letterBook_, 0, wxRIGHT, 12);
    auto* optionColumn = new wxBoxSizer(wxVERTICAL);
    onlyUsed_ = new wxCheckBox(this, kOnlyUsedId, tr("WD_OWNWORDSONLY"));
    byUsage_ = new wxCheckBox(this, kByUsageId, tr("WD_SORTBYUSAGE"));
    optionColumn->Add(onlyUsed_, 0, wxBOTTOM, 4);
    optionColumn->Add(byUsage_, 0);
    letterRow->Add(optionColumn, 0);
    rows->Add(letterRow, 0, wxLEFT | wxRIGHT, 6);

    // The word list, the correction and deleting.
    auto* wordRow = new wxBoxSizer(wxHORIZONTAL);
    words_ = new wxListBox(this, kWordListId, wxDefaultPosition, FromDIP(wxSize(200, 100)), 0, nullptr,
                           wxLB_EXTENDED);
    setAccessibleName(words_, tr("SF_DICTIONARY"));
    wordRow->Add(words_, 1, wxEXPAND | wxRIGHT, 8);
    auto* edit = new wxBoxSizer(wxVERTICAL);
    const wxString correctLabel = tr("WD_CORRECT_ST");
    edit->Add(new wxStaticText(this, wxID_ANY, correctLabel), 0, wxBOTTOM, 2);
    correction_ = new wxTextCtrl(this, kCorrectionId);
    setAccessibleName(correction_, correctLabel);
    edit->Add(correction_, 0, wxEXPAND | wxBOTTOM, 4);
    apply_ = new wxButton(this, kApplyId, tr("WD_APPLY"));
    edit->Add(apply_, 0, wxEXPAND | wxBOTTOM, 12);
    delete_ = new wxButton(this, kDeleteId, tr("WD_DELETE_WORD"));
    edit->Add(delete_, 0, wxEXPAND | wxBOTTOM, 4);
    confirmDelete_ = new wxCheckBox(this, kConfirmDeleteId, tr("WD_CONFIRMDELETE"));
    edit->Add(confirmDelete_, 0);
    wordRow->Add(edit, 0);
    rows->Add(wordRow, 1, wxEXPAND | wxALL, 6);

    problem_ = new wxStaticText(this, wxID_ANY, wxString());
    problem_->SetForegroundColour(*wxRED);
    problem_->Hide();
    rows->Add(problem_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(rows);

    // The choice's index is the language's index, because refreshLanguageControls fills the names
    // in the order of getAvailableLanguages.
    language_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { selectLanguage(e.GetSelection()); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // wrappedIndex gets the neighbouring index from the current one and the language
            // count; selectLanguage ignores any index outside the list.
            if (WordPrediction* p = prediction())
                selectLanguage(
                    wrappedIndex(p->getLanguageIndex(), -1, int(p->getAvailableLanguages().size())));
        },
        kLanguageMinusId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (WordPrediction* p = prediction())
                selectLanguage(
                    wrappedIndex(p->getLanguageIndex(), 1, int(p->getAvailableLanguages().size())));
        },
        kLanguagePlusId);
    fastSwitch_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // Nothing is set when no language is selected; refreshLanguageControls disables the box in
        // that case.
        if (WordPrediction* p = prediction())
            if (language_->GetSelection() >= 0)
                p->setFastSwitchLanguage(language_->GetSelection(), e.IsChecked());
    });
    onlyUsed_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // Each option change takes effect by listing the last chosen group again, which also
        // clears the selection.
        options_.list.showOnlyUsed = e.IsChecked();
        listWords();
    });
    byUsage_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        options_.list.sortByUsage = e.IsChecked();
        listWords();
    });
    confirmDelete_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        options_.confirmDelete = e.IsChecked();
        listWords();
    });
    // The group is the id minus the first id, so button 1500 lists group 0 and button 1529 lists
    // group 29.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent& e) { listWords(e.GetId() - kLetterPanelFirstId); },
        kLetterPanelFirstId, kLetterPanelFirstId + kButtonsPerPage - 1);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent& e) { listWords(e.GetId() - kLetterNotebookFirstId); },
        kLetterNotebookFirstId, kLetterNotebookFirstId + kNotebookPages * kButtonsPerPage - 1);
    // Each change of selection refills the correction field and enables or disables the buttons.
    words_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { updateButtonStates(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { deleteSelected(); }, kDeleteId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { applyCorrection(); }, kApplyId);
    // The field is typed into with the keyboard's own keys: those letters
    // are no word of another application, to be learned or completed.
    correction_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        if (WordLogic* logic = this->frame().wordLogic()) logic->setTypingIntoOwnWindow(true);
        e.Skip();
    });
    correction_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        if (WordLogic* logic = this->frame().wordLogic()) logic->setTypingIntoOwnWindow(false);
        e.Skip();
    });

    // The word list stays empty until updatePage runs or a letter button is pressed;
    // updateButtonStates therefore starts with the correction field and all three buttons
    // disabled.
    refreshLanguageControls();
    buildLetterButtons();
    updateButtonStates();
}

settingsWordDictionaryPanel::~settingsWordDictionaryPanel() {
    // If the page goes away while the correction field still has focus, the typing flag set on
    // focus is cleared here so it does not stay on.
    writeNow();
    if (WordLogic* logic = frame().wordLogic())
        if (logic->typingIntoOwnWindow()) logic->setTypingIntoOwnWindow(false);
}

bool settingsWordDictionaryPanel::WriteConfig(wxConfigBase* config) {
    options_.write(config);
    // Reports success only for a non-null config.
    return config != nullptr;
}

WordPrediction* settingsWordDictionaryPanel::prediction() {
    KeyboardWords* words = frame().words();
    return words ? words->prediction() : nullptr;
}

void settingsWordDictionaryPanel::updatePage() {
    // The problem line is hidden first; then the language, the letter buttons and the list are
    // refreshed in that order, and the layout is redone.
    showNotWritable(false);
    refreshLanguageControls();
    buildLetterButtons();
    listWords();
    Layout();
}

void settingsWordDictionaryPanel::refreshLanguageControls() {
    onlyUsed_->SetValue(options_.list.showOnlyUsed);
    byUsage_->SetValue(options_.list.sortByUsage);
    confirmDelete_->SetValue(options_.confirmDelete);
    WordPrediction* p = prediction();
    wxArrayString names;
    if (p)
        for (const wxString& name : TextManager::getLanguageNames(p->getAvailableLanguages()))
            names.Add(name);
    // The choice is rebuilt only when the names differ.
    if (names != language_->GetStrings()) language_->Set(names);
    // The selection is cleared first, so if the dictionary language is not among the available
    // ones, nothing is selected and the quick-switch box is disabled.
    language_->SetSelection(wxNOT_FOUND);
    if (p) {
        const auto& codes = p->getAvailableLanguages();
        const auto it = std::find(codes.begin(), codes.end(), p->getDictionaryLanguage());
        // The selection is the position of the dictionary language in the list of codes.
        if (it != codes.end()) language_->SetSelection(int(it - codes.begin()));
    }
    fastSwitch_->SetValue(p && p->isFastSwitchLanguage());
    fastSwitch_->Enable(p && language_->GetSelection() != wxNOT_FOUND);
}

void settingsWordDictionaryPanel::buildLetterButtons() {
    std::vector<wxString> groups;
    if (WordPrediction* p = prediction()) groups = DictionaryEditor(*p).letterGroups();
    const int count = int(groups.size());
    // For example, 26 groups use the panel, with buttons 0–25 labelled and 26–29 blank and
    // disabled; 45 groups use the notebook.
    const bool useNotebook = count > kButtonsPerPage;
    for (int i = 0; i < kButtonsPerPage; ++i) {
        const bool used = !useNotebook && i < count;
        panelButtons_[i]->SetLabel(used ? firstCharacter(groups[i]) : wxString());
        panelButtons_[i]->Enable(used);
    }
    for (int i = 0; i < int(notebookButtons_.size()); ++i) {
        const bool used = useNotebook && i < count;
        notebookButtons_[i]->SetLabel(used ? firstCharacter(groups[i]) : wxString());
        notebookButtons_[i]->Enable(used);
    }
    letterPanel_->Show(!useNotebook);
    // A notebook page cannot be hidden: the pages without groups are taken
    // out of the notebook and put back when a dictionary needs them.
    while (letterBook_->GetPageCount() > 0) letterBook_->RemovePage(0);
    if (useNotebook) {
        for (int p = 0; p < kNotebookPages; ++p) {
            const int first = p * kButtonsPerPage;
            if (first >= count) {
                // A page left out of the notebook is hidden explicitly, because it is still a
                // child window.
                notebookPages_[p]->Hide();
                continue;
            }
            const int last = std::min(first + kButtonsPerPage, count) - 1;
            // For 45 groups, page 1 covers first = 30 and last = min(60, 45) − 1 = 44, and its
            // title runs from the letter of group 30 to that of group 44. On page 0, std::max
            // makes the title start at group 1, not group 0.
            const wxString title =
                firstCharacter(groups[std::max(first, 1)]) + " - " + firstCharacter(groups[last]);
            letterBook_->AddPage(notebookPages_[p], title);
        }
    }
    letterBook_->Show(useNotebook);
    Layout();
}

void settingsWordDictionaryPanel::listWords(int group) {
    // −1 keeps lastGroup_, which starts at 0.
    if (group >= 0) lastGroup_ = group;
    words_->Clear();
    if (WordPrediction* p = prediction()) {
        wxArrayString items;
        for (const wxString& w : DictionaryEditor(*p).listWords(lastGroup_, options_.list)) items.Add(w);
        if (!items.empty()) words_->Append(items);
    }
    // Clearing the list removed the selection, so this disables the buttons and empties the
    // correction field.
    updateButtonStates();
}

std::vector<wxString> settingsWordDictionaryPanel::selectedWords() const {
    wxArrayInt selection;
    words_->GetSelections(selection);
    // Sorted, so the words come back in list order.
    std::sort(selection.begin(), selection.end());
    std::vector<wxString> words;
    for (int i : selection) words.push_back(words_->GetString(i));
    return words;
}

void settingsWordDictionaryPanel::updateButtonStates() {
    wxArrayInt selection;
    const int selected = words_->GetSelections(selection);
    if (selected == 1) {
        // ChangeValue fills the field without sending a text event.
        correction_->ChangeValue(words_->GetString(selection[0]));
    } else {
        correction_->ChangeValue(wxString());
    }
    correction_->Enable(selected == 1);
    apply_->Enable(selected == 1);
    delete_->Enable(selected >= 1);
}

void settingsWordDictionaryPanel::selectLanguage(int index) {
    WordPrediction* p = prediction();
    // Without a prediction, or with an out-of-range index, nothing changes.
    if (!p || index < 0 || index >= int(p->getAvailableLanguages().size())) return;
    p->setDictionaryLanguageByIndex(index);
    debugLine("settingsWordDictionaryPanel: language " + p->getDictionaryLanguage());
    if (KeyboardWords* words = frame().words())
        words->setLanguageKeyLabel(p->getDictionaryLanguage().Upper());
    if (WordLogic* logic = frame().wordLogic()) logic->updateProposalKeys();
    // lastGroup_ is kept, so the group with the same index is listed in the new language.
    updatePage();
    Refresh();
}

void settingsWordDictionaryPanel::deleteSelected() {
    WordPrediction* p = prediction();
    const std::vector<wxString> words = selectedWords();
    if (!p || words.empty()) return;
    if (options_.confirmDelete) {
        // A test hook that has been set takes the place of the message box.
        const bool yes = deleteAnswer()
                             ? deleteAnswer()()
                             : wxMessageBox(tr("WD_DELETE_QUEST"), appState().title,
                                            wxYES_NO | questionIconStyle() | wxSTAY_ON_TOP, this) == wxYES;
        if (!yes) return;
    }
    wxArrayInt selection;
    words_->GetSelections(selection);
    // The lowest selected index is taken before the list changes, so the selection can move to the
    // entry that follows the deleted ones.
    const int first = selection.empty() ? 0 : *std::min_element(selection.begin(), selection.end());
    const int deleted = DictionaryEditor(*p).deleteWords(words);
    debugLine(
        wxString::Format("settingsWordDictionaryPanel: deleted %d of %d words", deleted, int(words.size())));
    // A negative count means the dictionary could not be written; the list is left as it was.
    if (deleted < 0) {
        showNotWritable(true);
        return;
    }
    showNotWritable(false);
    // The entries go from the list, from the last selected to the first.
    std::sort(selection.begin(), selection.end());
    // Entries are deleted from the highest index down so the lower indices stay valid. For
    // example, with 2 and 5 selected, 5 goes first and then 2, and the old entry 3 is now at index
    // 2 and gets selected; if index 2 no longer exists, nothing is selected.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) words_->Delete(*it);
    if (first < int(words_->GetCount())) words_->SetSelection(first);
    updateButtonStates();
    dictionaryChanged();
}

void settingsWordDictionaryPanel::applyCorrection() {
    WordPrediction* p = prediction();
    const std::vector<wxString> words = selectedWords();
    if (!p || words.size() != 1) return;
    const wxString corrected = correction_->GetValue();
    // An empty correction is ignored.
    if (corrected.empty()) return;
    const Correction result = DictionaryEditor(*p).correctWord(words[0], corrected);
    debugLine(wxString::Format("settingsWordDictionaryPanel: correct %s to %s: %d", words[0], corrected,
                               int(result)));
    // Only Failed shows the problem line; any other result lists the group again.
    if (result == Correction::Failed) {
        showNotWritable(true);
        return;
    }
    showNotWritable(false);
    listWords();
    // The search ignores case. If the corrected word is not in the listed group, nothing is
    // selected and the field ends up empty.
    const int found = words_->FindString(corrected, false);
    if (found != wxNOT_FOUND) words_->SetSelection(found);
    updateButtonStates();
    if (found == wxNOT_FOUND) correction_->ChangeValue(wxString());
    dictionaryChanged();
}

void settingsWordDictionaryPanel::dictionaryChanged() {
    if (WordLogic* logic = frame().wordLogic()) logic->updateProposalKeys();
}

void settingsWordDictionaryPanel::showNotWritable(bool on) {
    // Nothing is done when the line is already in the requested state.
    if (on == problem_->IsShown()) return;
    problem_->SetLabel(on ? tr("WD_NOT_WRITABLE") : wxString());
    problem_->Show(on);
    // Wraps to the client width minus the 6-pixel margin on each side, but never below 200; a
    // 500-pixel client width wraps at 488.
    if (on) problem_->Wrap(std::max(200, GetClientSize().x - 12));
    // Read out as one sentence, without the line breaks of the wrapping.
    setAccessibleName(problem_, on ? tr("WD_NOT_WRITABLE") : wxString());
    Layout();
}
