// The Layout page of the settings window: the keyboard layout, where the
// word prediction keys go, and the optional key groups.  Every control acts
// on the running keyboard at once: the keys are rebuilt from the active
// profile (core/settings/layout_settings.h holds the rules); the page keeps
// no values.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include "core/settings/layout_settings.h"
#include "gui/ui/settings/settings_page.h"

class settingsLayoutFrame : public SettingsPage {
public:
    settingsLayoutFrame(wxWindow* parent, mainFrame& frame);

    // The layout, the prediction position and every box as the keyboard has
    // them, and which controls the layout offers.
    void updatePage() override;

private:
    void buildRows();
    // After a change: the keyboard window stays inside the screens and the
    // page shows the values.
    void changed();

    LayoutSettings settings_;
    wxChoice* layoutChoice_ = nullptr;
    wxRadioButton* positions_[4] = {};
    wxCheckBox* compact_ = nullptr;
    wxCheckBox* languageSwitch_ = nullptr;
    wxCheckBox* quickMove_ = nullptr;
    wxCheckBox* quickMoveResize_ = nullptr;
    wxCheckBox* hideFunctionKeys_ = nullptr;
    wxCheckBox* characterPrediction_ = nullptr;
    wxCheckBox* multimedia_ = nullptr;
};
