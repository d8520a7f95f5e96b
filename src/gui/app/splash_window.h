// The start-up picture: shown for a few seconds beside the keyboard, which
// is usable meanwhile.  It never takes the focus from the user's
// application, is not in the task bar and goes on its own or on a click.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

class SplashWindow : public wxFrame {
public:
    // Shows the picture centred on the screen; the window destroys itself
    // `milliseconds` after the main loop has started.
    SplashWindow(const wxBitmap& picture, int milliseconds);

private:
    void onPaint(wxPaintEvent& event);
    void onClick(wxMouseEvent& event);
    void onTimer(wxTimerEvent& event);
    void dismiss();

    wxBitmap picture_;
    wxTimer timer_;
    bool closing_ = false;
};
