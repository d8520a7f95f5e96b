// The Word prediction page of the settings window: how proposals are chosen
// and sorted, and the keyboard's word options (the space after a proposal,
// punctuation replacing it, the capital at a sentence start, capitalised
// proposals replacing the typed prefix), the better proposals, and whether
// password fields are skipped.  Every control acts on the running word
// prediction at once; the rules live in core/settings/word_settings.h.
#pragma once

#include "core/settings/word_settings.h"
#include "gui/ui/settings/settings_page.h"

class wxCheckBox;
class wxRadioBox;

class settingsWordpredictionPanel : public SettingsPage {
public:
    settingsWordpredictionPanel(wxWindow* parent, mainFrame& frame);

    // Shows the selection and sorting of the running prediction and the
    // keyboard's word options.
    void updatePage() override;

private:
    struct OptionBox {
        WordOption option;
        wxCheckBox* box;
    };

    wxRadioBox* selection_ = nullptr;
    wxRadioBox* sorting_ = nullptr;
    OptionBox options_[4] = {};
    wxCheckBox* skipPasswords_ = nullptr;
    wxCheckBox* better_ = nullptr;
};
