/*
 * Lays out a settings page as a two-column flex grid, labels on the left and horizontal sizers of
 * controls on the right, where the second column takes any spare width.
 */
#include "gui/ui/settings/settings_rows.h"

#include <wx/stattext.h>

namespace {
constexpr int kRowGap = 2;
constexpr int kColumnGap = 12;
constexpr int kControlGap = 4;
}  // namespace

wxFlexGridSizer* makeSettingsGrid() {
    auto* grid = new wxFlexGridSizer(2, kRowGap, kColumnGap);
    grid->AddGrowableCol(1);
    return grid;
}

void addSettingsRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxSizer* controls) {
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(controls, 0, wxALIGN_CENTER_VERTICAL);
}

void addToRow(wxSizer* row, wxWindow* control) {
    const bool first = row->GetItemCount() == 0;
    // Only the first control sits flush with the column; each later one gets a left border of
    // kControlGap, 4 pixels, after the one before.
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | (first ? 0 : wxLEFT), first ? 0 : kControlGap);
}
