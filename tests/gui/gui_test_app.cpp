// The GUI tests need the toolkit's GUI side (GTK, fonts, bitmaps and device
// contexts).  Registering a wxApp here makes the shared test entry point's
// wxInitializer create it and initialise GTK against $DISPLAY (Xvfb in the
// test runs) instead of a console-only application.
//
// Listing the tests (--gtest_list_tests, which the build runs to register
// them with CTest, without a display) needs no GTK, so it starts only the
// console side.
#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

class GuiTestApp : public wxApp {
public:
    bool Initialize(int& argc, wxChar** argv) override {
        if (GTEST_FLAG_GET(list_tests)) return wxAppConsole::Initialize(argc, argv);
        return wxApp::Initialize(argc, argv);
    }
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);
