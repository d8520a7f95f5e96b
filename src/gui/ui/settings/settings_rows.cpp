#include "gui/ui/settings/settings_rows.h"

#include <wx/stattext.h>

#include <algorithm>

namespace {
constexpr int kRowGap = 4;
constexpr int kColumnGap = 12;
constexpr int kControlGap = 4;
}  // namespace

wxFlexGridSizer* makeSettingsGrid() {
    auto* grid = new wxFlexGridSizer(2, kRowGap, kColumnGap);
    grid->AddGrowableCol(1);
    return grid;
}

void addSettingsRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxSizer* controls) {
    if (label.empty())
        grid->AddSpacer(0);
    else
        grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(controls, 0, wxALIGN_CENTER_VERTICAL);
}

void addSettingsRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxWindow* control) {
    auto* controls = new wxBoxSizer(wxHORIZONTAL);
    controls->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    addSettingsRow(parent, grid, label, controls);
}

void addToRow(wxSizer* row, wxWindow* control) {
    const bool first = row->GetItemCount() == 0;
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | (first ? 0 : wxLEFT), first ? 0 : kControlGap);
}

wxString rowName(const wxString& label) {
    wxString name = label;
    name.Trim();
    if (name.EndsWith(":")) name.RemoveLast();
    return name;
}

wxButton* makeStepButton(wxWindow* parent, int id, const wxString& text, const wxString& row) {
    auto* button = new wxButton(parent, id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    const wxString name = rowName(row) + ": " + text;
    button->SetName(name);
    button->SetToolTip(name);
    // Square-ish buttons: wide enough for a finger or a pointer, no wider.
    const wxSize best = button->GetBestSize();
    button->SetMinSize(wxSize(std::max(best.x, best.y + 8), best.y));
    return button;
}
