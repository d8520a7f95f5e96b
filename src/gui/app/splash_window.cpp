#include "gui/app/splash_window.h"

#include <wx/dcbuffer.h>

#include "core/app/debug_log.h"
#include "gui/app/app_icons.h"
#include "platform/platform.h"

namespace {
constexpr long kStyle = wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW | wxBORDER_SIMPLE;
}

SplashWindow::SplashWindow(const wxBitmap& picture, int milliseconds)
    : wxFrame(nullptr, wxID_ANY, "Klavo", wxDefaultPosition, wxDefaultSize, kStyle, "splash"),
      picture_(picture),
      timer_(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetIcons(appIcons());
    SetClientSize(picture_.GetSize());
    CentreOnScreen();
    Bind(wxEVT_PAINT, &SplashWindow::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &SplashWindow::onClick, this);
    Bind(wxEVT_RIGHT_DOWN, &SplashWindow::onClick, this);
    Bind(wxEVT_TIMER, &SplashWindow::onTimer, this);
    // Set before the window is mapped: the window manager then neither
    // gives it the focus nor lists it.
    klavo::platform::get().windows().setNoActivate(GetHandle(), true);
    klavo::platform::get().windows().setTopmost(GetHandle(), true);
    Show();
    // Start-up goes on before anything is drawn: the time counts from when
    // the main loop runs and the picture is on the screen.
    CallAfter([this, milliseconds] {
        if (!closing_) timer_.StartOnce(milliseconds);
    });
    debugLine(wxString::Format("SplashWindow: shown for %d ms", milliseconds));
}

void SplashWindow::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.DrawBitmap(picture_, 0, 0);
}

void SplashWindow::onClick(wxMouseEvent&) { dismiss(); }

void SplashWindow::onTimer(wxTimerEvent&) { dismiss(); }

void SplashWindow::dismiss() {
    if (closing_) return;
    closing_ = true;
    timer_.Stop();
    debugLine("SplashWindow: closed");
    Destroy();
}
