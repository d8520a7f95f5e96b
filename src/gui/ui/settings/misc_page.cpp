/*
 * Builds the Misc page and applies each change at once. The splash, update and quit-ask boxes
 * write into appState, while the logo box writes the board's globals and redraws. The autostart
 * and log-on boxes exist only where their switch classes report shown, and act through switch
 * objects the page owns. A language change goes through TextManager and then asks for a restart.
 * Backup and restore first ask to restart, then pick a file and restart the program with an action
 * and the path. Both restart questions are answered by a static test hook when one is set,
 * otherwise by a Yes/No box.
 */
#include "gui/ui/settings/misc_page.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/keyboard/mirelboard.h"
#include "core/settings/autostart_settings.h"
#include "core/settings/logon_settings.h"
#include "core/settings/settings_window_rules.h"
#include "core/text/text_manager.h"
#include "gui/app/mirel_app.h"
#include "gui/ui/messages/notice.h"
#include "gui/ui/settings/settings_frame.h"
#include "gui/window/main_frame.h"

namespace {

enum {
    kLanguageChoiceId = 1500,
    kLanguageMinusId = 1501,
    kLanguagePlusId = 1502,
    kSplashId = 1503,
    kLogoId = 1504,
    kUpdateId = 1505,
    kQuitAskId = 1506,
    kLogonModeId = 1507,
    kBackupId = 1509,
    kRestoreId = 1510,
    kExtendedId = 1511,
    kAutostartId = 1512,
};

// A function-local static shared by every instance and by both questions, askRestart and
// askRestartForAction.
std::function<bool()>& restartAnswer() {
    static std::function<bool()> answer;
    return answer;
}

}  // namespace

void settingsMiscPanel::setRestartAnswerForTests(std::function<bool()> answer) {
    restartAnswer() = std::move(answer);
}

settingsMiscPanel::settingsMiscPanel(wxWindow* parent, mainFrame& frame) : SettingsPage(parent, frame) {
    auto* rows = new wxBoxSizer(wxVERTICAL);

    auto* languageRow = new wxBoxSizer(wxHORIZONTAL);
    const wxString languageLabel = tr("MISC_LANGUAGE_ST");
    languageRow->Add(new wxStaticText(this, wxID_ANY, languageLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                     8);
    wxArrayString names;
    // Without a TextManager the choice stays empty. Otherwise the names follow the order of
    // tm->languages(), so choice index i is the index that setLanguageByIndex and updatePage use.
    if (TextManager* tm = textManager()) {
        for (const wxString& name : TextManager::getLanguageNames(tm->languages())) names.Add(name);
    }
    language_ = new wxChoice(this, kLanguageChoiceId, wxDefaultPosition, wxDefaultSize, names);
    setAccessibleName(language_, languageLabel);
    languageRow->Add(language_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    languageRow->Add(createStepButton(this, kLanguageMinusId, "-", languageLabel), 0,
                     wxALIGN_CENTER_VERTICAL);
    languageRow->Add(createStepButton(this, kLanguagePlusId, "+", languageLabel), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(languageRow, 0, wxALL, 6);

    splash_ = new wxCheckBox(this, kSplashId, tr("MISC_DISPLAYSPLASH"));
    logo_ = new wxCheckBox(this, kLogoId, tr("MISC_DISPLAYLOGO"));
    update_ = new wxCheckBox(this, kUpdateId, tr("MISC_AUTOUPDATE"));
    quitAsk_ = new wxCheckBox(this, kQuitAskId, tr("MISC_QUITASK"));
    for (wxCheckBox* box : {splash_, logo_, update_, quitAsk_})
        rows->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    // The box and its switch are created only when shown. Otherwise both stay null, and updatePage
    // checks autostart_ before using autostartSwitch_.
    if (AutostartSwitch::shown(appState().onLogonScreen)) {
        auto& system = klavo::platform::get().system();
        // The switch gets the autostart folder and the program path from the platform layer,
        // converted from UTF-8.
        autostartSwitch_ = std::make_unique<AutostartSwitch>(wxString::FromUTF8(system.autostartDir()),
                                                             wxString::FromUTF8(system.programPath()));
        autostart_ = new wxCheckBox(this, kAutostartId, tr("MISC_AUTOSTART"));
        rows->Add(autostart_, 0, wxLEFT | wxRIGHT | wxTOP, 6);
        autostart_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { switchAutostart(e.IsChecked()); });
    }
    // Only where the log-on screen's greeter is installed, and never on the
    // log-on screen itself.
    if (LogonKeyboardSwitch::shown(appState().onLogonScreen)) {
        // logonSwitch_ is created together with logonMode_, which is why updatePage can test only
        // logonMode_ before dereferencing logonSwitch_.
        logonSwitch_ = std::make_unique<LogonKeyboardSwitch>(
            wxString::FromUTF8(klavo::platform::get().system().programPath()));
        logonMode_ = new wxCheckBox(this, kLogonModeId, tr("MISC_LOGONMODE"));
        rows->Add(logonMode_, 0, wxLEFT | wxRIGHT | wxTOP, 6);
        logonMode_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { switchLogonMode(e.IsChecked()); });
    }

    auto* archiveRow = new wxBoxSizer(wxHORIZONTAL);
    archiveRow->Add(new wxStaticText(this, wxID_ANY, tr("MISC_SETTINGS_ST")), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    archiveRow->Add(new wxButton(this, kBackupId, tr("MISC_SETTINGS_BACKUP")), 0, wxRIGHT, 4);
    archiveRow->Add(new wxButton(this, kRestoreId, tr("MISC_SETTINGS_RESTORE")), 0);
    rows->Add(archiveRow, 0, wxALL, 6);
    // The extended settings window (rarely needed options and the user
    // colours) is opened from here.
    rows->Add(new wxButton(this, kExtendedId, tr("SFX_SETTINGS")), 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(rows);

    language_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { selectLanguage(e.GetSelection()); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // Minus and plus pass the current selection, a step of -1 or +1 and the count to
            // wrappedIndex. selectLanguage then rejects any index outside the language list.
            selectLanguage(wrappedIndex(language_->GetSelection(), -1, language_->GetCount()));
        },
        kLanguageMinusId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            selectLanguage(wrappedIndex(language_->GetSelection(), 1, language_->GetCount()));
        },
        kLanguagePlusId);
    // These three handlers only write appState. Nothing on the keyboard is redrawn for them.
    splash_->Bind(wxEVT_CHECKBOX, [](wxCommandEvent& e) { appState().displaySplash = e.IsChecked(); });
    update_->Bind(wxEVT_CHECKBOX, [](wxCommandEvent& e) { appState().checkForUpdate = e.IsChecked(); });
    quitAsk_->Bind(wxEVT_CHECKBOX, [](wxCommandEvent& e) { appState().quitWarn = e.IsChecked(); });
    // The order matters: the flag is set, key visibility is applied from it, every key is marked
    // dirty, and only then is the keyboard redrawn with the new state.
    logo_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        board().globals().displayLogo = e.IsChecked();
        board().applySpecialKeyVisibility();
        board().markAllDirty();
        this->frame().refreshAll();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onBackup(); }, kBackupId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onRestore(); }, kRestoreId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // When the frame has no extended settings window, the button does nothing.
            if (settingsFrameEx* extended = this->frame().settingsEx()) extended->showWindow();
        },
        kExtendedId);
    updatePage();
}

// Defined here rather than in the header because the unique_ptr members point to types that are
// only forward-declared there and complete in this file.
settingsMiscPanel::~settingsMiscPanel() = default;

void settingsMiscPanel::updatePage() {
    if (TextManager* tm = textManager()) {
        const auto& codes = tm->languages();
        // The current language code is looked up in the list. If it is not found, the choice keeps
        // its previous selection.
        const auto it = std::find(codes.begin(), codes.end(), tm->getLanguage());
        if (it != codes.end()) language_->SetSelection(int(it - codes.begin()));
    }
    const AppState& s = appState();
    splash_->SetValue(s.displaySplash);
    logo_->SetValue(board().globals().displayLogo);
    // On the log-on screen the update box shows unchecked, even when the stored flag is on.
    update_->SetValue(s.checkForUpdate && !s.onLogonScreen);
    quitAsk_->SetValue(s.quitWarn);
    // While a log-on switch is running, the box is left alone, so a refresh triggered during the
    // yield does not overwrite it.
    if (logonMode_ && !logonBusy_) logonMode_->SetValue(logonSwitch_->isOn());
    if (autostart_) autostart_->SetValue(autostartSwitch_->isOn());
}

void settingsMiscPanel::switchAutostart(bool on) {
    wxString detail;
    // set returns whether the change succeeded and writes a reason into detail when it did not.
    const bool done = autostartSwitch_->set(on, &detail);
    // The box shows the entry's actual state, so a failed switch takes the tick back.
    autostart_->SetValue(autostartSwitch_->isOn());
    debugLine(wxString::Format("settingsMiscPanel: start at log-in %s: %s", on ? "on" : "off",
                               done ? wxString("done") : detail));
    if (!done) showNotice(this, autostartFailedMessage(autostartSwitch_->entryPath(), detail));
}

void settingsMiscPanel::switchLogonMode(bool on) {
    // The guard stops re-entry: the yield below lets events run during set, including another
    // click on this box.
    if (logonBusy_) return;
    logonBusy_ = true;
    logonMode_->Disable();
    // The keyboard goes on typing while pkexec's agent asks for the password.
    const LogonSwitchResult result = logonSwitch_->set(on, [] {
        if (wxTheApp) wxTheApp->Yield(true);
    });
    logonBusy_ = false;
    logonMode_->Enable();
    // The enable and the state shown come from isOn after the attempt, whatever result set
    // reported.
    logonMode_->SetValue(logonSwitch_->isOn());
    const wxString message = logonSwitchMessage(result);
    // An empty message means there is nothing to report, so neither the log nor a notice is
    // written.
    if (message.empty()) return;
    debugLine("settingsMiscPanel: " + message);
    showNotice(this, message);
}

void settingsMiscPanel::selectLanguage(int index) {
    TextManager* tm = textManager();
    // The index can be -1 (no selection) or come from wrappedIndex, so both bounds are checked
    // before it reaches TextManager.
    if (!tm || index < 0 || index >= int(tm->languages().size())) return;
    tm->setLanguageByIndex(index);
    debugLine("settingsMiscPanel: language " + tm->getLanguage());
    updatePage();
    askRestart();
}

void settingsMiscPanel::askRestart() {
    bool yes;
    if (restartAnswer()) {
        yes = restartAnswer()();
    } else {
        yes = wxMessageBox(tr("ASK_RESTART"), TextManager::productName(), wxYES_NO | questionIconStyle(),
                           this) == wxYES;
    }
    // No: the new language is stored with the settings and used at the
    // next start; the windows built already keep their texts.
    if (yes) wxGetApp().restartWith(wxString(), wxString());
}

bool settingsMiscPanel::askRestartForAction() {
    // Uses the same test hook as askRestart, but with a different question text.
    if (restartAnswer()) return restartAnswer()();
    return wxMessageBox(tr("ASK_RESTART_ACTION"), TextManager::productName(), wxYES_NO | questionIconStyle(),
                        this) == wxYES;
}

void settingsMiscPanel::onBackup() {
    // Declining the restart or cancelling the file dialog leaves everything as it was. Only a
    // chosen path leads to the restart.
    if (!askRestartForAction()) return;
    wxFileDialog dialog(this, tr("BK_SAVE_SETTINGS"), wxString(), tr("SETTINGS_FILENAME"), tr("FILE_ZIP"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    // The backup itself is not done here. The program restarts with the action "backup" and the
    // chosen path.
    wxGetApp().restartWith("backup", dialog.GetPath());
}

void settingsMiscPanel::onRestore() {
    if (!askRestartForAction()) return;
    wxFileDialog dialog(this, tr("BK_LOAD_SETTINGS"), wxString(), tr("SETTINGS_FILENAME"), tr("FILE_ZIP"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    // As with backup, the restore is handed to the restarted program along with the chosen file.
    wxGetApp().restartWith("restore", dialog.GetPath());
}
