#include "gui/app/mirel_app.h"

#include <wx/frame.h>

bool mirelApp::OnInit() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Klavo");
    frame->Show();
    return true;
}

int mirelApp::OnExit() { return 0; }
