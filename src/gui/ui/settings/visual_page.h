// The Visual page of the settings window: position, colour scheme, size,
// proportions, key margin, font, rounding and transparency of the keyboard.
// Every control acts on the running keyboard at once (core/settings/
// visual_settings.h holds the rules); the page keeps no values.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>

#include "core/settings/visual_settings.h"
#include "gui/ui/settings/settings_page.h"

class settingsVisualFrame : public SettingsPage {
public:
    settingsVisualFrame(wxWindow* parent, mainFrame& frame);

    // The colour scheme, the font smoothing box and the size item of the
    // keyboard as it is now.
    void updatePage() override;

private:
    void buildRows();
    void fillStyles();
    void showSizeItem();
    // The keyboard window changed its size: it stays inside the screens and
    // the size choice follows.
    void sizeChanged();
    void move(PositionStep step);
    wxSize primaryScreen() const;

    VisualSettings settings_;
    wxChoice* styleChoice_ = nullptr;
    wxChoice* sizeChoice_ = nullptr;
    wxCheckBox* clearType_ = nullptr;
};
