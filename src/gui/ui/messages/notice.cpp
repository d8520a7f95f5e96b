#include "gui/ui/messages/notice.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/text/text_manager.h"

void showNotice(wxWindow* parent, const wxString& text) {
    auto* dlg = new wxDialog(parent, wxID_ANY, "Klavo", wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP, "notice");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(dlg, wxID_ANY, text);
    label->Wrap(420);
    sizer->Add(label, 1, wxALL | wxEXPAND, 12);
    auto* ok = new wxButton(dlg, wxID_OK, "OK");
    sizer->Add(ok, 0, wxALL | wxALIGN_RIGHT, 8);
    dlg->SetSizerAndFit(sizer);
    ok->Bind(wxEVT_BUTTON, [dlg](wxCommandEvent&) { dlg->Destroy(); });
    dlg->Bind(wxEVT_CLOSE_WINDOW, [dlg](wxCloseEvent&) { dlg->Destroy(); });
    dlg->CentreOnScreen();
    dlg->Show();
}
