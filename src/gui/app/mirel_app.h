// The application object: start-up, shutdown and the process-wide services.
#pragma once

#include <wx/app.h>

class mirelApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(mirelApp);
