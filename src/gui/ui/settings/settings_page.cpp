/*
 * Names settings controls for assistive technologies, builds the narrow step buttons whose names
 * say what they step, and gives each page the keyboard window it works through.
 */
#include "gui/ui/settings/settings_page.h"

#include <wx/button.h>

#include "gui/window/main_frame.h"
#include "platform/platform.h"

void setAccessibleName(wxWindow* control, const wxString& name) {
    if (!control) return;
    control->SetName(name);
    klavo::platform::get().windows().setAccessibleName(control->GetHandle(), name.ToStdString(wxConvUTF8));
}

wxButton* createStepButton(wxWindow* parent, int id, const wxString& text, const wxString& what) {
    auto* button = new wxButton(parent, id, text, wxDefaultPosition, wxSize(40, -1));
    wxString name = what;
    name.Trim();
    // Trim cuts trailing blanks, so a label such as "Size: " becomes "Size" and the "+" button
    // reads "Size +", not "Size: +".
    if (name.EndsWith(":")) name.RemoveLast();
    setAccessibleName(button, name + " " + text);
    button->SetToolTip(name + " " + text);
    return button;
}

SettingsPage::SettingsPage(wxWindow* parent, mainFrame& frame)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      frame_(frame) {}

Mirelboard& SettingsPage::board() { return *frame_.keyboard(); }
