#include "gui/ui/settings/debug_page.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "core/app/debug_log.h"
#include "core/text/text_manager.h"

settingsDebugPanel::settingsDebugPanel(wxWindow* parent, mainFrame& frame) : SettingsPage(parent, frame) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    report_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    setAccessibleName(report_, tr("SF_DEBUG"));
    sizer->Add(report_, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    updatePage();
}

wxString settingsDebugPanel::reportText() const { return report_->GetValue(); }

void settingsDebugPanel::updatePage() {
    // The start-up wrote the system block and the program's paths into the
    // information text; the dictionary and the pages add to it as they run.
    const DebugLog* log = debugLog();
    report_->ChangeValue(log ? log->info() : wxString());
}
