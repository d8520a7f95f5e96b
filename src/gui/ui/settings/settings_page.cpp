#include "gui/ui/settings/settings_page.h"

#include <wx/button.h>

#include "gui/window/main_frame.h"

wxButton* createStepButton(wxWindow* parent, int id, const wxString& text, const wxString& what) {
    auto* button = new wxButton(parent, id, text, wxDefaultPosition, wxSize(40, -1));
    wxString name = what;
    name.Trim();
    if (name.EndsWith(":")) name.RemoveLast();
    button->SetName(name + " " + text);
    button->SetToolTip(name + " " + text);
    return button;
}

SettingsPage::SettingsPage(wxWindow* parent, mainFrame& frame)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      frame_(frame) {}

Mirelboard& SettingsPage::board() { return *frame_.keyboard(); }
