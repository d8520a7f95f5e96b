// Check boxes and text fields bound to entries of the settings registry
// (core/config/sv_manager.h).  A bound control shows the entry's value,
// copies every change the user makes into the registry, and follows changes
// made elsewhere (SVManager::readAll, setBool/setTextValue with
// updateControl).  The control unbinds itself when it is destroyed.
#pragma once

#include <wx/checkbox.h>
#include <wx/gdicmn.h>
#include <wx/textctrl.h>
#include <wx/window.h>

class SVManager;

// A check box (window name "check", no style bits) with the entry's id and
// label, checked according to its value; null for an id that is not a
// boolean switch of the registry.
wxCheckBox* createCheckBox(SVManager& manager, wxWindow* parent, int id,
                           const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

// A text field (window name "text") holding the entry's text; null for an id
// that is not a text value of the registry.
wxTextCtrl* createTextField(SVManager& manager, wxWindow* parent, int id,
                            const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

// The control bound to the entry (a check box for a switch, a text field for
// a text value), or null.
wxWindow* findControl(const SVManager& manager, int id);
