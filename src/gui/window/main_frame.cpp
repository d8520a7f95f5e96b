#include "gui/window/main_frame.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/app/screen_rules.h"
#include "core/config/sv_manager.h"

namespace {
constexpr long kFrameStyle = wxSTAY_ON_TOP | wxCLOSE_BOX | wxMINIMIZE_BOX | wxCLIP_CHILDREN |
                             wxFRAME_NO_TASKBAR | wxBORDER_NONE;
}

mainFrame::mainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size)
    : wxFrame(parent, id, title, pos, size, kFrameStyle, "frame") {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_CLOSE_WINDOW, &mainFrame::onClose, this);
    Bind(wxEVT_ERASE_BACKGROUND, &mainFrame::onEraseBackground, this);
    Bind(wxEVT_PAINT, &mainFrame::onPaint, this);
}

mainFrame::~mainFrame() { writeNow(); }

void mainFrame::setNoActivate(bool on) {
    klavo::platform::get().setNoActivate(GetHandle(), on);
    klavo::platform::get().setTopmost(GetHandle(), true);
}

bool mainFrame::WriteConfig(wxConfigBase* config) {
    if (!config) return true;
    debugLine("Klavo mainFrame::WriteConfig");
    const wxRect r = GetRect();
    const bool allowOffscreen = svManager() && svManager()->getBool(SV_ALLOW_WINDOW_OFFSCREEN);
    if (IsIconized() ||
        !checkWindowInsideScreenRect({r.x, r.y, r.width, r.height}, appState().virtualScreen,
                                     allowOffscreen)) {
        debugLine("Klavo mainFrame::WriteConfig: invalid window position");
        return true;
    }
    debugLine(wxString::Format("mainFrame::WriteConfig: x=%d, y=%d", r.x, r.y));
    debugLine(wxString::Format("mainFrame::WriteConfig: w=%d, h=%d", r.width, r.height));
    if (r.x >= -3999 && r.y >= -3999) {
        config->Write("/UI/mainx", (long)r.x);
        config->Write("/UI/mainy", (long)r.y);
    }
    config->Write("/UI/mainw", (long)r.width);
    config->Write("/UI/mainh", (long)r.height);
    return true;
}

void mainFrame::onClose(wxCloseEvent& event) {
    setNoActivate(false);
    // The toolkit destroys the window during shutdown; the application
    // leaves its main loop now.
    if (wxTheApp) wxTheApp->ExitMainLoop();
    event.Veto(false);
}

void mainFrame::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(0x20, 0x20, 0x20)));
    dc.Clear();
}
