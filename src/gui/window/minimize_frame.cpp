/*
 * Builds the small always-on-top restore window: a bitmap button, centred by two stretch spacers,
 * that un-minimises the application's top window. A close request that may be refused only hides
 * the window, and WriteConfig saves its rectangle while it lies within the screens.
 */
#include "gui/window/minimize_frame.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "core/app/app_state.h"
#include "core/app/screen_rules.h"
#include "core/text/text_manager.h"
#include "gui/app/app_icons.h"

namespace {
constexpr long kStyle = wxCAPTION | wxSTAY_ON_TOP | wxRESIZE_BORDER | wxFRAME_NO_TASKBAR;
}

minimizeFrame::minimizeFrame(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxFrame(parent, wxID_ANY, "Klavo", pos, size, kStyle, "frame") {
    SetIcons(appIcons());
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    wxBitmap icon = loadResourceBitmap("aaMain");
    // A missing resource bitmap falls back to a stock arrow, so the button never shows an empty
    // image.
    if (!icon.IsOk()) icon = wxArtProvider::GetBitmap(wxART_GO_UP, wxART_BUTTON);
    auto* button = new wxBitmapButton(panel, wxID_ANY, icon, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                      wxDefaultValidator, "button");
    sizer->Add(button, 0, wxALIGN_CENTER | wxALL, 5);
    sizer->AddStretchSpacer();
    panel->SetSizer(sizer);
    button->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
        // Only a top window that is a wxFrame is restored; with no application object or another
        // kind of window the click does nothing.
        if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
            if (auto* frame = wxDynamicCast(top, wxFrame)) frame->Iconize(false);
    });
    // The application keeps this window until it ends: a close request hides it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (e.CanVeto()) {
            e.Veto();
            Hide();
        } else {
            Destroy();
        }
    });
}

minimizeFrame::~minimizeFrame() { writeNow(); }

bool minimizeFrame::WriteConfig(wxConfigBase* config) {
    if (!config) return true;
    const wxRect r = GetRect();
    // A rectangle outside the area of all screens is not written, leaving the stored values as
    // they were; this still counts as success.
    if (!checkWindowInsideScreenRect({r.x, r.y, r.width, r.height}, appState().virtualScreen, false))
        return true;
    config->Write("/UI/minimize_x", (long)r.x);
    config->Write("/UI/minimize_y", (long)r.y);
    config->Write("/UI/minimize_w", (long)r.width);
    config->Write("/UI/minimize_h", (long)r.height);
    return true;
}
