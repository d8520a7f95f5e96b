// The keyboard window: an always-on-top frame that never takes the focus.
// It owns the keyboard model, paints it through a back buffer and routes
// pointer input to it.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

#include "core/config/config_store.h"
#include "core/keyboard/keyboard_host.h"

class Mirelboard;

// Posted by the keyboard model (through requestRelayout) so that the
// relayout runs after the current event.
wxDECLARE_EVENT(EVT_KLAVO_RELAYOUT, wxCommandEvent);

class mainFrame : public wxFrame, public ConfigWriter, public KeyboardHost {
public:
    mainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
              const wxSize& size);
    ~mainFrame() override;

    bool WriteConfig(wxConfigBase* config) override;
    // Keeps clicks from activating the window (on while shown normally).
    void setNoActivate(bool on);

    Mirelboard* keyboard() { return keyboard_.get(); }

    // Moves the window to a screen position (1034..1039) of the work area.
    void moveToPosition(int code, bool animate);
    // Pulls the window back inside the area of all screens; true when moved.
    bool keepInsideVirtualScreen(bool force);

    // ---- KeyboardHost ------------------------------------------------------
    wxSize clientSize() const override;
    void setClientSize(int width, int height) override;
    klavo::platform::Rect windowRect() const override;
    void moveWindow(int x, int y) override;
    wxSize screenSize() const override;
    void invalidateRect(const wxRect& rect) override;
    void refreshAll() override;
    void requestRelayout() override;
    void placeAtLockPosition(int positionCode) override;
    void freeze() override;
    void thaw() override;
    void setBackgroundColour(const wxColour& colour) override;
    void applyTransparency(int percent) override;
    void keyMetricsChanged() override;

private:
    void onClose(wxCloseEvent& event);
    void onEraseBackground(wxEraseEvent&) {}
    void onPaint(wxPaintEvent& event);
    void onRelayout(wxCommandEvent& event);
    void onPollTimer(wxTimerEvent& event);
    void onIconize(wxIconizeEvent& event);
    // Draws the keys that meet the rectangle into the back buffer.
    void paintInto(const wxRect& area);

    std::unique_ptr<Mirelboard> keyboard_;
    wxBitmap backBuffer_;
    wxColour background_{0x20, 0x20, 0x20};
    int freezeCount_ = 0;
    wxTimer pollTimer_;
    klavo::platform::WindowId lastForegroundWindow_ = 0;
    int pollTicks_ = 0;
};
