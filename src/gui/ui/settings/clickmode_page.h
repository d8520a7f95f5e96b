// The Click mode page of the settings window: how keys are pressed
// (standard clicking, dwell, scanning with one or two switches), the dwell
// and scanning times, touch-screen mode, auto repeat, the capital on a right
// click and the click sound.  Every control acts on the running keyboard at
// once; the rules live in core/settings/clickmode_settings.h.
#pragma once

#include "core/settings/clickmode_settings.h"
#include "gui/ui/settings/settings_page.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxRadioButton;
class wxSizer;

class settingsClickmodePanel : public SettingsPage {
public:
    settingsClickmodePanel(wxWindow* parent, mainFrame& frame);

    // Selects the current click mode's radio button and shows the times,
    // the check boxes and the click sound as the keyboard holds them.
    void updatePage() override;

private:
    // One delay row under a radio button: "Delay:", the choice of times and
    // the "-" and "+" buttons.  modeKey names the mode, for the controls'
    // accessible names.
    struct DelayRow {
        wxChoice* choice = nullptr;
        wxButton* minus = nullptr;
        wxButton* plus = nullptr;
    };
    wxSizer* makeDelayRow(DelayRow& row, ClickTiming timing, const char* modeKey, int choiceId, int minusId,
                          int plusId);

    void onClickMode(wxCommandEvent& event);
    void onTimingChoice(wxCommandEvent& event);
    void onTimingStep(wxCommandEvent& event);
    void onCheckBox(wxCommandEvent& event);
    void onSoundChoice(wxCommandEvent& event);
    void onChooseSoundFile(wxCommandEvent& event);
    void onTestSound(wxCommandEvent& event);

    void showTiming(ClickTiming timing);

    wxRadioButton* modeButtons_[4] = {};
    DelayRow dwell_;
    DelayRow scan_;
    wxCheckBox* touchScreen_ = nullptr;
    wxCheckBox* autoRepeat_ = nullptr;
    wxCheckBox* shiftedOnRight_ = nullptr;
    wxCheckBox* playSound_ = nullptr;
    wxChoice* sound_ = nullptr;
    wxButton* soundFile_ = nullptr;
    wxButton* testSound_ = nullptr;
};
