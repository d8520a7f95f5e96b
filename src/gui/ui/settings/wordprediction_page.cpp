/*
 * Builds the word prediction page: two radio boxes for how proposals are picked and sorted, four
 * option boxes kept in the keyboard's global settings, and two boxes that, like the radio boxes,
 * act on the frame's words object. Each handler writes the change at once and then rereads the
 * page, refreshes the keyboard window, or does both. updatePage disables every control tied to the
 * words object when the frame has none, and takes each option box's value and enabling from the
 * global settings, so an option that depends on another follows it after each click.
 */
#include "gui/ui/settings/wordprediction_page.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

#include <initializer_list>
#include <iterator>

#include "core/keyboard/mirelboard.h"
#include "core/text/text_manager.h"
#include "gui/window/main_frame.h"

namespace {

// Control ids, stable so that tests and tools can find the controls.
enum : int {
    kIdSelection = 1301,
    kIdSorting = 1302,
    kIdAutoSpace = 1304,
    kIdAutoSpaceRemove = 1305,
    kIdAutoCapitalize = 1306,
    kIdObeyCapitals = 1307,
    kIdSkipPasswords = 1310,
    kIdBetter = 1308,
};

// Keys are translated in order, so a radio item's index equals its key's position in the list.
wxArrayString translated(std::initializer_list<const char*> keys) {
    wxArrayString texts;
    for (const char* key : keys) texts.Add(tr(key));
    return texts;
}

}  // namespace

settingsWordpredictionPanel::settingsWordpredictionPanel(wxWindow* parent, mainFrame& frame)
    : SettingsPage(parent, frame) {
    auto* rows = new wxBoxSizer(wxVERTICAL);

    // Four items in two columns give two rows of two.
    selection_ =
        new wxRadioBox(this, kIdSelection, tr("WP_SELECTION"), wxDefaultPosition, wxDefaultSize,
                       translated({"WP_INTELLIGENT", "WP_FREQUENCY", "WP_LASTUSED", "WP_ALPHABETICAL"}), 2,
                       wxRA_SPECIFY_COLS);
    sorting_ = new wxRadioBox(this, kIdSorting, tr("WP_SORT"), wxDefaultPosition, wxDefaultSize,
                              translated({"WP_SCORE", "WP_ALPHABETICAL"}), 2, wxRA_SPECIFY_COLS);
    rows->Add(selection_, 0, wxEXPAND | wxALL, 6);
    rows->Add(sorting_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    const struct {
        int id;
        WordOption option;
        const char* key;
    } boxes[] = {
        {kIdAutoSpace, WordOption::AutoSpace, "WP_AUTOSPACE"},
        {kIdAutoSpaceRemove, WordOption::AutoSpaceRemove, "WP_AUTOSPACE_REMOVE"},
        {kIdAutoCapitalize, WordOption::AutoCapitalize, "WP_AUTOCAPITALIZE"},
        {kIdObeyCapitals, WordOption::ObeyCapitals, "WP_OBEY_CAPITALS"},
    };
    // options_ is indexed by i, so it needs a slot for each of the four boxes; updatePage walks it
    // in the same order.
    for (size_t i = 0; i < std::size(boxes); ++i) {
        auto* box = new wxCheckBox(this, boxes[i].id, tr(boxes[i].key));
        options_[i] = {boxes[i].option, box};
        // The box that depends on another one stands indented under it.
        const int indent = boxes[i].option == WordOption::AutoSpaceRemove ? 24 : 6;
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddSpacer(indent);
        row->Add(box, 0, wxRIGHT, 6);
        rows->Add(row, 0, wxTOP, 6);
        box->Bind(wxEVT_CHECKBOX, [this, option = boxes[i].option](wxCommandEvent& event) {
            setWordOption(board().globals(), option, event.IsChecked());
            // Rereading the page at once enables or disables any option that depends on the one
            // just changed.
            updatePage();
        });
    }
    skipPasswords_ = new wxCheckBox(this, kIdSkipPasswords, tr("WP_SKIP_PASSWORD_FIELDS"));
    rows->Add(skipPasswords_, 0, wxTOP | wxLEFT | wxRIGHT, 6);
    skipPasswords_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        // With no words object the click changes nothing, and updatePage then disables the box
        // again.
        if (KeyboardWords* words = this->frame().words()) setPasswordFieldsSkipped(*words, event.IsChecked());
        updatePage();
        this->frame().refreshAll();
    });
    better_ = new wxCheckBox(this, kIdBetter, tr("WP_BETTER"));
    rows->Add(better_, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    better_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (KeyboardWords* words = this->frame().words()) setBetterProposals(*words, event.IsChecked());
        this->frame().refreshAll();
        updatePage();
    });
    SetSizer(rows);

    // These are bound last and do not call updatePage, because the radio box already shows the
    // choice.
    selection_->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& event) {
        if (KeyboardWords* words = this->frame().words()) setProposalSelection(*words, event.GetSelection());
        this->frame().refreshAll();
    });
    sorting_->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& event) {
        if (KeyboardWords* words = this->frame().words()) setProposalSorting(*words, event.GetSelection());
        this->frame().refreshAll();
    });
    updatePage();
}

void settingsWordpredictionPanel::updatePage() {
    KeyboardWords* words = frame().words();
    // -1 stands for no words object, and updatePage disables the control for it.
    const int selection = words ? proposalSelection(*words) : -1;
    const int sorting = words ? proposalSorting(*words) : -1;
    // Without a running prediction there is nothing to choose from.
    selection_->Enable(selection >= 0);
    sorting_->Enable(sorting >= 0);
    // A negative value leaves the old selection in place, since there is nothing to show.
    if (selection >= 0) selection_->SetSelection(selection);
    if (sorting >= 0) sorting_->SetSelection(sorting);
    const int skipped = words ? passwordFieldsSkipped(*words) : -1;
    skipPasswords_->Enable(skipped >= 0);
    // Only 1 checks the box: with no words object, -1 leaves it unchecked and disabled.
    skipPasswords_->SetValue(skipped == 1);
    const int better = words ? betterProposals(*words) : -1;
    better_->Enable(better >= 0);
    better_->SetValue(better == 1);
    const GlobalKeyboardSettings& settings = board().globals();
    for (const OptionBox& o : options_) {
        // Value and enabling both come from the global settings, so a dependent option can be
        // shown checked yet greyed.
        o.box->SetValue(wordOption(settings, o.option));
        o.box->Enable(wordOptionEnabled(settings, o.option));
    }
}
