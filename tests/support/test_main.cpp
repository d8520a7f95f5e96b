// Test entry point: initialises wxWidgets (no display needed for core tests)
// and installs the recording platform unless a test installs another one.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/platform.h"
#ifdef KLAVO_TEST_FAKE
#include "platform/fake/fake_platform.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk()) {
        fprintf(stderr, "wxWidgets could not be initialised\n");
        return 1;
    }
    // Messages logged by the code under test go to stderr, never to a dialog.
    delete wxLog::SetActiveTarget(new wxLogStderr);
#ifdef KLAVO_TEST_FAKE
    if (!klavo::platform::installed())
        klavo::platform::install(std::make_unique<klavo::platform::FakePlatform>());
#endif
    return RUN_ALL_TESTS();
}
