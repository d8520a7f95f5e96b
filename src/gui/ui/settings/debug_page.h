// The Diagnosis page (only with "-debug"): the system information the
// program collected, as it will be reported.
#pragma once

#include "gui/ui/settings/settings_page.h"

class wxTextCtrl;

class settingsDebugPanel : public SettingsPage {
public:
    settingsDebugPanel(wxWindow* parent, mainFrame& frame);
    // Shows the current information text again.
    void updatePage() override;
    wxString reportText() const;

private:
    wxTextCtrl* report_ = nullptr;
};
