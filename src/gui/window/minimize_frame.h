// The restore window: shown while the keyboard is minimised, one click on
// its button brings the keyboard back.
#pragma once

#include <wx/frame.h>

#include "core/config/config_store.h"

class minimizeFrame : public wxFrame, public ConfigWriter {
public:
    minimizeFrame(wxWindow* parent, const wxPoint& pos, const wxSize& size);
    ~minimizeFrame() override;
    bool WriteConfig(wxConfigBase* config) override;
};
