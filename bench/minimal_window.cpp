// The toolkit's floor for bench/startup-figures.sh: a wxWidgets program that
// shows one frame painting six coloured rectangles, and nothing else.  Its
// start-up time and memory are what any program on this toolkit pays before
// it does anything of its own.
//
//   bash bench/startup-figures.sh build 5 -- floor=build/bench/minimal_window
#include <wx/wx.h>

namespace {

class PaintedFrame : public wxFrame {
public:
    PaintedFrame() : wxFrame(nullptr, wxID_ANY, "minimal window", wxDefaultPosition, wxSize(600, 200)) {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            for (int i = 0; i < 6; ++i) {
                dc.SetBrush(wxBrush(wxColour(40 * i, 255 - 30 * i, 60 + 20 * i)));
                dc.DrawRectangle(10 + 60 * i, 10, 50, 50);
            }
        });
    }
};

class MinimalApp : public wxApp {
public:
    bool OnInit() override {
        (new PaintedFrame)->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(MinimalApp);
