// The GUI tests need the toolkit's GUI side (GTK, fonts, bitmaps and device
// contexts).  Registering a wxApp here makes the shared test entry point's
// wxInitializer create it and initialise GTK against $DISPLAY (Xvfb in the
// test runs) instead of a console-only application.
#include <wx/app.h>

namespace {

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);
