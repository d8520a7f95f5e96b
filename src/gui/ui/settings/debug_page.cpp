/*
 * Shows the diagnostic information the program has collected in a read-only text field, with a box
 * that turns the log file on or off and buttons that open the data folder or save, mail or post
 * the text. Save, mail and post all send reportText(), which is the field's current contents as
 * last filled by updatePage from the debug log. With no debug log the field is empty and the
 * log-file box is off. The constructor builds the controls, binds each id of the enum below to its
 * handler and ends with updatePage, so the page is filled as soon as it exists.
 */
#include "gui/ui/settings/debug_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/app/diagnostics_report.h"
#include "core/settings/diagnosis_settings.h"
#include "core/text/text_manager.h"

namespace {

// Ids used only on this page; each one is routed to its handler by one of the Bind calls at the
// end of the constructor.
enum {
    kLogFileId = 1901,
    kSaveId = 1903,
    kMailId = 1904,
    kPostId = 1905,
    kShowFolderId = 1906,
};

}  // namespace

settingsDebugPanel::settingsDebugPanel(wxWindow* parent, mainFrame& frame) : SettingsPage(parent, frame) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Read-only, so the user cannot change what gets saved, mailed or posted.
    report_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    setAccessibleName(report_, tr("SF_DEBUG"));
    sizer->Add(report_, 1, wxEXPAND | wxALL, 4);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    logFile_ = new wxCheckBox(this, kLogFileId, tr("SDT_EXTENDED_DEBUG"));
    sizer->Add(logFile_, 0, wxALL, 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const char*> buttonKeys[] = {{kShowFolderId, "SDT_OPENUSERDIR"},
                                                      {kMailId, "SDT_EMAIL"},
                                                      {kPostId, "SDT_SERVER"},
                                                      {kSaveId, "SDT_SAVE"}};
    // The buttons appear left to right in the order of buttonKeys, and with proportion 1 each they
    // share the row's width equally.
    for (const auto& [id, key] : buttonKeys) {
        // Wide and tall enough to hit by dwelling.
        auto* button = new wxButton(this, id, tr(key), wxDefaultPosition, wxSize(-1, 36));
        buttons->Add(button, 1, wxRIGHT, 4);
    }
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizer(sizer);

    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { onLogFile(); }, kLogFileId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onShowFolder(); }, kShowFolderId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onSave(); }, kSaveId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onMail(); }, kMailId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onPost(); }, kPostId);
    updatePage();
}

wxString settingsDebugPanel::reportText() const { return report_->GetValue(); }

void settingsDebugPanel::updatePage() {
    // The start-up wrote the system block and the program's paths into the
    // information text; the dictionary and the pages add to it as they run.
    const DebugLog* log = debugLog();
    // ChangeValue, unlike SetValue, sends no text-changed event.
    report_->ChangeValue(log ? log->info() : wxString());
    logFile_->SetValue(log && debugLogFileOn(*log));
}

void settingsDebugPanel::onLogFile() {
    // With no debug log the box still toggles but changes nothing, and the next updatePage sets it
    // back to off.
    if (DebugLog* log = debugLog()) setDebugLogFile(*log, appState().dataDir, logFile_->GetValue());
}

void settingsDebugPanel::onShowFolder() { showDataFolder(appState().dataDir); }

void settingsDebugPanel::onSave() {
    // A save dialog that asks before it replaces a file of the same name.
    wxFileDialog dialog(this, tr("SDT_SAVEFILE"), wxString(), kDebugReportFileName, "*.*",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // A cancelled dialog writes nothing.
    if (dialog.ShowModal() != wxID_OK) return;
    const ReportSaveResult result = saveDebugReport(dialog.GetPath(), reportText());
    // Only a failure is reported; a successful save shows no message.
    if (!result.saved) wxMessageBox(result.message, appState().title, wxOK | wxICON_ERROR, this);
}

void settingsDebugPanel::onMail() {
    // The busy cursor lasts until the function returns.
    wxBusyCursor busy;
    const DebugLog* log = debugLog();
    const ReportMailResult result =
        mailDebugReport(appState().supportEmail, appState().dataDir, log ? *log : DebugLog(), reportText());
    wxMessageBox(result.message, appState().title, wxOK | wxICON_INFORMATION, this);
}

void settingsDebugPanel::onPost() {
    wxBusyCursor busy;
    // The result is not looked at and no message is shown.
    postDebugReport(appState().debugInfoUrl, reportText());
}
