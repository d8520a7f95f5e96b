// The Misc page: the language of the windows, start-up and quit options,
// the switch for the log-on screen, and the backup and restore of all
// settings and dictionaries.
#pragma once

#include <functional>
#include <memory>

#include "gui/ui/settings/settings_page.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class AutostartSwitch;
class LogonKeyboardSwitch;

class settingsMiscPanel : public SettingsPage {
public:
    settingsMiscPanel(wxWindow* parent, mainFrame& frame);
    ~settingsMiscPanel() override;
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
    // The log-on screen switch: asks for the change, then shows what the
    // greeter's file says.
    void switchLogonMode(bool on);
    // The start at log-in: writes or removes the autostart entry, then shows
    // what the folder holds; a failure is told in a notice.
    void switchAutostart(bool on);

    wxChoice* language_ = nullptr;
    wxCheckBox* splash_ = nullptr;
    wxCheckBox* logo_ = nullptr;
    wxCheckBox* update_ = nullptr;
    wxCheckBox* quitAsk_ = nullptr;
    wxCheckBox* logonMode_ = nullptr;  // only where the greeter is installed
    std::unique_ptr<LogonKeyboardSwitch> logonSwitch_;
    bool logonBusy_ = false;
    wxCheckBox* autostart_ = nullptr;  // not on the log-on screen
    std::unique_ptr<AutostartSwitch> autostartSwitch_;
};
