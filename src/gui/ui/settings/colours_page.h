// The extended settings' Colours page: the six colours of the colour scheme
// "user defined", each a button filled with its colour that opens the colour
// dialog.  The page reads the colours when it is built (the extended window
// is built at start) and writes them with the configuration.
#pragma once

#include <functional>

#include "core/config/config_store.h"
#include "core/keyboard/style_colour.h"
#include "gui/ui/settings/settings_page.h"

class wxBitmapButton;

class settingsColors : public SettingsPage, public ConfigWriter {
public:
    settingsColors(wxWindow* parent, mainFrame& frame);
    ~settingsColors() override;
    void updatePage() override;
    bool WriteConfig(wxConfigBase* config) override;

    const UserColourScheme& scheme() const { return scheme_; }
    // Opens the colour dialog for one colour, as its button does.
    void chooseColour(UserColourScheme::Colour which);

    // For tests: what the colour dialog answers instead of being shown
    // (false: cancelled); it gets the colour the dialog starts from.
    static void setDialogAnswerForTests(std::function<bool(wxColour&)> answer);

private:
    void applyColours();

    UserColourScheme scheme_;
    wxBitmapButton* buttons_[UserColourScheme::ColourCount] = {};
};
