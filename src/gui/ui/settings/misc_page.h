// The Misc page: the language of the windows, start-up and quit options,
// and the backup and restore of all settings and dictionaries.
#pragma once

#include <functional>

#include "gui/ui/settings/settings_page.h"

class wxButton;
class wxCheckBox;
class wxChoice;

class settingsMiscPanel : public SettingsPage {
public:
    settingsMiscPanel(wxWindow* parent, mainFrame& frame);
    void updatePage() override;

    // For tests: what the restart question answers instead of a message
    // box (true: Yes).  Unset: the box is shown.
    static void setRestartAnswerForTests(std::function<bool()> answer);

private:
    void selectLanguage(int index);
    // Asks whether to restart now; Yes restarts the program with the stored
    // values, No keeps it running.
    void askRestart();
    void onBackup();
    void onRestore();
    bool askRestartForAction();

    wxChoice* language_ = nullptr;
    wxCheckBox* splash_ = nullptr;
    wxCheckBox* logo_ = nullptr;
    wxCheckBox* update_ = nullptr;
    wxCheckBox* quitAsk_ = nullptr;
};
