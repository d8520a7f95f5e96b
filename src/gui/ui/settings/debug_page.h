// The Diagnosis page (only with "-debug"): the system information the
// program collected, exactly as it is saved, mailed or posted, and the
// buttons that do so when the user presses them.
#pragma once

#include "gui/ui/settings/settings_page.h"

class wxCheckBox;
class wxTextCtrl;

class settingsDebugPanel : public SettingsPage {
public:
    settingsDebugPanel(wxWindow* parent, mainFrame& frame);
    // Shows the current information text again.
    void updatePage() override;
    wxString reportText() const;

private:
    void onLogFile();
    void onShowFolder();
    void onSave();
    void onMail();
    void onPost();

    wxTextCtrl* report_ = nullptr;
    wxCheckBox* logFile_ = nullptr;
};
