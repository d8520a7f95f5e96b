// The two-column grid of a settings page: each row a label and its controls
// (the step buttons of a row come from createStepButton, settings_page.h).
#pragma once

#include <wx/sizer.h>
#include <wx/string.h>
#include <wx/window.h>

// The grid of a page: labels in the first column, controls in the second.
wxFlexGridSizer* makeSettingsGrid();

// Adds a row: the label and the controls.
void addSettingsRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxSizer* controls);

// Appends a control to a row's controls, a small gap after the one before.
void addToRow(wxSizer* row, wxWindow* control);
