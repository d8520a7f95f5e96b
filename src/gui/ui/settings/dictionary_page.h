// The Dictionary page: the dictionary language and its quick switch, the
// words of the dictionary by first letter, correcting and deleting words.
// It works on the running word prediction's open dictionary through
// DictionaryEditor; a change shows in the proposal keys at once.
#pragma once

#include <functional>
#include <vector>

#include "core/config/config_store.h"
#include "core/prediction/dictionary_editor.h"
#include "gui/ui/settings/settings_page.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxNotebook;
class wxPanel;
class wxStaticText;
class wxTextCtrl;
class WordPrediction;

class settingsWordDictionaryPanel : public SettingsPage, public ConfigWriter {
public:
    settingsWordDictionaryPanel(wxWindow* parent, mainFrame& frame);
    ~settingsWordDictionaryPanel() override;

    // The language controls, the letter buttons and the word list of the
    // last chosen group show the running dictionary again.
    void updatePage() override;
    bool WriteConfig(wxConfigBase* config) override;

    // For tests: what the delete question answers instead of a message box
    // (true: Yes).  Unset: the box is shown.
    static void setDeleteAnswerForTests(std::function<bool()> answer);

private:
    WordPrediction* prediction();
    void refreshLanguageControls();
    void buildLetterButtons();
    // The words of group g (-1: the last chosen group).
    void listWords(int group = -1);
    void updateButtonStates();
    void selectLanguage(int index);
    void deleteSelected();
    void applyCorrection();
    // The word proposals follow the changed dictionary.
    void dictionaryChanged();
    // The dictionary could not be written: the page says so.
    void showNotWritable(bool on);
    std::vector<wxString> selectedWords() const;

    DictionaryPageOptions options_;
    int lastGroup_ = 0;

    wxChoice* language_ = nullptr;
    wxCheckBox* fastSwitch_ = nullptr;
    wxCheckBox* onlyUsed_ = nullptr;
    wxCheckBox* byUsage_ = nullptr;
    wxCheckBox* confirmDelete_ = nullptr;
    wxPanel* letterPanel_ = nullptr;
    wxNotebook* letterBook_ = nullptr;
    std::vector<wxButton*> panelButtons_;     // 30: groups 0 to 29
    std::vector<wxButton*> notebookButtons_;  // 120: groups 0 to 119
    std::vector<wxPanel*> notebookPages_;
    wxListBox* words_ = nullptr;
    wxTextCtrl* correction_ = nullptr;
    wxButton* delete_ = nullptr;
    wxButton* apply_ = nullptr;
    wxStaticText* problem_ = nullptr;
};
