// The keyboard window: an always-on-top frame that never takes the focus.
#pragma once

#include <wx/frame.h>

#include "core/config/config_store.h"

class mainFrame : public wxFrame, public ConfigWriter {
public:
    mainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
              const wxSize& size);
    ~mainFrame() override;

    bool WriteConfig(wxConfigBase* config) override;
    // Keeps clicks from activating the window (on while shown normally).
    void setNoActivate(bool on);

private:
    void onClose(wxCloseEvent& event);
    void onEraseBackground(wxEraseEvent&) {}
    void onPaint(wxPaintEvent& event);
};
