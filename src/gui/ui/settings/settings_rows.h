// Building blocks of the settings pages: the two-column grid of a page
// (label, controls) and the small buttons of a row.  A "-" or an arrow alone
// does not say what it changes, so each small button carries the row's name
// as its window name and tooltip ("Size: -"), which the desktop's
// accessibility layer hands to screen readers as the button's description.
#pragma once

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/string.h>
#include <wx/window.h>

// The grid of a page: labels in the first column, controls in the second.
wxFlexGridSizer* makeSettingsGrid();

// Adds a row: the label (an empty cell for an empty text) and the controls.
void addSettingsRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxSizer* controls);
void addSettingsRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxWindow* control);

// Appends a control to a row's controls, a small gap after the one before.
void addToRow(wxSizer* row, wxWindow* control);

// A button just wide enough for its text; `row` names what it changes (the
// row's label, "Size:") and is joined with the text into its name.
wxButton* makeStepButton(wxWindow* parent, int id, const wxString& text, const wxString& row);

// The text of a row's label as part of another name: without its colon.
wxString rowName(const wxString& label);
