// One page of a settings window's notebook.  A page keeps no values of its
// own: it reads the running keyboard when it is updated and acts on it at
// once when the user changes a control.  The value rules (lists, steps,
// ranges, enabling) live in core/settings, the page only shows and routes.
#pragma once

#include <wx/panel.h>

class mainFrame;
class Mirelboard;
class wxButton;

// A small step button ("-", "+", an arrow) wide enough to hit with a
// pointer that dwells.  A bare "-" says nothing to a screen reader, so its
// accessible name and tool tip say what it steps: "<what> <text>".
// Gives a control the name assistive technologies read (and the toolkit's
// window name): for a list, the text of the label beside it.
void setAccessibleName(wxWindow* control, const wxString& name);

wxButton* createStepButton(wxWindow* parent, int id, const wxString& text, const wxString& what);

class SettingsPage : public wxPanel {
public:
    SettingsPage(wxWindow* parent, mainFrame& frame);

    // Makes the controls show the keyboard's current values.
    virtual void updatePage() = 0;

protected:
    mainFrame& frame() { return frame_; }
    Mirelboard& board();

private:
    mainFrame& frame_;
};
