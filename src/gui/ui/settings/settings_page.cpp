#include "gui/ui/settings/settings_page.h"

#include "gui/window/main_frame.h"

SettingsPage::SettingsPage(wxWindow* parent, mainFrame& frame)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      frame_(frame) {}

Mirelboard& SettingsPage::board() { return *frame_.keyboard(); }
