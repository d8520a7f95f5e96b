/*
 * Builds the Click mode settings page and wires its controls to the running keyboard. The
 * constructor lays out four radio buttons, delay rows from makeDelayRow indented under the dwell
 * and automatic-scan buttons, three check boxes and the click-sound row, then calls updatePage so
 * every control shows board().globals(). Each handler acts at once: the check boxes write their
 * flags straight into the global settings, while modes, sounds and files go through helpers given
 * frame().session(). After each timing change showTiming reads the stored value back, so a choice
 * shows what the settings hold rather than only what was clicked.
 */
#include "gui/ui/settings/clickmode_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "core/app/app_state.h"
#include "core/config/global_settings.h"
#include "core/keyboard/mirelboard.h"
#include "core/session/running_keyboard.h"
#include "core/text/text_manager.h"
#include "gui/window/main_frame.h"

namespace {

// Control ids, in the order the controls stand on the page.
enum : int {
    // The mode ids must stay consecutive from ID_MODE_STANDARD in kModeKeys order: the constructor
    // creates ID_MODE_STANDARD + mode, and onClickMode subtracts it again to get the mode 0 to 3.
    ID_MODE_STANDARD = 1401,
    ID_MODE_DWELL = 1402,
    ID_MODE_SCAN_ONE = 1403,
    ID_MODE_SCAN_TWO = 1404,
    ID_DWELL_CHOICE = 1405,
    ID_DWELL_MINUS = 1406,
    ID_DWELL_PLUS = 1407,
    ID_SCAN_CHOICE = 1408,
    ID_SCAN_MINUS = 1409,
    ID_SCAN_PLUS = 1410,
    ID_TOUCHSCREEN = 1413,
    ID_AUTOREPEAT = 1415,
    ID_SHIFTED_ON_RIGHT = 1416,
    ID_SOUND_FILE = 1418,
    ID_SOUND_TEST = 1419,
    ID_PLAY_SOUND = 1420,
    ID_SOUND_CHOICE = 1421,
};

// Indexed by mode number; each key gives a radio button's label and starts the accessible names of
// that mode's delay row.
const char* const kModeKeys[4] = {"SCM_CLICKMODE_STANDARD", "SCM_CLICKMODE_DWELL", "SCM_CLICKMODE_SCANAUTO",
                                  "SCM_CLICKMODE_SCANMANUAL"};

// Spacing between the rows and the indentation of a delay row under its
// radio button, in pixels at 96 dpi.
constexpr int kRowGap = 2;
constexpr int kIndent = 24;

// The wxChoice constructors take a wxArrayString, so the item vectors are copied into one.
wxArrayString toArray(const std::vector<wxString>& items) {
    wxArrayString out;
    for (const wxString& item : items) out.Add(item);
    return out;
}

// A label's text without its closing colon, as part of a longer name.
wxString withoutColon(wxString text) {
    // Trim removes trailing whitespace first, so "Delay: " still loses its colon and becomes
    // "Delay".
    text.Trim();
    if (text.EndsWith(":")) text.RemoveLast();
    return text;
}

// A control whose own text does not say what it does ("...", a list that
// shows only its item): the name screen readers read, and the tool tip.
void describe(wxWindow* control, const wxString& what) {
    setAccessibleName(control, what);
    control->SetToolTip(what);
}

}  // namespace

settingsClickmodePanel::settingsClickmodePanel(wxWindow* parent, mainFrame& frame)
    : SettingsPage(parent, frame) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // FromDIP scales the 96-dpi values to the window's resolution, for example a 24-pixel indent
    // to 36 pixels at 144 dpi.
    const int gap = FromDIP(kRowGap);
    // addRow stretches a row to the page width; addControl keeps a control at its natural width.
    auto addRow = [&](wxSizer* row) { top->Add(row, 0, wxEXPAND | wxTOP, gap); };
    auto addControl = [&](wxWindow* control) { top->Add(control, 0, wxTOP, gap); };
    // A delay row stands indented under the radio button of its mode.
    auto addIndented = [&](wxSizer* row) {
        auto* indented = new wxBoxSizer(wxHORIZONTAL);
        indented->AddSpacer(FromDIP(kIndent));
        indented->Add(row, 0, wxALIGN_CENTER_VERTICAL);
        top->Add(indented, 0, wxTOP, gap);
    };

    for (int mode = 0; mode < 4; ++mode) {
        modeButtons_[mode] = new wxRadioButton(this, ID_MODE_STANDARD + mode, tr(kModeKeys[mode]),
                                               wxDefaultPosition, wxDefaultSize, mode == 0 ? wxRB_GROUP : 0);
        modeButtons_[mode]->Bind(wxEVT_RADIOBUTTON, &settingsClickmodePanel::onClickMode, this);
        addControl(modeButtons_[mode]);
        // Only mode 1 (dwell) and mode 2 (automatic scanning, using the scan-step timing) get a
        // delay row; modes 0 and 3 have none.
        if (mode == 1) {
            addIndented(makeDelayRow(dwell_, ClickTiming::Dwell, kModeKeys[mode], ID_DWELL_CHOICE,
                                     ID_DWELL_MINUS, ID_DWELL_PLUS));
        } else if (mode == 2) {
            addIndented(makeDelayRow(scan_, ClickTiming::ScanStep, kModeKeys[mode], ID_SCAN_CHOICE,
                                     ID_SCAN_MINUS, ID_SCAN_PLUS));
        }
    }

    // Both delay rows as wide as the wider one, so their buttons line up.
    const int choiceWidth = std::max(dwell_.choice->GetBestSize().x, scan_.choice->GetBestSize().x);
    for (wxChoice* choice : {dwell_.choice, scan_.choice}) choice->SetMinSize(wxSize(choiceWidth, -1));

    touchScreen_ = new wxCheckBox(this, ID_TOUCHSCREEN, tr("MISC_TOUCHSCREENMODE"));
    autoRepeat_ = new wxCheckBox(this, ID_AUTOREPEAT, tr("MISC_AUTOREPEAT"));
    shiftedOnRight_ = new wxCheckBox(this, ID_SHIFTED_ON_RIGHT, tr("MISC_SHIFTEDONRIGHT"));
    for (wxCheckBox* box : {touchScreen_, autoRepeat_, shiftedOnRight_}) {
        box->Bind(wxEVT_CHECKBOX, &settingsClickmodePanel::onCheckBox, this);
        addControl(box);
    }

    // The click sound: the switch, the sound, choosing a file, trying it.
    auto* soundRow = new wxBoxSizer(wxHORIZONTAL);
    playSound_ = new wxCheckBox(this, ID_PLAY_SOUND, tr("MISC_CLICKSOUND"));
    playSound_->Bind(wxEVT_CHECKBOX, &settingsClickmodePanel::onCheckBox, this);
    sound_ =
        new wxChoice(this, ID_SOUND_CHOICE, wxDefaultPosition, wxDefaultSize, toArray(clickSoundItems()));
    describe(sound_, withoutColon(tr("MISC_CLICKSOUND")));
    sound_->Bind(wxEVT_CHOICE, &settingsClickmodePanel::onSoundChoice, this);
    // As wide as the step buttons, so that it is as easy to hit.
    soundFile_ = createStepButton(this, ID_SOUND_FILE, "...", wxEmptyString);
    describe(soundFile_, withoutColon(tr("SELECTSOUNDFILE")));
    soundFile_->Bind(wxEVT_BUTTON, &settingsClickmodePanel::onChooseSoundFile, this);
    testSound_ = new wxButton(this, ID_SOUND_TEST, tr("SCM_TEST"));
    // The test button is at least as wide as the "..." button, whichever of the two is wider.
    testSound_->SetMinSize(wxSize(std::max(testSound_->GetBestSize().x, soundFile_->GetMinSize().x), -1));
    describe(testSound_, withoutColon(tr("MISC_CLICKSOUND")) + ": " + tr("SCM_TEST"));
    testSound_->Bind(wxEVT_BUTTON, &settingsClickmodePanel::onTestSound, this);
    soundRow->Add(playSound_, 0, wxALIGN_CENTER_VERTICAL);
    soundRow->Add(sound_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(8));
    soundRow->Add(soundFile_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    soundRow->Add(testSound_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    // The sound row is stretched across the page like the other rows added with addRow.
    addRow(soundRow);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    // All rows sit in one vertical sizer with a 6-pixel margin around it.
    outer->Add(top, 1, wxEXPAND | wxALL, FromDIP(6));
    SetSizer(outer);

    // The choices show the keyboard's values from the start.
    updatePage();
}

wxSizer* settingsClickmodePanel::makeDelayRow(DelayRow& row, ClickTiming timing, const char* modeKey,
                                              int choiceId, int minusId, int plusId) {
    // "Delay" alone does not tell the two rows apart: the names add the mode.
    const wxString what = tr(modeKey) + ", " + withoutColon(tr("DELAY"));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* label = new wxStaticText(this, wxID_ANY, tr("DELAY"));
    row.choice =
        new wxChoice(this, choiceId, wxDefaultPosition, wxDefaultSize, toArray(clickTimingItems(timing)));
    describe(row.choice, what);
    row.minus = createStepButton(this, minusId, "-", what);
    row.plus = createStepButton(this, plusId, "+", what);
    // The choice and both buttons share handlers that tell the rows apart by event id, so the ids
    // passed here must be the ones those handlers test.
    row.choice->Bind(wxEVT_CHOICE, &settingsClickmodePanel::onTimingChoice, this);
    row.minus->Bind(wxEVT_BUTTON, &settingsClickmodePanel::onTimingStep, this);
    row.plus->Bind(wxEVT_BUTTON, &settingsClickmodePanel::onTimingStep, this);
    sizer->Add(label, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row.choice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(6));
    sizer->Add(row.minus, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(kRowGap));
    sizer->Add(row.plus, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(kRowGap));
    return sizer;
}

void settingsClickmodePanel::updatePage() {
    const GlobalKeyboardSettings& g = board().globals();
    const int mode = g.clickMode;
    // A clickMode outside 0 to 3 leaves the radio buttons as they were.
    if (mode >= 0 && mode < 4) modeButtons_[mode]->SetValue(true);
    showTiming(ClickTiming::Dwell);
    showTiming(ClickTiming::ScanStep);
    touchScreen_->SetValue(g.touchScreen);
    autoRepeat_->SetValue(g.autoRepeat);
    shiftedOnRight_->SetValue(g.shiftedOnRightClick);
    playSound_->SetValue(g.playSound);
    sound_->SetSelection(shownClickSoundItem(g));
}

void settingsClickmodePanel::showTiming(ClickTiming timing) {
    wxChoice* choice = timing == ClickTiming::Dwell ? dwell_.choice : scan_.choice;
    // The selection is taken from the settings, not from the control's previous state.
    choice->SetSelection(shownClickTimingIndex(board().globals(), timing));
}

void settingsClickmodePanel::onClickMode(wxCommandEvent& event) {
    // For example, ID_MODE_SCAN_ONE 1403 minus 1401 gives mode 2.
    applyClickMode(frame().session(), event.GetId() - ID_MODE_STANDARD);
}

void settingsClickmodePanel::onTimingChoice(wxCommandEvent& event) {
    const ClickTiming timing = event.GetId() == ID_DWELL_CHOICE ? ClickTiming::Dwell : ClickTiming::ScanStep;
    // The chosen index is stored first; showTiming then reselects from the settings in case they
    // hold a different value.
    setClickTimingIndex(board().globals(), timing, event.GetSelection());
    showTiming(timing);
}

void settingsClickmodePanel::onTimingStep(wxCommandEvent& event) {
    const int id = event.GetId();
    const ClickTiming timing =
        id == ID_DWELL_MINUS || id == ID_DWELL_PLUS ? ClickTiming::Dwell : ClickTiming::ScanStep;
    // Minus ids step by -1 and plus ids by +1; for example, ID_SCAN_PLUS steps the scan-step
    // timing by +1.
    stepClickTiming(board().globals(), timing, id == ID_DWELL_MINUS || id == ID_SCAN_MINUS ? -1 : +1);
    showTiming(timing);
}

// The four check boxes share this handler; unknown ids change nothing, and only the flag is
// written, with no session call.
void settingsClickmodePanel::onCheckBox(wxCommandEvent& event) {
    GlobalKeyboardSettings& g = board().globals();
    const bool on = event.IsChecked();
    switch (event.GetId()) {
    case ID_TOUCHSCREEN: g.touchScreen = on; break;
    case ID_AUTOREPEAT: g.autoRepeat = on; break;
    case ID_SHIFTED_ON_RIGHT: g.shiftedOnRightClick = on; break;
    case ID_PLAY_SOUND: g.playSound = on; break;
    default: break;
    }
}

void settingsClickmodePanel::onSoundChoice(wxCommandEvent& event) {
    applyClickSound(frame().session(), event.GetSelection());
}

void settingsClickmodePanel::onChooseSoundFile(wxCommandEvent&) {
    // soundDialogFolder picks the folder the dialog starts in from the current sound path and the
    // data directory.
    const wxString folder = soundDialogFolder(board().globals().clickSoundPathname, appState().dataDir);
    wxFileDialog dialog(this, tr("SELECTSOUNDFILE"), folder, wxEmptyString, "Audio file (*.wav)|*.wav",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR);
    // Cancelling the dialog leaves the sound settings untouched.
    if (dialog.ShowModal() != wxID_OK) return;
    applySoundFile(frame().session(), dialog.GetPath());
    // The list is reselected from the settings after the file is applied, since the new file can
    // change which item is shown.
    sound_->SetSelection(shownClickSoundItem(board().globals()));
}

// Plays the click sound through the session, whatever the play-sound check box says.
void settingsClickmodePanel::onTestSound(wxCommandEvent&) { playClickSound(frame().session()); }
